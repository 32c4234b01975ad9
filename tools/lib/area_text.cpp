/*
 * Reads the area tool's text into AreaInput records and turns them back into area definition
 * lines. AreaReader takes the stream a line at a time: an AREA line opens an area and sets
 * in_area_, vertex lines collect into vertices_, and END hands them to ShapeOf and checks the
 * vertex limits of the signed count before clearing in_area_. Keys are checked for duplicates
 * through first_lines_, which keeps the line of each key's first AREA. Every rejection goes
 * through fail, which throws InputError naming the file and the current line, so one bad line
 * stops the whole read.
 */
#include "tools/lib/area_text.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string_view>

#include "magscan/format/fixed_format.h"
#include "magscan/geometry/vertex_bounds.h"

namespace area_tool {
namespace {

// The comment columns of a header line, less the blank that keeps the comment off the key.
constexpr std::size_t kCommentLength = kAreaCommentLength - 1;

// Text pieces joined by appending (GCC 12 warns falsely about some string additions).
std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) text.append(piece);
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// A comma counts as a separator, so "12.5, -30" and "12.5 -30" both give two numbers.
bool IsSeparator(char c) { return IsBlank(c) || c == ','; }

// Only blanks and tabs are trimmed; a trailing '\r' has already been dropped by read.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Runs of separators collapse and empty pieces are never kept, so "1,,2" gives the two tokens "1"
// and "2".
std::vector<std::string_view> Numbers(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsSeparator(text[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && !IsSeparator(text[pos])) ++pos;
        if (pos > start) parts.push_back(text.substr(start, pos - start));
    }
    return parts;
}

class AreaReader {
public:
    // The data base code is padded to 6 characters here so that the key's first six characters,
    // blanks included, can be compared with it directly.
    AreaReader(std::istream& in, const std::string& file_name, const std::string& data_base)
        : in_(in), file_name_(file_name), data_base_(fixed::A(data_base, 6)) {}

    std::vector<AreaInput> read() {
        std::string line;
        while (std::getline(in_, line)) {
            ++line_number_;
            // Drops the carriage return of a CRLF line so that it does not end up in a key, a
            // comment or a number.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            read_line(line);
        }
        // areas_.back() is there whenever in_area_ is set, because begin_area pushes the area
        // before setting the flag.
        if (in_area_) fail(Joined({"the input ends inside area ", areas_.back().key, " (END missing)"}));
        return std::move(areas_);
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw InputError(Joined({file_name_, ":", std::to_string(line_number_), ": ", what}));
    }

    void read_line(std::string_view line) {
        const std::string_view content = Trim(line);
        // A '#' starts a comment only as the first character that is not blank.
        if (content.empty() || content.front() == '#') return;
        std::size_t end = 0;
        while (end < content.size() && !IsBlank(content[end])) ++end;
        const std::string_view keyword = content.substr(0, end);
        const std::string_view rest = Trim(content.substr(end));
        // Keywords are matched case-sensitively; inside an area any other line is read as a
        // vertex.
        if (keyword == "AREA") return begin_area(rest);
        if (keyword == "END") return end_area(rest);
        if (!in_area_) fail(Joined({"'", content, "' outside an area (an area begins with AREA)"}));
        vertex(content);
    }

    // "AREA key [comment]": '?' in the key stands for a blank, as on the search command line.
    void begin_area(std::string_view rest) {
        if (in_area_) fail(Joined({"AREA inside area ", areas_.back().key, " (END missing)"}));
        std::size_t end = 0;
        while (end < rest.size() && !IsBlank(rest[end])) ++end;
        if (end == 0) fail("AREA needs the area key");
        AreaInput area;
        // The key is checked before the comment, so a bad key is reported even if the comment is
        // also too long.
        area.key = key(rest.substr(0, end));
        area.comment = std::string(Trim(rest.substr(end)));
        if (area.comment.size() > kCommentLength)
            fail(Joined({"comment '", area.comment, "' is longer than ", std::to_string(kCommentLength), " characters"}));
        area.line = line_number_;
        // emplace leaves the map alone for a key seen before and returns the existing entry, whose
        // value is the line of that first AREA.
        const auto [first, fresh] = first_lines_.emplace(area.key, line_number_);
        if (!fresh) fail(Joined({"area ", area.key, " is defined twice (first on line ", std::to_string(first->second), ")"}));
        areas_.push_back(std::move(area));
        // Vertices of the previous area were consumed by its END; starting empty keeps them out of
        // this one.
        vertices_.clear();
        in_area_ = true;
    }

