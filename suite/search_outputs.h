#pragma once
// What a finished search left its caller, read back: the finish file (how it ended) and the
// summaries of the complete and concise search lists (miles per survey and per project).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

enum class Ending { End, Error };

struct Finish {
    Ending ending = Ending::End;
    std::string message;  // as the search wrote it, trailing blanks included
};

// The finish file's one line: "END   " or "ERROR " and the message. None for a file that is
// missing or holds neither word.
std::optional<Finish> ReadFinishFile(const std::string& path);
std::optional<Finish> ParseFinishLine(std::string_view line);

// Nautical miles in the lists' column order: navigation and the five components of the family.
using Miles = std::array<std::int32_t, 6>;

struct SurveyMiles {
    std::string project;    // the project's name, as the block heading gives it
    std::string keld;       // 8 characters, trailing blanks removed
    std::string survey_id;  // likewise
    Miles miles{};
    std::int32_t digital_records = 0;
};

struct ProjectMiles {
    std::string project;
    std::int32_t surveys = 0;
    Miles miles{};
    std::int32_t digital_records = 0;
};

struct ListSummary {
    std::vector<SurveyMiles> surveys;    // complete list
    std::vector<ProjectMiles> projects;  // concise list
    std::optional<ProjectMiles> grand;   // "Grand Totals"; none when nothing was selected
    std::string last_line;               // the size message or "No data with these criteria found"
};

// The summaries of the two lists, from their text. Lines above the summary heading (the criteria
// report) are skipped. Throws std::runtime_error naming the list and the line when a summary line
// does not follow the layout.
ListSummary ReadListSummary(std::string_view complete_list, std::string_view concise_list);

}  // namespace suite
