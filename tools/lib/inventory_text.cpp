/*
 * Parses the builder's line-based text input into an InventoryInput. TextReader reads one line at
 * a time and switches between a top level, which takes PROJECT and SURVEY lines, and the inside of
 * a survey, which runs from SURVEY to END. Each survey line fills a field of the last survey and
 * is checked for width, range and repetition. END checks the required fields and derives the
 * digital records, track miles and square count that were not given. Every error throws InputError
 * naming the file and the 1-based line.
 */
#include "tools/lib/inventory_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "tools/lib/track_geometry.h"
#include "tools/lib/track_stretches.h"

namespace builder {
namespace {

// finish_survey requires each of these. Like every keyword that is not repeatable, each may appear
// only once per survey.
constexpr const char* kRequiredFields[] = {"IDENT", "ADDED", "AVAIL", "VOLUME", "FILE", "YEARS"};
// Only these two keywords skip the check for duplicates within a survey.
constexpr const char* kRepeatableFields[] = {"HEADER", "POINT"};
// Stretch lengths are stored in tenths in a 16-bit field, so 32767 tenths, which is 3276.7, is the
// longest allowed.
constexpr std::int64_t kMaxStretchTenths = std::numeric_limits<std::int16_t>::max();

// Only spaces and tabs count as blanks. A carriage return is removed before parsing.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits on runs of blanks and never yields an empty token, so " a  b " gives {"a", "b"}. The
// views point into `text` and must not outlive it.
std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && is_blank(text[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && !is_blank(text[pos])) ++pos;
        if (pos > start) parts.push_back(text.substr(start, pos - start));
    }
    return parts;
}

bool contains(const auto& list, std::string_view word) {
    for (std::string_view entry : list)
        if (entry == word) return true;
    return false;
}

class TextReader {
public:
    TextReader(std::istream& in, const std::string& file_name, Family family)
        : in_(in), file_name_(file_name), family_(family) {}

    // The line number goes up before the line is parsed, so errors cite the 1-based line being
    // read. Stripping one trailing '\r' accepts files with CRLF line ends.
    InventoryInput read() {
        std::string line;
        while (std::getline(in_, line)) {
            ++line_number_;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            read_line(line);
        }
        // Input that ends between SURVEY and END is rejected instead of returning a survey that
        // was never checked.
        if (in_survey_) error("the input ends inside survey " + survey().keld + " (END missing)");
        return std::move(result_);
    }

private:
    [[noreturn]] void error(const std::string& what) const {
        throw InputError(file_name_ + ":" + std::to_string(line_number_) + ": " + what);
    }

    // This is valid only after begin_survey has appended a survey.
    SurveyInput& survey() { return result_.surveys.back(); }

    // A line is skipped when it is blank or when its first non-blank character is '#'. The keyword
    // is taken from the very start of the untrimmed line, so an indented keyword yields an empty
    // keyword, which is rejected as unknown.
    void read_line(std::string_view line) {
        const std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') return;
        std::size_t end = 0;
        while (end < line.size() && !is_blank(line[end])) ++end;
        const std::string_view keyword = line.substr(0, end);
        // The text after the one blank that follows the keyword, exactly as it stands.
        const std::string_view raw = end < line.size() ? line.substr(end + 1) : std::string_view{};
        if (in_survey_)
            survey_line(keyword, raw);
        else
            top_line(keyword, trim(raw));
    }

    // Only PROJECT and SURVEY are valid here. Survey keywords get a message pointing at the
    // missing SURVEY line.
    void top_line(std::string_view keyword, std::string_view value) {
        if (keyword == "PROJECT") return project(value);
        if (keyword == "SURVEY") return begin_survey(value);
        if (contains(kRequiredFields, keyword) || keyword == "END" || keyword == "POINT" || keyword == "HEADER")
            error(std::string(keyword) + " outside a survey (a survey begins with SURVEY)");
        error("unknown keyword '" + std::string(keyword) + "'");
    }

