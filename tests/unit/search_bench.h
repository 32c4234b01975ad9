/*
 * The constructor parses the inventory text, writes the built inventory into a temporary folder,
 * opens it with 24-byte records, creates the results file and switches on the first parameters.
 * Tests name a survey by its keld; location maps it to its block, and prefilter or match reads
 * that block and passes it to the run's filters. results closes the file to read what was written,
 * then creates it again for later writes.
 */
#pragma once
// A run over a builder-made inventory, for testing the pre-filters and the header matching on
// real survey blocks. Criteria are set in code; the results file lands in a scratch folder.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "magscan/frame/pre_filters.h"
#include "magscan/frame/run.h"
#include "magscan/inventory/header_matching.h"
#include "tests/support/scratch_folder.h"
#include "tests/unit/fake_platform.h"
#include "tools/lib/inventory_layout.h"
#include "tools/lib/inventory_text.h"

class SearchBench {
public:
    explicit SearchBench(const std::string& inventory_text, const std::string& database = "aro001") {
        std::istringstream in(inventory_text);
        input_ = builder::ReadInventoryText(in, "input.txt", builder::FamilyOf(database));
        builder::BuildOptions options;
        options.date_sorted = 20260101;
        files_ = builder::WriteInventoryFiles(input_, folder_.path() + "/", database, options);
        // DataBase is padded with spaces and cut to six characters, e.g. "aro001" stays as it is
        // and "trk" becomes "trk   ".
        run.ctx.DataBase = (database + "      ").substr(0, 6);
        run.ctx.RunDate = 20260115;
        run.inventory.open(files_.inventory, 24);
        run.results_file.create(folder_ / "results.mgn");
        const bool trk = database.starts_with("trk");
        // trk databases get parameters 0 to 8 set to 1; all others get 0 to 4.
        for (int p = 0; p < (trk ? 9 : 5); ++p) run.criteria.Parameters[p] = 1;
    }

    // Surveys and plan blocks share indices, so a survey's position in the input gives its block;
    // an unknown keld gives -1.
    std::int32_t location(const std::string& keld) const {
        for (std::size_t i = 0; i < input_.surveys.size(); ++i)
            if (input_.surveys[i].keld == keld) return files_.plan.blocks[i].location;
        return -1;
    }
    // Cuts the inventory's last `records` records off and opens it again.
    void cut_inventory(std::int64_t records) {
        // The inventory is closed before its file is resized and opened again afterwards.
        run.inventory.close();
        const auto size = std::filesystem::file_size(files_.inventory);
        // Each record is 24 bytes, so cutting 2 records shrinks the file by 48 bytes.
        std::filesystem::resize_file(files_.inventory, size - static_cast<std::uintmax_t>(records) * 24);
        run.inventory.open(files_.inventory, 24);
    }
    BlockHead head(const std::string& keld) { return run.inventory.read_block_head(location(keld)); }

    SurveyVerdict prefilter(const std::string& keld) {
        const BlockHead block = head(keld);
        HeaderText text;
        run.inventory.read_header_text(location(keld), text);
        return ApplyPreFilters(run, location(keld), block, text, RemappedCodes(run, block));
    }
    SurveyVerdict match(const std::string& keld, SurveyMileages& values) {
        const BlockHead block = head(keld);
        return MatchSurvey(run, location(keld), block, RemappedCodes(run, block), 1, values);
    }
    // The lines written to the results file so far.
    std::vector<std::string> results() {
        // The file is closed so the lines written so far can be read, then created again for the
        // run's later writes.
        run.results_file.close();
        std::istringstream in(testing_support::read_file(folder_ / "results.mgn"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        run.results_file.create(folder_ / "results.mgn");
        return lines;
    }
    // A polygon of (lat, lon) vertices added to the criteria.
    void add_polygon(const std::vector<std::pair<float, float>>& vertices, bool wrapped = false) {
        AreaPolygon polygon;
        polygon.wrapped = wrapped;
        for (const auto& [lat, lon] : vertices) polygon.vertices.push_back({lat, lon});
        run.criteria.Polygons.push_back(polygon);
        // Adding any polygon also sets the polygon group to Include.
        run.criteria.PolygonFlag = GroupFlag::Include;
    }

    FakeWindow window;
    FakeDialogs dialogs;
    ::Run run{window, dialogs};

private:
    testing_support::TempFolder folder_;
    builder::InventoryInput input_;
    builder::BuiltFiles files_;
};

// One survey of the builder's input.
inline std::string SurveyText(const std::string& keld, const std::string& avail, const std::string& more,
                              const std::string& added = "20000101", const std::string& volume = "0101") {
    // keld.substr(4) takes everything after the first four characters, e.g. "ABCD0042" gives IDENT
    // S0042 and FILE F0042; the text in more goes before END and must end its own lines.
    std::string text = "SURVEY " + keld + "\nIDENT S" + keld.substr(4) + "\nADDED " + added + "\nAVAIL " + avail +
                       "\nVOLUME " + volume + "\nFILE F" + keld.substr(4) + "\nYEARS 1980 1985\n";
    text.append(more);
    text.append("END\n");
    return text;
}
