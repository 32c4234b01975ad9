/*
 * Parses a criteria selection file into a CriteriaFile. The parser first sets the family's default
 * parameters, then reads group lines one at a time: column 1 carries the group's flag ('+', '-' or
 * blank), columns 2-5 its name, and each name dispatches to a reader that consumes the group's
 * body lines, stores the values in the CriteriaSet and appends a CriteriaGroup record. Reading
 * stops after END, and the identifier list is then sorted. Errors travel as SearchError
 * exceptions, which ParseCriteria turns into the result's error field alongside the warnings.
 */
#include "magscan/criteria/criteria_file.h"

#include <algorithm>
#include <utility>

#include "magscan/criteria/criteria_input.h"
#include "magscan/criteria/criteria_polygons.h"
#include "magscan/format/captions.h"
#include "magscan/format/fixed_columns.h"
#include "magscan/format/fixed_format.h"

namespace {

constexpr std::string_view kDeveloperPrefix = "MOTE Inquiry#";

// The groups by the names of their group lines.
constexpr std::pair<std::string_view, GroupName> kGroupNames[] = {
    {"KEY ", GroupName::Key},       {"TITL", GroupName::Title},         {"DATA", GroupName::Data},
    {"SUBS", GroupName::Subset},    {"TYPE", GroupName::Type},          {"SOUR", GroupName::Sources},
    {"PROJ", GroupName::ProjectWords}, {"PLAT", GroupName::PlatformWords}, {"KELD", GroupName::KeldIds},
    {"SURV", GroupName::SurveyIds}, {"YEAR", GroupName::Years},         {"POLY", GroupName::Polygons},
    {"PARA", GroupName::Parameters}, {"DATE", GroupName::Dates},        {"END ", GroupName::End},
};

// Fills `out_` in place as it goes, so when a SearchError escapes parse, the groups and values
// read before it stay in the result; `in_` wraps the file and gathers the warnings and line
// numbers that the messages use.
class CriteriaParser {
public:
    CriteriaParser(TextInput& file, const RunContext& run, CriteriaFile& out) : in_(file), run_(run), out_(out) {}

    // Defaults come first so that a PARA group can overwrite them, and the identifier sort waits
    // until every KELD and SURV group has been read; the empty loop just repeats ReadGroup until
    // it returns false at END.
    void parse() {
        SetDefaultParameters();
        while (ReadGroup()) {
        }
        SortIdList();
    }

    const std::vector<std::string>& warnings() const { return in_.warnings(); }

private:
    CriteriaSet& criteria() { return out_.criteria; }

    // The returned reference points into `out_.groups` and may dangle once another group is
    // pushed, so a caller must finish with it before calling Begin again.
    CriteriaGroup& Begin(GroupName name, GroupFlag flag = GroupFlag::Absent) {
        CriteriaGroup group;
        group.name = name;
        group.flag = flag;
        out_.groups.push_back(std::move(group));
        return out_.groups.back();
    }

    // Trk searches start with parameters 1-9 on, Aro with 1-5, Hyd with 1 and 10; every other
    // parameter, and all of them for other families, starts at 0.
    void SetDefaultParameters() {
        auto& parameters = criteria().Parameters;
        parameters.fill(0);
        switch (run_.family()) {
            case Family::Trk: std::fill_n(parameters.begin(), 9, 1); break;
            case Family::Aro: std::fill_n(parameters.begin(), 5, 1); break;
            case Family::Hyd: parameters[0] = parameters[9] = 1; break;
            case Family::Other: break;
        }
    }

