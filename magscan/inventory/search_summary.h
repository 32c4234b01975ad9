#pragma once
// The search summary: per project and for the whole search, the mileages and digital records of
// the selected surveys, in the text window, the concise list and the complete list, and the
// estimate of the megabytes the selected data take.
#include <array>
#include <cstdint>
#include <string>

#include "magscan/format/search_outputs.h"
#include "magscan/format/text_files.h"
#include "magscan/inventory/header_matching.h"

// Six mileage sums, a survey count and a digital-record count.
struct MileageTotals {
    std::array<float, 6> miles{};
    std::int32_t surveys = 0;
    std::int32_t digital_records = 0;
};

class SearchSummary {
public:
    // `codes_file` names the projects.
    SearchSummary(SearchOutputs outputs, TextInput& codes_file) : out_(outputs), codes_file_(codes_file) {}

    // The headings in the window and both lists; the accumulators start at zero.
    void write_headings();
    // One selected survey: a new project's block when its KELD number begins another project, its
    // line in the complete list, its values in the project's totals.
    void account(const std::string& keld, const std::string& survey_id, const SurveyMileages& values);
    // The data ending: the last project, the grand totals and the size message, which it returns
    // (69 characters) for the final message box.
    std::string finish_with_data();
    // The no-data ending's line.
    void finish_without_data();

    std::int32_t selected() const { return selected_; }

private:
    void start_project(const std::string& keld);
    void close_project();
    void write_grand_lines();
    // A line to the complete list, the window and the concise list, in this order.
    void report_ending(const std::string& line);

    SearchOutputs out_;
    TextInput& codes_file_;
    MileageTotals ProjectTotals_;
    MileageTotals GrandTotals_;
    std::string previous_key_ = "zzzzzzzz";
    std::string project_name_ = std::string(15, ' ');
    std::int32_t selected_ = 0;
};
