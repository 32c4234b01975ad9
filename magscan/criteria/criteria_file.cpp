#include "magscan/criteria/criteria_file.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "magscan/criteria/criteria_input.h"
#include "magscan/criteria/criteria_report.h"
#include "magscan/criteria/criteria_polygons.h"
#include "magscan/criteria/subset_list.h"
#include "magscan/format/fixed_format.h"
#include "magscan/format/fixed_columns.h"
#include "magscan/frame/run.h"

namespace {

constexpr std::string_view kDeveloperPrefix = "MOTE Inquiry#";
constexpr const char* kDeveloperCode = "wendly";

struct GroupLine {
    char flag;
    std::string name;
};

GroupLine ReadGroupLine(CriteriaInput& in) {
    const std::string line = in.next_line();
    const FixedColumns columns(line);
    return {columns.at(1), columns.text(2, 5)};
}

// Every field back to its value before the first line; the two boxes keep what they hold.
void SetInitialValues(Run& run) {
    CriteriaSet& criteria = run.criteria;
    const BoundingBox area_box = criteria.AreaBox;
    const BoundingBox selected_box = criteria.SelectedBox;
    criteria = CriteriaSet{};
    criteria.AreaBox = area_box;
    criteria.SelectedBox = selected_box;
}

void SetDefaultParameters(Run& run) {
    auto& parameters = run.criteria.Parameters;
    parameters.fill(0);
    const std::string family = run.ctx.family();
    int chosen_up_to = 0;
    if (family == "trk") chosen_up_to = 9;
    if (family == "aro") chosen_up_to = 5;
    if (family == "hyd") {
        parameters[0] = 1;
        parameters[9] = 1;
    }
    for (int i = 0; i < chosen_up_to; ++i) parameters[i] = 1;
}

void ReadKey(CriteriaInput& in) {
    Run& run = in.run();
    const std::string key = FixedColumns(in.next_line()).text(1, 8);
    if (key != run.ctx.SearchKey)
        run.box.fail("ERROR, Key Mismatch in .cri file", "arg=" + run.ctx.SearchKey + " .cri=" + key);
}

void ReadTitle(CriteriaInput& in) {
    Run& run = in.run();
    run.criteria.Title = FixedColumns(in.next_line()).text(1, 24);
    WriteTitleLine(run);
    if (std::string_view(run.criteria.Title).starts_with(kDeveloperPrefix)) run.criteria.DeveloperCode = kDeveloperCode;
}

void ReadDataBase(CriteriaInput& in) {
    Run& run = in.run();
    const std::string line = in.next_line();
    const FixedColumns columns(line);
    const std::string code = columns.text(1, 6);
    if (code != run.ctx.DataBase)
        run.box.fail("ERROR, DATABASE Mismatch in .cri file", "arg=" + run.ctx.DataBase + " .cri=" + code);
    WriteDataBaseLine(run, columns.text(8, 55));
}

void ReadSubset(CriteriaInput& in, char flag) {
    Run& run = in.run();
    run.criteria.SubsetFlag = flag;
    run.criteria.SubsetName = FixedColumns(in.next_line()).text(1, 8);
    WriteSubsetLine(run);
    OpenSubsetList(run);
}

void ReadDataKind(CriteriaInput& in) {
    Run& run = in.run();
    run.criteria.DataKind = FixedColumns(in.next_line()).text(1, 4);
    if (const auto text = DataKindText(run.criteria.DataKind)) WriteCriteriaLine(run, 1, *text);
}

void WriteHeading(Run& run, const std::optional<std::string>& heading) {
    if (heading) WriteCriteriaLine(run, 1, *heading);
}

// The entries of a list group up to its terminator; `take` stores one entry and writes its line.
template <typename Take>
void ReadEntries(CriteriaInput& in, int first, int last, std::string_view terminator, Take take) {
    while (true) {
        const std::string line = in.next_line();
        const FixedColumns columns(line);
        if (columns.text(first, last) == terminator) return;
        take(columns);
    }
}

void AddId(CriteriaInput& in, std::int16_t& count, const std::string& entry) {
    if (count >= kIdListCapacity)
        in.fail("more than " + std::to_string(kIdListCapacity) + " identifiers in one list");
    in.run().criteria.IdList[count++] = entry;
}

void ReadSources(CriteriaInput& in, char flag) {
    Run& run = in.run();
    CriteriaSet& criteria = run.criteria;
    criteria.SourceFlag = flag;
    WriteHeading(run, SourceHeading(run.ctx.family(), flag));
    ReadEntries(in, 1, 4, "9999", [&](const FixedColumns& columns) {
        const std::string code = columns.text(1, 4);
        AddId(in, criteria.SourceCount, code + "    ");
        run.report(SourceEntryLine(code, columns.text(6, 20)));
    });
}

void ReadWords(CriteriaInput& in, std::array<std::string, kWordListCapacity>& words, std::int16_t& count,
               std::string_view kind) {
    ReadEntries(in, 1, 12, "999999999999", [&](const FixedColumns& columns) {
        if (count >= kWordListCapacity)
            in.fail("more than " + std::to_string(kWordListCapacity) + " " + std::string(kind) + " words");
        words[count++] = columns.text(1, 12);
        in.run().report(WordLine(words[count - 1]));
    });
}

void ReadProjectWords(CriteriaInput& in, char flag) {
    Run& run = in.run();
    run.criteria.ProjectWordFlag = flag;
    WriteHeading(run, ProjectWordHeading(run.ctx.family(), flag));
    ReadWords(in, run.criteria.ProjectWords, run.criteria.ProjectWordCount, "project");
}

void ReadPlatformWords(CriteriaInput& in, char flag) {
    Run& run = in.run();
    run.criteria.PlatformWordFlag = flag;
    WriteHeading(run, PlatformWordHeading(run.ctx.family(), flag));
    ReadWords(in, run.criteria.PlatformWords, run.criteria.PlatformWordCount, "platform");
}

void ReadKeldIds(CriteriaInput& in, char flag) {
    Run& run = in.run();
    run.criteria.KeldIdFlag = flag;
    WriteCriteriaLine(run, 1, KeldIdHeading(flag));
    ReadEntries(in, 1, 8, "99999999", [&](const FixedColumns& columns) {
        AddId(in, run.criteria.KeldIdCount, columns.text(1, 8));
        run.report(KeldIdLine(columns.text(1, 8)));
    });
}

void ReadSurveyIds(CriteriaInput& in, char flag) {
    Run& run = in.run();
    run.criteria.SurveyIdFlag = flag;
    run.criteria.SurveyIdCount = 0;
    WriteCriteriaLine(run, 1, SurveyIdHeading(flag));
    ReadEntries(in, 1, 8, "99999999", [&](const FixedColumns& columns) {
        AddId(in, run.criteria.SurveyIdCount, columns.text(1, 8));
        run.report(SurveyIdLine(columns.text(1, 8)));
    });
}

void ReadYears(CriteriaInput& in, char flag) {
    Run& run = in.run();
    run.criteria.YearFlag = flag;
    const std::string line = in.next_line();
    run.criteria.YearFrom = static_cast<std::int16_t>(in.integer(line, 1, 4));
    run.criteria.YearTo = static_cast<std::int16_t>(in.integer(line, 6, 9));
    WriteYearLine(run);
}

void ReadPolygons(CriteriaInput& in, char flag) {
    Run& run = in.run();
    run.criteria.PolygonFlag = flag;
    WriteCriteriaLine(run, 1, " POLYGON AREA(S):");
    ReadCriteriaPolygons(run);
}

void ReadParameters(CriteriaInput& in, char flag) {
    Run& run = in.run();
    run.criteria.ParameterMode = flag;
    WriteCriteriaLine(run, 1, ParameterHeading(flag));
    const std::string line = in.next_line();
    for (int column = 1; column <= 12; ++column)
        run.criteria.Parameters[column - 1] = static_cast<std::int16_t>(in.integer(line, column, column));
    WriteParameterNames(run);
}

void ReadDates(CriteriaInput& in, char flag) {
    Run& run = in.run();
    run.criteria.DateFlag = flag;
    const std::string line = in.next_line();
    run.criteria.AddedFrom = in.integer(line, 1, 8);
    run.criteria.AddedTo = in.integer(line, 10, 17);
    WriteDateLine(run);
}

[[noreturn]] void StopOnSelectionError(Run& run) {
    run.window.write_line("");
    run.window.write_line(" ERROR IN CRITERIA SELECTION");
    run.box.fail("ERROR IN CRITERIA SELECTION FILE", "RE-DO CRITERIA SELECTION!");
}

[[noreturn]] void StopOnBadGroup(Run& run, const std::string& name) {
    const std::string message = "ERROR,  BAD CRITERIA GROUP IS " + name;
    run.window.write_line(free_form(message));
    // No box, but the caller still learns from the finish file that the run failed.
    run.box.stop_without_box(message);
}

// Reads the body of one group; false after the END group.
bool ReadGroup(CriteriaInput& in, const GroupLine& group) {
    const std::string& name = group.name;
    if (name == "KEY ") ReadKey(in);
    else if (name == "TITL") ReadTitle(in);
    else if (name == "DATA") ReadDataBase(in);
    else if (name == "SUBS") ReadSubset(in, group.flag);
    else if (name == "TYPE") ReadDataKind(in);
    else if (name == "SOUR") ReadSources(in, group.flag);
    else if (name == "PROJ") ReadProjectWords(in, group.flag);
    else if (name == "PLAT") ReadPlatformWords(in, group.flag);
    else if (name == "KELD") ReadKeldIds(in, group.flag);
    else if (name == "SURV") ReadSurveyIds(in, group.flag);
    else if (name == "YEAR") ReadYears(in, group.flag);
    else if (name == "POLY") ReadPolygons(in, group.flag);
    else if (name == "PARA") ReadParameters(in, group.flag);
    else if (name == "DATE") ReadDates(in, group.flag);
    else if (name == "END ") {
        WriteClosingLines(in.run());
        return false;
    } else if (name == "ERRO") StopOnSelectionError(in.run());
    else StopOnBadGroup(in.run(), name);
    return true;
}

// Ascending by the bytes of all 8 characters; equal entries keep their order.
void SortIdList(CriteriaSet& criteria) {
    if (criteria.KeldIdFlag == ' ' && criteria.SurveyIdFlag == ' ') return;
    const int n = std::max(criteria.KeldIdCount, criteria.SurveyIdCount);
    auto& ids = criteria.IdList;
    for (int last = n - 1; last >= 1; --last)
        for (int i = 0; i < last; ++i)
            if (ids[i].compare(ids[i + 1]) > 0) std::swap(ids[i], ids[i + 1]);
}

}  // namespace

void LoadCriteria(Run& run) {
    SetInitialValues(run);
    SetDefaultParameters(run);
    CriteriaInput in(run);
    while (ReadGroup(in, ReadGroupLine(in))) {
    }
    SortIdList(run.criteria);
    run.criteria_file.close();
}
