#include "magscan/criteria/criteria_input.h"

#include "magscan/format/fixed_columns.h"
#include "magscan/frame/run.h"

std::string CriteriaInput::next_line() {
    std::string line;
    if (!run_.criteria_file.next_line(line))
        run_.box.fail("ERROR, criteria file " + path() + " ends before its END group", kCriteriaErrorCaption);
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
    run_.box.fail(message, kCriteriaErrorCaption);
}

const std::string& CriteriaInput::path() const { return run_.criteria_file.path(); }

std::size_t CriteriaInput::line_number() const { return run_.criteria_file.line_number(); }
