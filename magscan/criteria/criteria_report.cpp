/*
 * Turns each CriteriaGroup as read into the lines of the criteria report. ReportLines picks the
 * builders for one group by its name. The *Line functions lay out fixed columns with the fixed::
 * formatters, while headings and data-kind texts go through WriteCriteriaLine as free-form lines.
 * Headings and parameter names depend on the run's family. Where a family has no heading, the
 * group's entries are still listed, just without one. The order of groups is up to the caller,
 * since ReportLines handles one group at a time.
 */
#include "magscan/criteria/criteria_report.h"

#include <array>

#include "magscan/format/fixed_format.h"

namespace {

// YYYY/MM/DD of a date number: year width 4, month and day zero-filled to 2.
std::string DateText(std::int32_t date) {
    // The number is read as YYYYMMDD: the year is date / 10000, the month is the hundreds of the
    // last four digits, and the day is the last two digits.
    const std::int32_t year = date / 10000;
    const std::int32_t rest = date % 10000;
    std::string text = fixed::I(year, 4);
    text.append("/");
    text.append(fixed::I(rest / 100, 2, 2));
    text.append("/");
    text.append(fixed::I(rest % 100, 2, 2));
    return text;
}

std::string Joined(std::initializer_list<std::string> parts) {
    std::string line;
    for (const auto& part : parts) line.append(part);
    return line;
}

// TRK and HYD share the track headings and the track parameter names.
bool IsTrackFamily(Family family) { return family == Family::Trk || family == Family::Hyd; }

// Every flag other than Include, including Absent and Other, reads as EXCLUDE.
const char* IncludeOrExclude(GroupFlag flag) { return flag == GroupFlag::Include ? " INCLUDE " : " EXCLUDE "; }

// The header name of the family's survey format, for the word headings.
std::optional<std::string> HeaderFormat(Family family) {
    switch (family) {
        case Family::Trk: return "MGD77";
        case Family::Hyd: return "HYD93";
        case Family::Aro: return "ARO88";
        // Other has no header format, so WordHeading gives it no heading.
        case Family::Other: break;
    }
    return std::nullopt;
}

std::optional<std::string> WordHeading(Family family, GroupFlag flag, std::string_view kind) {
    const auto format = HeaderFormat(family);
    if (!format) return std::nullopt;
    std::string text = IncludeOrExclude(flag);
    text.append(kind);
    text.append(" Words in ");
    text.append(*format);
    text.append(" Header:");
    return text;
}

// Position 1 of the parameter digits maps to index 0. Aeromagnetic runs name five positions and
// track runs name ten, so a digit set beyond those shows no name.
constexpr std::array<const char*, 5> kAeromagneticParameters = {
    " Total Field Magnetics", " x,y,z components", " d,h,z components", " Residual Field Magnetics",
    " Radiometrics"};

constexpr std::array<const char*, 10> kTrackParameters = {
    " bathymetry",           " magnetics",       " gravity",
    " single channel seismic reflection", " cdp seismic reflection", " side scan sonar",
    " seismic refraction",   " multibeam bathymetry", " digital shot-pt navigation",
    " hydrographic features"};

}  // namespace

void WriteCriteriaLine(std::int32_t EmptyFirst, std::string_view LineText, std::vector<std::string>& lines) {
    // Only the value 1 adds the empty line; 0 or any other value does not.
    if (EmptyFirst == 1) lines.emplace_back();
    lines.push_back(free_form(LineText));
}

std::string TitleLine(std::string_view title, std::string_view search_key, std::int32_t run_date) {
    // The title takes 24 columns, the same width CriteriaSet gives its default Title.
    return Joined({fixed::X(1), fixed::A(title, 24), fixed::X(2), "* TALVEN SEARCH *   KEY:", fixed::A(search_key, 8),
                   fixed::X(3), DateText(run_date)});
}

std::string DataBaseLine(std::string_view data_base_name) {
    // The name takes 48 columns, the width the DATA group's entry is read with.
    return Joined({"  DATABASE: ", fixed::A(data_base_name, 48)});
}

