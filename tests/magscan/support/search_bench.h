#pragma once
// A builder-made inventory with criteria set in code, for testing the pre-filters and the header
// matching on real survey blocks.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "magscan/inventory/header_matching.h"
#include "magscan/inventory/inventory_file.h"
#include "magscan/inventory/pre_filters.h"
#include "tests/support/temp_folder.h"
#include "tools/lib/inventory_text.h"
#include "tools/lib/inventory_writer.h"

class SearchBench {
public:
    explicit SearchBench(const std::string& inventory_text, const std::string& database = "aro001")
        : family(FamilyOf(database)) {
        std::istringstream in(inventory_text);
        input_ = builder::ReadInventoryText(in, "input.txt", builder::FamilyOf(database));
        builder::BuildOptions options;
        options.date_sorted = 20260101;
        files_ = builder::WriteInventoryFiles(input_, folder_.path() + "/", database, options);
        inventory.open(files_.inventory, 24);
        for (int p = 0; p < (family == Family::Trk ? 9 : 5); ++p) criteria.Parameters[p] = 1;
    }

    std::int32_t location(const std::string& keld) const {
        for (std::size_t i = 0; i < input_.surveys.size(); ++i)
            if (input_.surveys[i].keld == keld) return files_.plan.blocks[i].location;
        return -1;
    }
    // Cuts the inventory's last `records` records off and opens it again.
    void cut_inventory(std::int64_t records) {
        inventory.close();
        const auto size = std::filesystem::file_size(files_.inventory);
        std::filesystem::resize_file(files_.inventory, size - static_cast<std::uintmax_t>(records) * 24);
        inventory.open(files_.inventory, 24);
    }
    BlockHead head(const std::string& keld) { return inventory.read_block_head(location(keld)); }
    ComponentCodes codes(const BlockHead& block) const { return RemappedCodes(block, criteria.kind(), run_date); }

    SurveyVerdict prefilter(const std::string& keld) {
        const BlockHead block = head(keld);
        HeaderText text;
        inventory.read_header_text(location(keld), text);
        const PreFilterChain chain(criteria, family, VoldirFilter);
        return chain.apply(inventory, location(keld), block, text, codes(block));
    }
    // The matching as a search makes it: a selected survey's results line is kept and its corners
    // widen the box of the selected surveys.
    SurveyVerdict match(const std::string& keld, SurveyMileages& values) {
        const BlockHead block = head(keld);
        SurveyMatcher matcher(criteria, family, AreasRun, inventory);
        SurveyMatch match;
        const SurveyVerdict verdict = matcher.match(location(keld), block, codes(block), 1, match);
        if (verdict != SurveyVerdict::Pass) return verdict;
        values = match.values;
        if (match.results_line) lines_.push_back(*match.results_line);
        WidenSelectedBox(criteria, AreasRun, match);
        return verdict;
    }
    // The results lines of the surveys selected since the last call.
    std::vector<std::string> results() { return std::exchange(lines_, {}); }
    // A polygon of (lat, lon) vertices added to the criteria.
    void add_polygon(const std::vector<std::pair<float, float>>& vertices, bool wrapped = false) {
        AreaPolygon polygon;
        polygon.wrapped = wrapped;
        for (const auto& [lat, lon] : vertices) polygon.vertices.push_back({lat, lon});
        criteria.Polygons.push_back(polygon);
        criteria.PolygonFlag = GroupFlag::Include;
    }

    InventoryFile inventory;
    CriteriaSet criteria;
    Family family;
    std::int32_t run_date = 20260115;
    std::string VoldirFilter = "    ";
    bool AreasRun = false;

private:
    test_support::TempFolder folder_;
    builder::InventoryInput input_;
    builder::BuiltFiles files_;
    std::vector<std::string> lines_;
};

// One survey of the builder's input.
inline std::string SurveyText(const std::string& keld, const std::string& avail, const std::string& more,
                              const std::string& added = "20000101", const std::string& volume = "0101") {
    std::string text = "SURVEY " + keld + "\nIDENT S" + keld.substr(4) + "\nADDED " + added + "\nAVAIL " + avail +
                       "\nVOLUME " + volume + "\nFILE F" + keld.substr(4) + "\nYEARS 1980 1985\n";
    text.append(more);
    text.append("END\n");
    return text;
}