    // Reads one group line and the body of its group; false after the END group.
    bool ReadGroup() {
        // The name is taken from columns 2-5 as read, blanks included, which is why the table
        // holds "KEY " and "END ".
        const std::string line = in_.next_line();
        const FixedColumns columns(line);
        const GroupFlag flag = GroupFlagOf(columns.at(1));
        const std::string name = columns.text(2, 5);
        for (const auto& [text, group] : kGroupNames)
            if (name == text) return ReadBody(group, flag);
        // An ERRO group aborts with the boxed selection error; any other unknown name falls
        // through to the boxless error below.
        if (name == "ERRO") throw SelectionError();
        // No box for a bad group, but the finish file still tells the caller that the run failed.
        SearchError error = SearchError::WithoutBox("ERROR,  BAD CRITERIA GROUP IS " + name);
        error.detail = BadGroupDetail(name);
        throw error;
    }

    // Names are trimmed for the message, so the list reads KEY, TITL and so on without the padding
    // blank.
    std::string BadGroupDetail(const std::string& name) const {
        std::string detail = "criteria file " + in_.path() + " line " + std::to_string(in_.line_number()) +
                             ": \"" + name + "\" is not a criteria group; expected a group line: '+', '-' or a " +
                             "blank in column 1, then one of";
        for (const auto& entry : kGroupNames) {
            detail += ' ';
            detail += fixed::trimmed(entry.first);
        }
        return detail + " in columns 2-5";
    }

    bool ReadBody(GroupName name, GroupFlag flag) {
        switch (name) {
            case GroupName::Key: ReadKey(); break;
            case GroupName::Title: ReadTitle(); break;
            case GroupName::Data: ReadDataBase(); break;
            case GroupName::Subset: ReadSubset(flag); break;
            case GroupName::Type: ReadDataKind(); break;
            case GroupName::Sources: ReadSources(flag); break;
            case GroupName::ProjectWords:
                criteria().ProjectWordFlag = flag;
                ReadWords(Begin(name, flag), criteria().ProjectWords, criteria().ProjectWordCount, "project");
                break;
            case GroupName::PlatformWords:
                criteria().PlatformWordFlag = flag;
                ReadWords(Begin(name, flag), criteria().PlatformWords, criteria().PlatformWordCount, "platform");
                break;
            case GroupName::KeldIds:
                // Unlike SURV, a repeated KELD group carries on from the count it had reached.
                criteria().KeldIdFlag = flag;
                ReadIds(Begin(name, flag), criteria().KeldIdCount);
                break;
            case GroupName::SurveyIds:
                // A repeated SURV group starts its list again.
                criteria().SurveyIdFlag = flag;
                criteria().SurveyIdCount = 0;
                ReadIds(Begin(name, flag), criteria().SurveyIdCount);
                break;
            case GroupName::Years: ReadYears(flag); break;
            case GroupName::Polygons:
                criteria().PolygonFlag = flag;
                ReadCriteriaPolygons(in_, criteria(), Begin(name, flag));
                break;
            case GroupName::Parameters: ReadParameters(flag); break;
            case GroupName::Dates: ReadDates(flag); break;
            // END is recorded with no flag and ends the loop; nothing after it is read.
            case GroupName::End: Begin(name); return false;
        }
        return true;
    }

    static SearchError SelectionError() {
        SearchError error("ERROR IN CRITERIA SELECTION FILE", std::string(kCriteriaErrorCaption));
        error.window_lines = {"", " ERROR IN CRITERIA SELECTION"};
        return error;
    }

    void ReadKey() {
        // The key in columns 1-8 must match the run's search key character for character, blanks
        // included; a mismatch throws with both keys in the detail.
        const std::string key = FixedColumns(in_.next_line()).text(1, 8);
        if (key != run_.SearchKey)
            throw SearchError("ERROR, Key Mismatch in .cri file", "arg=" + run_.SearchKey + " .cri=" + key);
        Begin(GroupName::Key);
    }

    void ReadTitle() {
        criteria().Title = FixedColumns(in_.next_line()).text(1, 24);
        // A title beginning with the developer prefix switches on the developer code for the run.
        if (std::string_view(criteria().Title).starts_with(kDeveloperPrefix))
            criteria().DeveloperCode = std::string(kDeveloperCode);
        Begin(GroupName::Title).entries = {criteria().Title};
    }