std::string SubsetLine(std::string_view subset_name) {
    return Joined({"  SUBSET OF SEARCH: ", fixed::A(subset_name, 8)});
}

std::string SourceEntryLine(std::string_view code, std::string_view name) {
    // The code takes 4 columns and the name 15, the width of each SOUR code's name in
    // CriteriaGroup.
    return Joined({fixed::X(2), fixed::A(code, 4), fixed::X(1), fixed::A(name, 15)});
}

std::string WordLine(std::string_view word) { return Joined({fixed::X(2), fixed::A(word, 12)}); }

std::string KeldIdLine(std::string_view keld) { return Joined({fixed::X(1), fixed::A(keld, 8)}); }

std::string SurveyIdLine(std::string_view survey_id) { return Joined({fixed::X(2), fixed::A(survey_id, 8)}); }

std::string YearLine(std::int32_t year_from, std::int32_t year_to) {
    return Joined({"  INCLUDE DATA SURVEYED FROM ", fixed::I(year_from, 4), " TO ", fixed::I(year_to, 4)});
}

std::string PolygonVertexLine(float lat, float lon) {
    return Joined({fixed::X(2), fixed::F(lat, 7, 3), fixed::F(lon, 8, 3)});
}

std::string DateLine(std::int32_t added_from, std::int32_t added_to) {
    return Joined({"  INCLUDE SURVEYS ADDED FROM ", DateText(added_from), " TO ", DateText(added_to)});
}

std::string ClosingStarLine() { return Joined({fixed::X(2), std::string(41, '*')}); }

// The word must match exactly, so any other word, including the four blanks kept when there is no
// TYPE group, gives no line.
std::optional<std::string> DataKindText(std::string_view data_kind) {
    if (data_kind == "ANAL") return " searching for analog data only";
    if (data_kind == "DIGI") return " searching for digital data only";
    if (data_kind == "BOTH") return " searching for analog and digital data";
    if (data_kind == "INCL") return "  searching for all data including data not at KELD";
    if (data_kind == "ONLY") return " searching only for data not at KELD";
    return std::nullopt;
}

std::optional<std::string> SourceHeading(Family family, GroupFlag flag) {
    std::string text = IncludeOrExclude(flag);
    // Track families head the list SOURCES, the aeromagnetic family PROJECTS, and Other gets no
    // heading.
    if (IsTrackFamily(family)) return text.append("SOURCES:");
    if (family == Family::Aro) return text.append("PROJECTS:");
    return std::nullopt;
}

std::optional<std::string> ProjectWordHeading(Family family, GroupFlag flag) {
    return WordHeading(family, flag, "Project");
}

std::optional<std::string> PlatformWordHeading(Family family, GroupFlag flag) {
    return WordHeading(family, flag, "Platform");
}

std::string KeldIdHeading(GroupFlag flag) { return std::string(IncludeOrExclude(flag)).append("KELD IDS:"); }

std::string SurveyIdHeading(GroupFlag flag) { return std::string(IncludeOrExclude(flag)).append("SURVEY IDS:"); }

std::string ParameterHeading(GroupFlag mode) {
    // Include means the union; every other mode, including Absent and Other, means the
    // intersection, matching ParameterMode in CriteriaSet.
    return mode == GroupFlag::Include ? " UNION OF SURVEYED PARAMETERS (BOOLEAN .OR.):"
                                      : " INTERSECTION OF SURVEYED PARAMETERS (BOOLEAN .AND.):";
}

std::optional<std::string> ParameterName(Family family, int position) {
    const std::size_t index = static_cast<std::size_t>(position - 1);
    // A position below 1 would turn into a huge index, so this check returns before the index is
    // used.
    if (position < 1) return std::nullopt;
    if (family == Family::Aro && index < kAeromagneticParameters.size()) return kAeromagneticParameters[index];
    if (IsTrackFamily(family) && index < kTrackParameters.size()) return kTrackParameters[index];
    return std::nullopt;
}