    // The first token is the code, up to 4 characters. The rest of the line, trimmed, is the name,
    // up to 15 characters. Because `value` is already trimmed, the code starts at position 0 and
    // substr cuts exactly past it. Code ZZZZ only sets the unlisted name, so a repeat of it
    // overwrites the name without error.
    void project(std::string_view value) {
        const auto parts = tokens(value);
        if (parts.empty()) error("PROJECT needs a code and a name");
        const std::string code = text_field(parts[0], 4, "project code");
        const std::string name = text_field(trim(value.substr(parts[0].size())), 15, "project name");
        if (code == "ZZZZ") {
            result_.unlisted_name = name;
            return;
        }
        if (!project_codes_.insert(code).second) error("project code " + code + " listed twice");
        result_.projects.push_back({code, name});
    }

    // The survey is appended before its KELD number is checked, so survey() is valid inside the
    // error path. The KELD number is the whole trimmed value, which may hold inner blanks, up to 8
    // characters. All state kept per survey is reset here.
    void begin_survey(std::string_view value) {
        result_.surveys.emplace_back();
        survey().keld = text_field(value, 8, "KELD number");
        if (survey().keld.empty()) error("SURVEY needs the KELD number");
        in_survey_ = true;
        stretches_ = {};
        seen_.clear();
        given_records_ = given_miles_ = false;
    }

    void survey_line(std::string_view keyword, std::string_view raw) {
        const std::string_view value = trim(raw);
        // END is handled before the duplicate check, so it is never recorded in seen_.
        if (keyword == "END") return finish_survey();
        // Unknown keywords and stray SURVEY or PROJECT lines also pass through this check. A
        // second occurrence reports a duplicate, while a first occurrence reaches the errors
        // below.
        if (!contains(kRepeatableFields, keyword) && !seen_.insert(std::string(keyword)).second)
            error(std::string(keyword) + " given twice for survey " + survey().keld);
        SurveyInput& s = survey();
        if (keyword == "IDENT") s.survey_id = text_field(value, 8, "survey identifier");
        else if (keyword == "ADDED") s.date_added = static_cast<std::int32_t>(one_integer(value, 0, 99999999, "ADDED"));
        else if (keyword == "AVAIL") s.availability = availability(value);
        else if (keyword == "VOLUME") s.volume = text_field(value, 4, "volume field");
        else if (keyword == "FILE") s.data_file = text_field(value, 8, "data file name");
        else if (keyword == "YEARS") years(value);
        else if (keyword == "RECORDS") {
            // This records that the value was given explicitly, so finish_survey keeps it even
            // when it is 0.
            given_records_ = true;
            s.digital_records = count(value, "RECORDS");
        } else if (keyword == "MILES") {
            given_miles_ = true;
            s.track_miles = count(value, "MILES");
        }
        else if (keyword == "PAIRS") pairs(value);
        else if (keyword == "FLAGS") flags(value);
        else if (keyword == "HEADER") header_line(raw);
        else if (keyword == "POINT") point(value);
        else if (keyword == "SURVEY" || keyword == "PROJECT") error(std::string(keyword) + " inside survey " + s.keld + " (END missing)");
        else error("unknown keyword '" + std::string(keyword) + "'");
    }

    // Only the length is checked. The text is returned as given, inner blanks included.
    std::string text_field(std::string_view value, std::size_t width, const char* what) {
        if (value.size() > width)
            error(std::string(what) + " '" + std::string(value) + "' is longer than " + std::to_string(width) +
                  " characters");
        return std::string(value);
    }

    // from_chars must consume the whole token, so "12a" and "+5" are rejected as not whole
    // numbers. Both bounds are inclusive.
    std::int64_t integer(std::string_view token, std::int64_t low, std::int64_t high, const char* what) {
        std::int64_t value = 0;
        const auto [end, status] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (status != std::errc{} || end != token.data() + token.size())
            error(std::string(what) + ": '" + std::string(token) + "' is not a whole number");
        if (value < low || value > high)
            error(std::string(what) + ": " + std::string(token) + " is outside " + std::to_string(low) + " to " +
                  std::to_string(high));
        return value;
    }