    void ReadDataBase() {
        const std::string line = in_.next_line();
        const FixedColumns columns(line);
        // Only columns 1-6 are checked against the run's database; columns 8-55 are kept as the
        // group's entry.
        const std::string code = columns.text(1, 6);
        if (code != run_.DataBase)
            throw SearchError("ERROR, DATABASE Mismatch in .cri file", "arg=" + run_.DataBase + " .cri=" + code);
        Begin(GroupName::Data).entries = {columns.text(8, 55)};
    }

    void ReadSubset(GroupFlag flag) {
        criteria().SubsetFlag = flag;
        criteria().SubsetName = FixedColumns(in_.next_line()).text(1, 8);
        Begin(GroupName::Subset, flag).entries = {criteria().SubsetName};
    }

    void ReadDataKind() {
        criteria().DataKind = FixedColumns(in_.next_line()).text(1, 4);
        Begin(GroupName::Type).entries = {criteria().DataKind};
    }

    // The entry lines of a list group up to its terminator, compared on its whole field.
    template <typename Take>
    void ReadEntries(int first, int last, std::string_view terminator, Take take) {
        // Each line is read before the test, so the terminator line is consumed and never passed
        // to `take`; it must fill the whole field, so "9999" on an eight-column id field does not
        // end the list.
        while (true) {
            const std::string line = in_.next_line();
            const FixedColumns columns(line);
            if (columns.text(first, last) == terminator) return;
            take(columns);
        }
    }

    void AddId(std::int16_t& count, const std::string& entry) {
        // The check runs before the write, so exactly kIdListCapacity entries fit. Sources, KELD
        // and SURV entries each count from index 0 of the same IdList, each with its own counter.
        if (count >= kIdListCapacity) in_.fail("more than " + std::to_string(kIdListCapacity) + " identifiers in one list");
        criteria().IdList[count++] = entry;
    }

    void ReadSources(GroupFlag flag) {
        criteria().SourceFlag = flag;
        CriteriaGroup& group = Begin(GroupName::Sources, flag);
        ReadEntries(1, 4, "9999", [&](const FixedColumns& columns) {
            const std::string code = columns.text(1, 4);
            // Four-column source codes are padded with four blanks to the eight characters of the
            // other identifiers; the source name from columns 6-20 is kept only in the group
            // record.
            AddId(criteria().SourceCount, code + "    ");
            group.entries.push_back(code);
            group.source_names.push_back(columns.text(6, 20));
        });
    }

    void ReadWords(CriteriaGroup& group, std::array<std::string, kWordListCapacity>& words, std::int16_t& count,
                   std::string_view kind) {
        ReadEntries(1, 12, "999999999999", [&](const FixedColumns& columns) {
            if (count >= kWordListCapacity)
                in_.fail("more than " + std::to_string(kWordListCapacity) + " " + std::string(kind) + " words");
            words[count++] = columns.text(1, 12);
            group.entries.push_back(words[count - 1]);
        });
    }

    void ReadIds(CriteriaGroup& group, std::int16_t& count) {
        ReadEntries(1, 8, "99999999", [&](const FixedColumns& columns) {
            AddId(count, columns.text(1, 8));
            group.entries.push_back(columns.text(1, 8));
        });
    }