namespace {

void Heading(const std::optional<std::string>& heading, std::vector<std::string>& lines) {
    // With no heading, neither the heading nor its empty line is written.
    if (heading) WriteCriteriaLine(1, *heading, lines);
}

// A fixed-layout line after an empty line.
void AfterEmptyLine(std::string line, std::vector<std::string>& lines) {
    lines.emplace_back();
    lines.push_back(std::move(line));
}

}  // namespace

// A TITL, DATA, SUBS or TYPE group must hold at least one entry, because at(0) throws otherwise.
std::vector<std::string> ReportLines(const CriteriaGroup& group, const RunContext& run) {
    std::vector<std::string> lines;
    const Family family = run.family();
    const std::vector<std::string>& entries = group.entries;
    switch (group.name) {
        case GroupName::Key: break;
        // The title line, unlike the other groups, comes with no empty line before it.
        case GroupName::Title: lines.push_back(TitleLine(entries.at(0), run.SearchKey, run.RunDate)); break;
        case GroupName::Data: AfterEmptyLine(DataBaseLine(entries.at(0)), lines); break;
        case GroupName::Subset: AfterEmptyLine(SubsetLine(entries.at(0)), lines); break;
        case GroupName::Type:
            if (const auto text = DataKindText(entries.at(0))) WriteCriteriaLine(1, *text, lines);
            break;
        case GroupName::Sources:
            Heading(SourceHeading(family, group.flag), lines);
            // source_names must be at least as long as entries, or at() throws.
            for (std::size_t i = 0; i < entries.size(); ++i)
                lines.push_back(SourceEntryLine(entries[i], group.source_names.at(i)));
            break;
        case GroupName::ProjectWords:
        case GroupName::PlatformWords:
            Heading(group.name == GroupName::ProjectWords ? ProjectWordHeading(family, group.flag)
                                                          : PlatformWordHeading(family, group.flag),
                    lines);
            for (const std::string& word : entries) lines.push_back(WordLine(word));
            break;
        case GroupName::KeldIds:
            WriteCriteriaLine(1, KeldIdHeading(group.flag), lines);
            for (const std::string& keld : entries) lines.push_back(KeldIdLine(keld));
            break;
        case GroupName::SurveyIds:
            WriteCriteriaLine(1, SurveyIdHeading(group.flag), lines);
            for (const std::string& id : entries) lines.push_back(SurveyIdLine(id));
            break;
        case GroupName::Years: AfterEmptyLine(YearLine(group.from, group.to), lines); break;
        case GroupName::Polygons:
            WriteCriteriaLine(1, " POLYGON AREA(S):", lines);
            // Each polygon begun gets an empty line first. This includes the empty polygon that
            // ends the list, so the list closes with an empty line.
            for (const std::vector<Vertex>& polygon : group.polygons) {
                lines.emplace_back();
                for (const Vertex& vertex : polygon) lines.push_back(PolygonVertexLine(vertex.lat, vertex.lon));
            }
            break;
        case GroupName::Parameters:
            WriteCriteriaLine(1, ParameterHeading(group.flag), lines);
            // A group cut short before its digit line was read shows only its heading.
            if (!group.parameters_read) break;
            for (std::size_t i = 0; i < group.parameters.size(); ++i) {
                // Only digits equal to 1 are named, at position i + 1; for example, digits
                // 0,1,0,... name position 2 only.
                if (group.parameters[i] != 1) continue;
                if (const auto name = ParameterName(family, static_cast<int>(i) + 1)) WriteCriteriaLine(0, *name, lines);
            }
            break;
        case GroupName::Dates: AfterEmptyLine(DateLine(group.from, group.to), lines); break;
        case GroupName::End:
            // The closing stars sit between two empty lines.
            lines.emplace_back();
            lines.push_back(ClosingStarLine());
            lines.emplace_back();
            break;
    }
    return lines;
}