    std::int64_t one_integer(std::string_view value, std::int64_t low, std::int64_t high, const char* what) {
        const auto parts = tokens(value);
        // "ADDED 1 2" and an empty value are both rejected here.
        if (parts.size() != 1) error(std::string(what) + " needs exactly one number");
        return integer(parts[0], low, high, what);
    }

    std::int32_t count(std::string_view value, const char* what) {
        return static_cast<std::int32_t>(one_integer(value, 0, std::numeric_limits<std::int32_t>::max(), what));
    }

    // Non-finite results such as "inf" and "nan" are rejected before the inclusive range check.
    double decimal(std::string_view token, double low, double high, const char* what) {
        double value = 0.0;
        const auto [end, status] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (status != std::errc{} || end != token.data() + token.size() || !std::isfinite(value))
            error(std::string(what) + ": '" + std::string(token) + "' is not a number");
        if (value < low || value > high)
            error(std::string(what) + ": " + std::string(token) + " is outside " + std::to_string(low) + " to " +
                  std::to_string(high));
        return value;
    }

    std::string availability(std::string_view value) {
        // Up to 12 characters are accepted, but only the first five positions must be digits or
        // spaces. Positions from 6 onward are not checked.
        std::string codes = text_field(value, 12, "availability codes");
        for (std::size_t i = 0; i < codes.size() && i < 5; ++i)
            if (codes[i] != ' ' && (codes[i] < '0' || codes[i] > '9'))
                error("availability code " + std::to_string(i + 1) + " is '" + codes[i] + "', not a digit");
        return codes;
    }

    void years(std::string_view value) {
        const auto parts = tokens(value);
        if (parts.size() != 2) error("YEARS needs the first and the last year");
        // The bound 9999 lets both years fit the 16-bit fields.
        survey().first_year = static_cast<std::int16_t>(integer(parts[0], 0, 9999, "first year"));
        survey().last_year = static_cast<std::int16_t>(integer(parts[1], 0, 9999, "last year"));
    }

    void pairs(std::string_view value) {
        if (family_ != Family::Trk) error("PAIRS belongs to \"trk\" inventories only");
        const auto parts = tokens(value);
        // The token count must match the size of trk_pairs. BodyOf reads these values as records
        // and miles for slots 2 to 6.
        if (parts.size() != survey().trk_pairs.size())
            error("PAIRS needs ten numbers: records and miles of slots 2 to 6");
        for (std::size_t i = 0; i < parts.size(); ++i)
            survey().trk_pairs[i] =
                static_cast<std::int32_t>(integer(parts[i], 0, std::numeric_limits<std::int32_t>::max(), "PAIRS"));
    }

    void flags(std::string_view value) {
        if (family_ != Family::Trk) error("FLAGS belongs to \"trk\" inventories only");
        // The value is already trimmed, so it must be exactly 20 characters of 0s and 1s with no
        // outer blanks.
        if (value.size() != 20 || value.find_first_not_of("01") != std::string_view::npos)
            error("FLAGS needs 20 characters, each 0 or 1");
        survey().trk_flags = std::string(value);
    }

    // The raw text is used so that leading blanks survive. Only trailing blanks are cut before the
    // width check against kHeaderLineLength.
    void header_line(std::string_view raw) {
        while (!raw.empty() && is_blank(raw.back())) raw.remove_suffix(1);
        if (survey().header_lines.size() == kHeaderLineCount)
            error("more than " + std::to_string(kHeaderLineCount) + " HEADER lines");
        survey().header_lines.push_back(text_field(raw, kHeaderLineLength, "header line"));
    }

