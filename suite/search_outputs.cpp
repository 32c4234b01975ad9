/*
 * Reads back a finished search: its finish line and the summary sections of its complete and
 * concise lists. Each list is split into lines and cut to those after the summary heading.
 * CompleteSurveys follows the project names and hyphen lines around each survey block, and
 * ConciseProjects counts hyphen lines to find the project rows. ColumnReader reads fixed 1-based
 * columns and throws std::runtime_error naming the list and line when an integer field holds no
 * number.
 */
#include "suite/search_outputs.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "magscan/format/fixed_columns.h"

namespace suite {
namespace {

constexpr std::string_view kSummaryHeading = "Geophysical data summary in nautical miles";
constexpr std::string_view kNoData = "No data with these criteria found";
constexpr std::string_view kHyphenStart = "--------";

// A CR left by CR LF endings is dropped, and a final newline adds no empty line.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The summary's lines: those after its heading.
std::vector<std::string> SummaryLines(const std::vector<std::string>& lines) {
    // Without the heading the result is empty, so both parsers see nothing and the summary stays
    // empty.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(kSummaryHeading) != std::string::npos)
            return {lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end()};
    return {};
}

class ColumnReader {
public:
    // `number` is the 1-based line number in the whole list and is used only in error messages.
    ColumnReader(const char* list, std::size_t number, const std::string& line)
        : list_(list), number_(number), columns_(line) {}
    std::int32_t integer(int first, int last) const {
        const auto value = columns_.integer(first, last);
        if (!value)
            throw std::runtime_error(std::string(list_) + " line " + std::to_string(number_) + ": no number in columns " +
                                     std::to_string(first) + "-" + std::to_string(last));
        return *value;
    }
    // Five columns of width 9 from `first`, then one of `last_width`.
    Miles miles(int first, int last_width) const {
        Miles miles{};
        for (int j = 0; j < 5; ++j) miles[static_cast<std::size_t>(j)] = integer(first + 9 * j, first + 9 * j + 8);
        miles[5] = integer(first + 45, first + 44 + last_width);
        return miles;
    }
    std::string text(int first, int last) const { return Trimmed(columns_.text(first, last)); }

private:
    const char* list_;
    std::size_t number_;
    FixedColumns columns_;
};

// Complete list: a block per project (its name after 32 blanks, the heading, hyphens, the survey
// lines KELD A8 1X survey A8 5I9 I8 I10, hyphens, its totals line), then the grand totals.
std::vector<SurveyMiles> CompleteSurveys(const std::vector<std::string>& lines, std::size_t offset) {
    // A KELD-Num line followed by a hyphen line opens the survey rows, and the next hyphen line
    // closes them. A line of 32 leading blanks names the project; it is tested first, so it is
    // never read as a row.
    enum class At { Outside, Heading, Surveys };
    std::vector<SurveyMiles> surveys;
    std::string project;
    At at = At::Outside;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() >= 32 && line.rfind(std::string(32, ' '), 0) == 0) {
            project = Trimmed(line);
        } else if (line.rfind("KELD-Num", 0) == 0) {
            at = At::Heading;
        } else if (line.rfind(kHyphenStart, 0) == 0) {
            at = at == At::Heading ? At::Surveys : At::Outside;
        } else if (at == At::Surveys && !line.empty()) {
            ColumnReader row("complete list", offset + i, line);
            surveys.push_back({project, row.text(1, 8), row.text(10, 17), row.miles(18, 8), row.integer(71, 80)});
        }
    }
    return surveys;
}

// Concise list: the project lines (name A15, surveys I4, 5I9, I7, I9) between the two hyphen
// lines, then "Grand Totals  " with the same columns from 15.
void ConciseProjects(const std::vector<std::string>& lines, std::size_t offset, ListSummary& summary) {
    // The first hyphen line opens the project rows and the second closes them. The size or no-data
    // message is taken wherever it appears.
    int hyphens = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind(kHyphenStart, 0) == 0) {
            ++hyphens;
            continue;
        }
        ColumnReader row("concise list", offset + i, line);
        if (line.find(kNoData) != std::string::npos || line.find("Megabytes needed") != std::string::npos) {
            summary.last_line = Trimmed(line);
        } else if (line.rfind("Grand Totals", 0) == 0) {
            // The grand totals' survey count is read from columns 15-19, one column wider than a
            // project's.
            summary.grand = ProjectMiles{"Grand Totals", row.integer(15, 19), row.miles(20, 7), row.integer(72, 80)};
        } else if (hyphens == 1 && !line.empty()) {
            summary.projects.push_back({row.text(1, 15), row.integer(16, 19), row.miles(20, 7), row.integer(72, 80)});
        }
    }
}

}  // namespace

// Strips one LF, then one CR, and tests for the two six-character words; the message is the rest,
// trailing blanks kept.
std::optional<Finish> ParseFinishLine(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.rfind("END   ", 0) == 0) return Finish{Ending::End, std::string(line.substr(6))};
    if (line.rfind("ERROR ", 0) == 0) return Finish{Ending::Error, std::string(line.substr(6))};
    return std::nullopt;
}

std::optional<Finish> ReadFinishFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The message may hold a line break of its own (CR LF), so the whole file is the line.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Every trailing CR and LF is already gone, so only line breaks inside the message remain.
    return ParseFinishLine(text);
}

ListSummary ReadListSummary(std::string_view complete_list, std::string_view concise_list) {
    ListSummary summary;
    const auto complete = Lines(complete_list);
    const auto complete_summary = SummaryLines(complete);
    summary.surveys = CompleteSurveys(complete_summary, complete.size() - complete_summary.size() + 1);
    const auto concise = Lines(concise_list);
    const auto concise_summary = SummaryLines(concise);
    ConciseProjects(concise_summary, concise.size() - concise_summary.size() + 1, summary);
    return summary;
}

}  // namespace suite