    // A range that cannot be meant as written selects nothing, or not what was asked: a year
    // outside 1000..9999 (a line shifted by a column, two-digit years), an upper bound left blank
    // (read as 0), bounds the wrong way round. A lower bound of 0 is the "no lower bound" of the
    // defaults. Dates (year_scale 10000) are YYYYMMDD.
    void CheckRange(std::string_view group, std::int32_t from, std::int32_t to, bool to_blank, std::int32_t year_scale) {
        const char* kind = year_scale == 1 ? "four-digit year" : "date YYYYMMDD with a four-digit year";
        // Integer division keeps the leading part: a year of 85 gives 85 < 1000 and is odd, and a
        // date field of 1234567 with scale 10000 gives 123, odd as well.
        const auto odd = [&](std::int32_t value) { return value / year_scale < 1000 || value / year_scale > 9999; };
        std::string problem;
        // Only the first problem found is reported, a blank upper bound first, and a problem only
        // warns; the values are kept as read.
        if (to_blank) problem = "the upper bound is blank and reads as 0, so no survey is selected";
        else if (from != 0 && odd(from)) problem = std::to_string(from) + " is no " + kind + " (is the line shifted by a column?)";
        else if (odd(to)) problem = std::to_string(to) + " is no " + kind + " (is the line shifted by a column?)";
        else if (from > to) problem = "the lower bound lies above the upper, so no survey is selected";
        if (problem.empty()) return;
        std::string warning(group);
        in_.warn(warning + " range " + std::to_string(from) + " to " + std::to_string(to) + ": " + problem);
    }

    void ReadYears(GroupFlag flag) {
        criteria().YearFlag = flag;
        const std::string line = in_.next_line();
        criteria().YearFrom = static_cast<std::int16_t>(in_.integer(line, 1, 4));
        criteria().YearTo = static_cast<std::int16_t>(in_.integer(line, 6, 9));
        CheckRange("YEAR", criteria().YearFrom, criteria().YearTo, FixedColumns(line).text(6, 9) == "    ", 1);
        CriteriaGroup& group = Begin(GroupName::Years, flag);
        group.from = criteria().YearFrom;
        group.to = criteria().YearTo;
    }

    void ReadParameters(GroupFlag flag) {
        criteria().ParameterMode = flag;
        CriteriaGroup& group = Begin(GroupName::Parameters, flag);
        const std::string line = in_.next_line();
        // One digit per column over columns 1-12, so a PARA group replaces all twelve defaults.
        for (int column = 1; column <= 12; ++column)
            criteria().Parameters[column - 1] = static_cast<std::int16_t>(in_.integer(line, column, column));
        group.parameters = criteria().Parameters;
        group.parameters_read = true;
    }

    void ReadDates(GroupFlag flag) {
        criteria().DateFlag = flag;
        const std::string line = in_.next_line();
        criteria().AddedFrom = in_.integer(line, 1, 8);
        criteria().AddedTo = in_.integer(line, 10, 17);
        CheckRange("DATE", criteria().AddedFrom, criteria().AddedTo, FixedColumns(line).text(10, 17) == "        ",
                   10000);
        CriteriaGroup& group = Begin(GroupName::Dates, flag);
        group.from = criteria().AddedFrom;
        group.to = criteria().AddedTo;
    }

    // Ascending by the bytes of all 8 characters; equal entries keep their order.
    void SortIdList() {
        CriteriaSet& c = criteria();
        // Nothing is sorted unless a KELD or SURV group appeared; both write into IdList, so the
        // larger of their counts bounds the sort.
        if (c.KeldIdFlag == GroupFlag::Absent && c.SurveyIdFlag == GroupFlag::Absent) return;
        const int n = std::max(c.KeldIdCount, c.SurveyIdCount);
        auto& ids = c.IdList;
        for (int last = n - 1; last >= 1; --last)
            for (int i = 0; i < last; ++i)
                if (ids[i].compare(ids[i + 1]) > 0) std::swap(ids[i], ids[i + 1]);
    }

    CriteriaInput in_;
    const RunContext& run_;
    CriteriaFile& out_;
};

}  // namespace

CriteriaFile ParseCriteria(TextInput& file, const RunContext& run) {
    CriteriaFile out;
    CriteriaParser parser(file, run, out);
    try {
        parser.parse();
    } catch (const SearchError& error) {
        out.error = error;
    }
    // Warnings are copied whether or not parsing failed.
    out.warnings = parser.warnings();
    return out;
}

CriteriaFile ParseCriteria(std::string_view text, const RunContext& run, std::string name) {
    TextInput file;
    // The text is opened under `name` and parsed exactly as a file would be.
    file.open_text(std::move(name), std::string(text));
    return ParseCriteria(file, run);
}
