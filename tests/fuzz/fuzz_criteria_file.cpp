// The criteria file as magscan's LoadCriteria reads it: text in, the criteria or one error out. An
// error about a line names the file; the few that the program words without a file name (a bad
// group name, the key and data base checks, a group out of place) are the only others.
#include "magscan/criteria/criteria_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/search_run.h"

namespace {

constexpr const char* kDataBases[] = {"aro001", "trk001", "hyd001", "xyz001"};
constexpr std::string_view kFileName = "FUZZ.cri";

bool WordedWithoutFile(const std::string& message) {
    return message.starts_with("ERROR,  BAD CRITERIA GROUP IS ") || message == "ERROR, Key Mismatch in .cri file" ||
           message == "ERROR, DATABASE Mismatch in .cri file" || message == "ERROR IN CRITERIA SELECTION FILE";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [choice, text] = fuzz::Select(fuzz::AsText(data, size), 4);
    const RunContext run = fuzz::SearchRun(kDataBases[choice]);
    const CriteriaFile file = ParseCriteria(text, run, std::string(kFileName));
    if (file.error) {
        const std::string& message = file.error->message;
        fuzz::Check(message.find(kFileName) != std::string::npos || WordedWithoutFile(message),
                    "a criteria error that names no file", message);
        return 0;
    }
    const CriteriaSet& criteria = file.criteria;
    fuzz::Check(criteria.Polygons.size() <= 999, "more polygons than the results file holds");
    for (const AreaPolygon& polygon : criteria.Polygons)
        fuzz::Check(polygon.count() >= -99 && polygon.count() <= 999, "a polygon count outside I3");
    return 0;
}