    std::string key(std::string_view given) const {
        // Length is checked on the text as given, before padding; '?' is replaced only after
        // padding, so "AROX?A" becomes "arox a" plus padding blanks.
        if (given.size() > static_cast<std::size_t>(kAreaKeyLength))
            fail(Joined({"area key '", given, "' is longer than ", std::to_string(kAreaKeyLength), " characters"}));
        std::string key = fixed::A(given, kAreaKeyLength);
        for (char& c : key) {
            if (c == '?') c = ' ';
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        // The comparison includes blanks, so a code shorter than six characters needs those
        // positions in the key written as '?'.
        if (key.substr(0, 6) != data_base_)
            fail(Joined({"area key '", key, "' does not begin with the data base code '", data_base_, "'"}));
        return key;
    }

    void vertex(std::string_view content) {
        const auto numbers = Numbers(content);
        // Exactly two numbers are accepted, latitude first, as the Vertex initializer below takes
        // them.
        if (numbers.size() != 2) fail(Joined({"a vertex line holds latitude and longitude, not '", content, "'"}));
        const Vertex vertex{degrees(numbers[0]), degrees(numbers[1])};
        if (const auto problem = VertexOffTheGlobe(vertex.lat, vertex.lon)) fail(*problem);
        vertices_.push_back(vertex);
    }

    float degrees(std::string_view token) const {
        // std::from_chars does not accept a leading '+', so it is removed; a lone "+" is left in
        // place and fails the parse.
        if (token.size() > 1 && token.front() == '+') token.remove_prefix(1);
        double value = 0.0;
        const auto [end, status] = std::from_chars(token.data(), token.data() + token.size(), value);
        // The 1e6 bound keeps the float conversion finite; whether the value lies on the globe is
        // left to VertexOffTheGlobe.
        if (status != std::errc{} || end != token.data() + token.size() || !std::isfinite(value) ||
            std::fabs(value) > 1.0e6)
            fail(Joined({"'", token, "' is no number of degrees"}));
        return static_cast<float>(value);
    }

    void end_area(std::string_view rest) {
        if (!in_area_) fail("END outside an area");
        if (!rest.empty()) fail("END takes nothing after it");
        AreaInput& area = areas_.back();
        if (vertices_.size() < 3) fail(Joined({"area ", area.key, " needs at least 3 vertices"}));
        area.shape = ShapeOf(vertices_);
        // signed_count is positive for an area that is not wrapped and negative for a wrapped one,
        // so the two limits test the two forms separately.
        if (area.shape.signed_count > kMaxAreaVertices)
            fail(Joined({"area ", area.key, " has more than ", std::to_string(kMaxAreaVertices), " vertices"}));
        if (area.shape.signed_count < -kMaxWrappedAreaVertices)
            fail(Joined({"area ", area.key, " crosses the 180-degree meridian and has more than ",
                         std::to_string(kMaxWrappedAreaVertices), " vertices"}));
        in_area_ = false;
    }

    // The reader holds a reference to the stream, so it must not be used after the stream is gone;
    // ReadAreaText uses it only within its single call.
    std::istream& in_;
    std::string file_name_;
    std::string data_base_;
    std::size_t line_number_ = 0;
    std::vector<AreaInput> areas_;
    std::map<std::string, std::size_t> first_lines_;
    std::vector<Vertex> vertices_;
    bool in_area_ = false;
};

}  // namespace

std::vector<AreaInput> ReadAreaText(std::istream& in, const std::string& file_name, const std::string& data_base) {
    return AreaReader(in, file_name, data_base).read();
}

std::vector<std::string> AreaDefinitionLines(const std::vector<AreaInput>& areas) {
    std::vector<std::string> lines;
    for (const AreaInput& area : areas) {
        // The comment gets one leading blank, the column kCommentLength keeps free between key and
        // comment; vertices are written with the longitudes as ShapeOf adjusted them.
        lines.push_back(AreaDefinitionHeaderLine(area.key, Joined({" ", area.comment}), area.shape.signed_count));
        for (const Vertex& vertex : area.shape.vertices) lines.push_back(AreaVertexLine(vertex));
    }
    return lines;
}

}  // namespace area_tool
