#pragma once
// The criteria report: a readable account of every criterion, which the window and both search
// lists begin with, line for line alike. Each group of the criteria file gives its lines in file
// order; the *Line functions build the fixed-layout lines.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "magscan/criteria/criteria_file.h"
#include "magscan/format/family.h"
#include "magscan/format/run_context.h"

// WriteCriteriaLine: appends a free-form line, after an empty line when EmptyFirst is 1.
void WriteCriteriaLine(std::int32_t EmptyFirst, std::string_view LineText, std::vector<std::string>& lines);

// The report lines of one group as read; a group cut short by an error gives the lines of what was
// read. The title line shows the search key and the run date of `run`; headings and parameter
// names depend on its family.
std::vector<std::string> ReportLines(const CriteriaGroup& group, const RunContext& run);

// Fixed-layout lines.
std::string TitleLine(std::string_view title, std::string_view search_key, std::int32_t run_date);
std::string DataBaseLine(std::string_view data_base_name);
std::string SubsetLine(std::string_view subset_name);
std::string SourceEntryLine(std::string_view code, std::string_view name);
std::string WordLine(std::string_view word);
std::string KeldIdLine(std::string_view keld);
std::string SurveyIdLine(std::string_view survey_id);
std::string YearLine(std::int32_t year_from, std::int32_t year_to);
std::string PolygonVertexLine(float lat, float lon);
std::string DateLine(std::int32_t added_from, std::int32_t added_to);
std::string ClosingStarLine();

// Free-form texts chosen by family and flag; none where the report writes no line.
std::optional<std::string> DataKindText(std::string_view data_kind);
std::optional<std::string> SourceHeading(Family family, GroupFlag flag);
std::optional<std::string> ProjectWordHeading(Family family, GroupFlag flag);
std::optional<std::string> PlatformWordHeading(Family family, GroupFlag flag);
std::string KeldIdHeading(GroupFlag flag);
std::string SurveyIdHeading(GroupFlag flag);
std::string ParameterHeading(GroupFlag mode);
// Position 1..12.
std::optional<std::string> ParameterName(Family family, int position);
