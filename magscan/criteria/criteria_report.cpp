#include "magscan/criteria/criteria_report.h"

#include <array>

#include "magscan/format/fixed_format.h"
#include "magscan/frame/run.h"

namespace {

// YYYY/MM/DD of a date number: year width 4, month and day zero-filled to 2.
std::string DateText(std::int32_t date) {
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

bool IsTrackFamily(std::string_view family) { return family == "trk" || family == "hyd"; }

const char* IncludeOrExclude(char flag) { return flag == '+' ? " INCLUDE " : " EXCLUDE "; }

// The header name of the family's survey format, for the word headings.
std::optional<std::string> HeaderFormat(std::string_view family) {
    if (family == "trk") return "MGD77";
    if (family == "hyd") return "HYD93";
    if (family == "aro") return "ARO88";
    return std::nullopt;
}

std::optional<std::string> WordHeading(std::string_view family, char flag, std::string_view kind) {
    const auto format = HeaderFormat(family);
    if (!format) return std::nullopt;
    std::string text = IncludeOrExclude(flag);
    text.append(kind);
    text.append(" Words in ");
    text.append(*format);
    text.append(" Header:");
    return text;
}

constexpr std::array<const char*, 5> kAeromagneticParameters = {
    " Total Field Magnetics", " x,y,z components", " d,h,z components", " Residual Field Magnetics",
    " Radiometrics"};

constexpr std::array<const char*, 10> kTrackParameters = {
    " bathymetry",           " magnetics",       " gravity",
    " single channel seismic reflection", " cdp seismic reflection", " side scan sonar",
    " seismic refraction",   " multibeam bathymetry", " digital shot-pt navigation",
    " hydrographic features"};

}  // namespace

void WriteCriteriaLine(Run& run, std::int32_t EmptyFirst, std::string_view LineText) {
    if (EmptyFirst == 1) run.report("");
    run.report(free_form(LineText));
}

std::string TitleLine(std::string_view title, std::string_view search_key, std::int32_t run_date) {
    return Joined({fixed::X(1), fixed::A(title, 24), fixed::X(2), "* TALVEN SEARCH *   KEY:", fixed::A(search_key, 8),
                   fixed::X(3), DateText(run_date)});
}

std::string DataBaseLine(std::string_view data_base_name) {
    return Joined({"  DATABASE: ", fixed::A(data_base_name, 48)});
}

std::string SubsetLine(std::string_view subset_name) {
    return Joined({"  SUBSET OF SEARCH: ", fixed::A(subset_name, 8)});
}

std::string SourceEntryLine(std::string_view code, std::string_view name) {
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

std::optional<std::string> DataKindText(std::string_view data_kind) {
    if (data_kind == "ANAL") return " searching for analog data only";
    if (data_kind == "DIGI") return " searching for digital data only";
    if (data_kind == "BOTH") return " searching for analog and digital data";
    if (data_kind == "INCL") return "  searching for all data including data not at KELD";
    if (data_kind == "ONLY") return " searching only for data not at KELD";
    return std::nullopt;
}

std::optional<std::string> SourceHeading(std::string_view family, char flag) {
    std::string text = IncludeOrExclude(flag);
    if (IsTrackFamily(family)) return text.append("SOURCES:");
    if (family == "aro") return text.append("PROJECTS:");
    return std::nullopt;
}

std::optional<std::string> ProjectWordHeading(std::string_view family, char flag) {
    return WordHeading(family, flag, "Project");
}

std::optional<std::string> PlatformWordHeading(std::string_view family, char flag) {
    return WordHeading(family, flag, "Platform");
}

std::string KeldIdHeading(char flag) { return std::string(IncludeOrExclude(flag)).append("KELD IDS:"); }

std::string SurveyIdHeading(char flag) { return std::string(IncludeOrExclude(flag)).append("SURVEY IDS:"); }

std::string ParameterHeading(char mode) {
    return mode == '+' ? " UNION OF SURVEYED PARAMETERS (BOOLEAN .OR.):"
                       : " INTERSECTION OF SURVEYED PARAMETERS (BOOLEAN .AND.):";
}

std::optional<std::string> ParameterName(std::string_view family, int position) {
    const std::size_t index = static_cast<std::size_t>(position - 1);
    if (position < 1) return std::nullopt;
    if (family == "aro" && index < kAeromagneticParameters.size()) return kAeromagneticParameters[index];
    if (IsTrackFamily(family) && index < kTrackParameters.size()) return kTrackParameters[index];
    return std::nullopt;
}

void WriteTitleLine(Run& run) {
    run.report(TitleLine(run.criteria.Title, run.ctx.SearchKey, run.ctx.RunDate));
}

void WriteDataBaseLine(Run& run, std::string_view data_base_name) {
    run.report("");
    run.report(DataBaseLine(data_base_name));
}

void WriteSubsetLine(Run& run) {
    run.report("");
    run.report(SubsetLine(run.criteria.SubsetName));
}

void WriteYearLine(Run& run) {
    run.report("");
    run.report(YearLine(run.criteria.YearFrom, run.criteria.YearTo));
}

void WriteDateLine(Run& run) {
    run.report("");
    run.report(DateLine(run.criteria.AddedFrom, run.criteria.AddedTo));
}

void WriteParameterNames(Run& run) {
    const auto& parameters = run.criteria.Parameters;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i] != 1) continue;
        if (const auto name = ParameterName(run.ctx.family(), static_cast<int>(i) + 1))
            WriteCriteriaLine(run, 0, *name);
    }
}

void WriteClosingLines(Run& run) {
    run.report("");
    run.report(ClosingStarLine());
    run.report("");
}
