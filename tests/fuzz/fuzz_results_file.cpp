// A results file read back: positioned at its first survey line and walked as a subset search
// does (the locations of its survey lines), and read whole as the tools read it. Errors name the
// file; a file read whole writes back line for line as the same content (a zero written as "-0.000"
// the first time may lose its sign).
#include <cctype>

#include "magscan/format/search_error.h"
#include "magscan/inventory/location_list.h"
#include "magscan/inventory/results_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr std::string_view kFileName = "PREV.mgn";

void SubsetWalk(std::string_view text) {
    TextInput file;
    file.open_text(std::string(kFileName), std::string(text));
    if (SkipToFirstSurvey(file)) return;
    LocationList locations(file, ListedLocation::InSurveyLine);
    try {
        while (locations.next()) {
        }
    } catch (const SearchError& error) {
        fuzz::Check(error.message.find(kFileName) != std::string::npos, "a location error that names no file",
                    error.message);
    }
}

std::string Written(const ResultsFileContent& content, Family family) {
    std::string text = ResultsHeaderRecord(content.header) + "\n";
    for (const std::string& line : PolygonRecords(content.polygons)) text += line + "\n";
    for (const SurveyRecordFields& survey : content.surveys) text += SurveyRecordLine(family, survey) + "\n";
    if (content.has_trailer)
        for (const std::string& line : TrailerLines(content.area_box, content.selected_box)) text += line + "\n";
    return text;
}

// The layout puts a minus sign on a negative value that rounds to zero ("-0.000"); that reads back
// as zero, which is written without it. Both mean the same value.
std::string UnsignedZeros(std::string text) {
    for (std::size_t at = text.find("-0."); at != std::string::npos; at = text.find("-0.", at + 1)) {
        std::size_t end = at + 3;
        while (end < text.size() && text[end] == '0') ++end;
        if (end == text.size() || !std::isdigit(static_cast<unsigned char>(text[end]))) text[at] = ' ';
    }
    return text;
}

ResultsFileContent Read(std::string_view text, Family family) {
    TextInput file;
    file.open_text(std::string(kFileName), std::string(text));
    return ReadResultsFile(file, family);
}

void ReadWhole(std::string_view text, Family family) {
    ResultsFileContent content;
    try {
        content = Read(text, family);
    } catch (const SearchError& error) {
        fuzz::Check(error.message.find(kFileName) != std::string::npos, "a results error that names no file",
                    error.message);
        return;
    }
    const std::string written = Written(content, family);
    try {
        fuzz::Check(UnsignedZeros(Written(Read(written, family), family)) == UnsignedZeros(written),
                    "a results file that reads back otherwise", written);
    } catch (const SearchError& error) {
        fuzz::Fail("a written results file that does not read back", error.message + "\n" + written);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [choice, text] = fuzz::Select(fuzz::AsText(data, size), 2);
    SubsetWalk(text);
    ReadWhole(text, choice ? Family::Trk : Family::Aro);
    return 0;
}