    void point(std::string_view value) {
        const auto parts = tokens(value);
        if (parts.size() != 4 && parts.size() != 5)
            error("POINT needs latitude, longitude, point code, record number and an optional stretch length");
        PointInput p;
        // Degrees are stored as rounded ten-thousandths, so 12.34567 becomes 123457. Longitude
        // accepts -180 to 360.
        p.lat = static_cast<std::int32_t>(std::llround(decimal(parts[0], -90.0, 90.0, "latitude") * 10000.0));
        p.lon = static_cast<std::int32_t>(std::llround(decimal(parts[1], -180.0, 360.0, "longitude") * 10000.0));
        if (parts[2].size() != 6 || parts[2].find_first_not_of("0123456789") != std::string_view::npos)
            error("point code '" + std::string(parts[2]) + "' is not six digits");
        // 999999 is the code EncodeTrackEnd writes into the record after the last point.
        if (parts[2] == "999999") error("point code 999999 is reserved for the end of the track");
        std::copy(parts[2].begin(), parts[2].end(), p.code.begin());
        p.record = static_cast<std::int32_t>(integer(parts[3], 0, std::numeric_limits<std::int32_t>::max(), "record number"));
        std::int64_t tenths = 0;
        if (parts.size() == 5) {
            // A given length is rounded to tenths, so 12.34 becomes 123. The counter is still told
            // the position.
            tenths = std::llround(decimal(parts[4], 0.0, 1e9, "stretch length") * 10.0);
            stretches_.TakeGiven(p.lat, p.lon);
        } else {
            // A point marked as the first of a flight line begins without a stretch.
            const StretchStep step = stretches_.Measure(p.lat, p.lon, p.code[0] == kLineStartMark);
            tenths = step.tenths;
            stretches_.Take(p.lat, p.lon, step);
        }
        // This checks both the given and the measured length. 3276.8 becomes 32768 tenths and is
        // rejected. The message truncates the value to whole units.
        if (tenths > kMaxStretchTenths)
            error("stretch length of " + std::to_string(tenths / 10) + " nautical miles does not fit the record (at most 3276.7)");
        p.stretch = static_cast<std::int16_t>(tenths);
        survey().points.push_back(p);
    }

    // Derived values apply only when the field was not given. RECORDS becomes the largest record
    // number among the points, or 0 with no points. MILES becomes the sum of the stretch tenths
    // rounded half away from zero, so 15 and 26 tenths sum to 41 and give 4, while 45 tenths give
    // 5.
    void finish_survey() {
        SurveyInput& s = survey();
        for (const char* field : kRequiredFields)
            if (!seen_.count(field)) error("survey " + s.keld + " lacks its " + field + " line");
        if (!given_records_) {
            s.digital_records = 0;
            for (const auto& p : s.points) s.digital_records = std::max(s.digital_records, p.record);
        }
        if (!given_miles_) {
            std::int64_t tenths = 0;
            for (const auto& p : s.points) tenths += p.stretch;
            const std::int64_t miles = std::llround(static_cast<double>(tenths) / 10.0);
            if (miles > std::numeric_limits<std::int32_t>::max()) error("survey " + s.keld + " is too long");
            s.track_miles = static_cast<std::int32_t>(miles);
        }
        // The square count is checked here so that the error names the input file and line.
        // SquaresOf in the writer makes the same check again.
        const std::size_t squares = TrackSquares(s.points).size();
        if (squares > static_cast<std::size_t>(SquareCapacity(family_)))
            error("survey " + s.keld + " covers " + std::to_string(squares) + " 10-degree squares; its block holds " +
                  std::to_string(SquareCapacity(family_)));
        in_survey_ = false;
    }

    std::istream& in_;
    // The file name is held by reference, so the string passed in must outlive the reader.
    const std::string& file_name_;
    Family family_;
    InventoryInput result_;
    std::size_t line_number_ = 0;
    bool in_survey_ = false;
    bool given_records_ = false;
    bool given_miles_ = false;
    std::set<std::string> seen_;
    // This is used only to reject repeated codes. ZZZZ never enters it.
    std::set<std::string> project_codes_;
    // Reset at each SURVEY, so stretches are never measured across two surveys.
    StretchCounter stretches_;  // of the survey being read
};

}  // namespace

// Each call builds a fresh reader, so no state carries over between inputs.
InventoryInput ReadInventoryText(std::istream& in, const std::string& file_name, Family family) {
    return TextReader(in, file_name, family).read();
}

}  // namespace builder
