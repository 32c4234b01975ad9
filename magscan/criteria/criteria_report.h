#pragma once
// The criteria report: a readable account of every criterion, written line for line to the window
// and both search lists while the criteria file is read. The *Line functions build one line each;
// the Write* functions send lines to the three outputs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Run;

// A free-form line to the three outputs, after an empty line when EmptyFirst is 1.
void WriteCriteriaLine(Run& run, std::int32_t EmptyFirst, std::string_view LineText);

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

// Free-form texts chosen by data base family ("aro", "trk", "hyd") and flag; none where the
// report writes no line.
std::optional<std::string> DataKindText(std::string_view data_kind);
std::optional<std::string> SourceHeading(std::string_view family, char flag);
std::optional<std::string> ProjectWordHeading(std::string_view family, char flag);
std::optional<std::string> PlatformWordHeading(std::string_view family, char flag);
std::string KeldIdHeading(char flag);
std::string SurveyIdHeading(char flag);
std::string ParameterHeading(char mode);
// Position 1..12.
std::optional<std::string> ParameterName(std::string_view family, int position);

// The lines of a group that the loader writes as a whole.
void WriteTitleLine(Run& run);
void WriteDataBaseLine(Run& run, std::string_view data_base_name);
void WriteSubsetLine(Run& run);
void WriteYearLine(Run& run);
void WriteDateLine(Run& run);
void WriteParameterNames(Run& run);
void WriteClosingLines(Run& run);
