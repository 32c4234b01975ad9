// The inventory as a search walks it: the header record, the block chain from loc1st to loceof
// (pre-filters, then the matching that streams each selected survey's track), read from bytes.
// Every problem must end as a SearchError naming the file, and the walk must end: the chain's loop
// guard stops a chain that comes round within a few rounds of its loop, and a chain without a loop
// visits each block once, so no walk takes more than a few steps per record of the file.
#include <string>
#include <vector>

#include "magscan/criteria/criteria_file.h"
#include "magscan/inventory/block_walk.h"
#include "magscan/inventory/header_matching.h"
#include "magscan/inventory/pre_filters.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/search_run.h"

namespace {

constexpr std::string_view kFileName = "aro001.inv";

// Criteria that make the walk read every part of a block: polygons (squares, track points, one
// across the 180-degree meridian), years, and an include list of identifiers (SkipLink jumps and
// the end of the walk).
constexpr std::string_view kPolygonCriteria =
    " KEY\nFUZZ\n TITL\nPolygons\n DATA\n%s Fuzz\n TYPE\nINCL\n+POLY\n54.0, -2.0\n61.0, -2.0\n61.0, 6.0\n"
    "54.0, 6.0\n99 0\n-20 170\n-20 -170\n-10 -170\n-10 170\n99 0\n99 0\n+YEAR\n1900 2100\n+PARA\n111111111000\n"
    " END\n";
constexpr std::string_view kListCriteria =
    " KEY\nFUZZ\n TITL\nListed\n DATA\n%s Fuzz\n+KELD\nAB01\nCD010002\nEF01\n99999999\n END\n";

CriteriaSet Criteria(std::string_view form, const RunContext& run) {
    std::string text(form);
    text.replace(text.find("%s"), 2, run.DataBase);
    CriteriaFile file = ParseCriteria(text, run);
    if (file.error) fuzz::Fail("the fixed criteria do not read", file.error->message);
    return file.criteria;
}

void Walk(InventoryFile& inventory, const CriteriaSet& criteria, const RunContext& run) {
    const InventoryHeader header = inventory.read_header();
    const Family family = run.family();
    const PreFilterChain pre_filters(criteria, family, "    ");
    SurveyMatcher matcher(criteria, family, false, inventory);
    BlockWalk walk(inventory, header, nullptr);
    std::int32_t location = 0;
    BlockHead head;
    HeaderText text;
    SurveyMatch match;
    std::int64_t steps = 0;
    while (walk.next(location, head, text)) {
        fuzz::Check(++steps <= 4 * inventory.record_count() + 8, "the chain walk does not end");
        const ComponentCodes codes = RemappedCodes(head, criteria.kind(), run.RunDate);
        const SurveyVerdict verdict = pre_filters.apply(inventory, location, head, text, codes);
        if (verdict == SurveyVerdict::EndWalk) break;
        if (verdict == SurveyVerdict::SkipSource || verdict == SurveyVerdict::SkipProject) walk.skip_ahead();
        if (verdict != SurveyVerdict::Pass) continue;
        matcher.match(location, head, codes, 1, match);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Low bit: "aro" or "trk"; next bit: polygon or list criteria.
    const auto [choice, bytes] = fuzz::Select(fuzz::AsText(data, size), 4);
    const RunContext run = fuzz::SearchRun((choice & 1) ? "trk001" : "aro001");
    const CriteriaSet criteria = Criteria((choice & 2) ? kListCriteria : kPolygonCriteria, run);
    InventoryFile inventory;
    inventory.open_bytes(std::string(kFileName), std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                         inventory_layout::kRecordLength);
    try {
        Walk(inventory, criteria, run);
    } catch (const SearchError& error) {
        fuzz::Check(error.message.find(kFileName) != std::string::npos, "an inventory error that names no file",
                    error.message);
    }
    return 0;
}
