#include "magscan/criteria/criteria_input.h"

#include "magscan/format/captions.h"
#include "magscan/format/fixed_columns.h"
#include "magscan/format/search_error.h"

std::string CriteriaInput::next_line() {
    std::string line;
    if (!file_.next_line(line))
        throw SearchError("ERROR, criteria file " + path() + " ends before its END group",
                          std::string(kCriteriaErrorCaption));
    return line;
}

std::int32_t CriteriaInput::integer(std::string_view line, int first, int last) {
    const FixedColumns columns(line);
    const auto value = columns.integer(first, last);
    if (!value) {
        std::string what = "columns " + std::to_string(first) + "-" + std::to_string(last) + " hold no number: '";
        what.append(columns.text(first, last));
        what.push_back('\'');
        fail(what);
    }
    return *value;
}

void CriteriaInput::fail(std::string_view what) {
    std::string message = "ERROR in criteria file " + path() + " line " + std::to_string(line_number()) + ": ";
    message.append(what);
    throw SearchError(message, std::string(kCriteriaErrorCaption));
}
