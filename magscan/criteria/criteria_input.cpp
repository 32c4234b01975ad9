/*
 * Wraps a TextInput so that every problem found while reading the criteria file names the file and
 * the line. Errors are thrown as a SearchError with the criteria caption and end the reading,
 * while warnings are only collected for the caller. The line number comes from the TextInput, so
 * an error or a warning without a line refers to the line most recently returned by next_line.
 */
#include "magscan/criteria/criteria_input.h"

#include "magscan/format/captions.h"
#include "magscan/format/fixed_columns.h"
#include "magscan/format/search_error.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// UTF-16 text begins with its byte-order mark, or at least holds zero bytes.
bool IsUtf16(std::string_view line) {
    // A zero byte anywhere in the line also counts, which catches UTF-16 text saved without its
    // mark.
    return line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF") || line.find('\0') != std::string_view::npos;
}

}  // namespace

std::string CriteriaInput::next_line() {
    std::string line;
    // Running out of lines is always an error, because only the END group may end the reading.
    if (!file_.next_line(line))
        throw SearchError("ERROR, criteria file " + path() + " ends before its END group",
                          std::string(kCriteriaErrorCaption));
    if (line_number() == 1) {
        if (IsUtf16(line)) fail("the criteria file is UTF-16 text: save it as ASCII");
        // The mark is removed so that the flag character of a first group line sits in column 1.
        if (std::string_view(line).starts_with(kUtf8Mark)) line.erase(0, kUtf8Mark.size());
    }
    return line;
}

void CriteriaInput::warn(std::size_t line, std::string_view what) {
    std::string warning = "criteria file " + path() + " line " + std::to_string(line) + ": ";
    warning.append(what);
    warnings_.push_back(std::move(warning));
}

std::int32_t CriteriaInput::integer(std::string_view line, int first, int last) {
    const FixedColumns columns(line);
    const auto value = columns.integer(first, last);
    // Text that is not a number fails, and the message quotes the raw column text.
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
