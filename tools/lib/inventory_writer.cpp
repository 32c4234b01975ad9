/*
 * Lays out and encodes inventory files from parsed surveys. PlanInventory sorts the surveys into a
 * chain by KELD key, picks the order of the blocks in the file and gives each block its location,
 * next link and skip link; the streaming writer uses it too. The Encode functions fill records for
 * a block head, each track point and the end-of-track mark, using this document's input
 * structures. WriteInventoryFiles ties it together: it checks the database code, then writes the
 * header and blocks to the .inv file and the project names to the .cod file.
 */
#include "tools/lib/inventory_writer.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <numeric>
#include <random>

#include "magscan/format/fixed_format.h"
#include "magscan/inventory/codes_file.h"
#include "tools/lib/inventory_text.h"
#include "tools/lib/track_geometry.h"

namespace builder {
namespace {


// Keys are compared in the 8-character form fixed::A gives, which is also what the project
// comparison in PlanInventory cuts to 4 characters.
std::string keld_key(const std::string& keld) { return fixed::A(keld, 8); }

// The result holds survey indices sorted by key. The sort is stable, so equal keys keep input
// order. For example, kelds {"B","A","B"} give {1, 0, 2}.
std::vector<std::size_t> chain_order(const std::vector<std::string>& kelds) {
    std::vector<std::size_t> chain(kelds.size());
    std::iota(chain.begin(), chain.end(), 0);
    // std::string compares bytes as unsigned characters, the order the search relies on.
    std::stable_sort(chain.begin(), chain.end(),
                     [&](std::size_t a, std::size_t b) { return keld_key(kelds[a]) < keld_key(kelds[b]); });
    return chain;
}

// Every order is a permutation of the chain. Input sorts the indices back to 0..n-1, and Reversed
// is the chain read backwards.
std::vector<std::size_t> file_order(const std::vector<std::size_t>& chain, const BuildOptions& options) {
    std::vector<std::size_t> order = chain;
    switch (options.order) {
        case FileOrder::Chain: break;
        case FileOrder::Input: std::sort(order.begin(), order.end()); break;
        case FileOrder::Reversed: std::reverse(order.begin(), order.end()); break;
        case FileOrder::Shuffled: {
            // Own Fisher-Yates over mt19937, whose output the standard fixes, so a seed gives the
            // same file everywhere.
            std::mt19937 generator(options.seed);
            // For each i from n down to 2, position i-1 is swapped with a position drawn from
            // 0..i-1.
            for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[generator() % i]);
            break;
        }
    }
    return order;
}

BlockHead HeadOf(const SurveyInput& s, const TrackExtent& track, const BlockPlan& plan) {
    BlockHead head;
    // The first two numbers are not read by the search: the block's own location and its size.
    const auto records = static_cast<std::int32_t>(BlockRecords(track.point_count()));
    // The fifth number is always written as 0.
    head.numbers = {plan.location, records, plan.next, plan.skip, 0, s.date_added};
    head.keld = s.keld;
    head.survey_id = s.survey_id;
    head.availability = s.availability;
    head.volume = s.volume;
    return head;
}

// Slot 0 takes the survey's own records and miles. Slots 1 to 5 take consecutive PAIRS values, so
// slot 1 uses trk_pairs[0] and [1], and slot 5 uses [8] and [9].
BlockBody BodyOf(const SurveyInput& s, const TrackExtent& track) {
    BlockBody body;
    body.digital_records[0] = s.digital_records;
    body.miles[0] = s.track_miles;
    for (int slot = 1; slot < 6; ++slot) {
        body.digital_records[slot] = s.trk_pairs[2 * (slot - 1)];
        body.miles[slot] = s.trk_pairs[2 * (slot - 1) + 1];
    }
    body.trk_flags = s.trk_flags;
    body.volume = s.volume;
    body.data_file = s.data_file;
    const Corners corners = track.corners();
    body.corner1_lat = corners.lat1;
    body.corner2_lat = corners.lat2;
    body.corner1_lon = corners.lon1;
    body.corner2_lon = corners.lon2;
    body.first_year = s.first_year;
    body.last_year = s.last_year;
    return body;
}

// The capacity is checked here as well, because the streaming path builds its TrackExtent without
// passing through the text reader.
SquareList SquaresOf(const SurveyInput& s, const TrackExtent& track, Family family) {
    const std::vector<std::int16_t>& codes = track.squares();
    if (codes.size() > static_cast<std::size_t>(SquareCapacity(family)))
        throw InputError("survey " + s.keld + " covers more 10-degree squares than its block holds");
    SquareList squares;
    squares.count = static_cast<std::int16_t>(codes.size());
    std::copy(codes.begin(), codes.end(), squares.codes.begin());
    return squares;
}

// Every header slot is assigned, and slots past the given lines become empty strings.
HeaderText TextOf(const SurveyInput& s) {
    HeaderText text;
    for (std::size_t line = 0; line < text.size(); ++line)
        text[line] = line < s.header_lines.size() ? s.header_lines[line] : std::string();
    return text;
}

TrackPoint PointOf(std::int32_t number, const PointInput& input) {
    TrackPoint point;
    point.number = number;
    point.code = input.code;
    point.stretch = input.stretch;
    point.lat = input.lat;
    point.lon = input.lon;
    point.record = input.record;
    return point;
}

}  // namespace

// A block takes its smallest size plus one record per point. For example, 3 points take
// kSmallestBlockRecords + 3.
std::int64_t BlockRecords(std::size_t point_count) {
    return inventory_layout::kSmallestBlockRecords + static_cast<std::int64_t>(point_count);
}

// The plan is built in two passes. Locations are assigned back to back in file order. The links
// are then set by walking the chain backwards, so each block learns the location of its successor.
InventoryPlan PlanInventory(const std::vector<std::string>& kelds, const std::vector<std::size_t>& point_counts,
                            const BuildOptions& options) {
    InventoryPlan plan;
    plan.chain = chain_order(kelds);
    plan.file_order = file_order(plan.chain, options);
    plan.blocks.resize(kelds.size());

    // Record 1 holds the header, so the first block starts at record 2.
    std::int64_t location = 2;
    for (std::size_t index : plan.file_order) {
        if (location > std::numeric_limits<std::int32_t>::max())
            throw InputError("the inventory needs more records than a location can address");
        plan.blocks[index].location = static_cast<std::int32_t>(location);
        location += BlockRecords(point_counts[index]);
    }
    // loceof, the first record past the last block, must also fit in 32 bits, so the total is
    // checked once more after the loop.
    if (location > std::numeric_limits<std::int32_t>::max())
        throw InputError("the inventory needs more records than a location can address");
    const auto loceof = static_cast<std::int32_t>(location);

    std::int32_t next = loceof, skip = loceof;
    // Walking backwards, `next` becomes the successor's location and `skip` becomes the first
    // block of the next project. For a chain A1, A2, B1, B1 gets loceof for both links, A2 gets
    // next=B1 and skip=B1, and A1 gets next=A2 and skip=B1.
    for (std::size_t k = plan.chain.size(); k-- > 0;) {
        BlockPlan& block = plan.blocks[plan.chain[k]];
        block.next = next;
        block.skip = skip;
        // The SkipLink of the block before this one: this block when its project differs.
        if (k > 0 && keld_key(kelds[plan.chain[k - 1]]).compare(0, 4, keld_key(kelds[plan.chain[k]]), 0, 4) != 0)
            skip = block.location;
        next = block.location;
    }

    plan.header.loceof = loceof;
    // After the loop, `next` holds the first chain block, or loceof when there are no surveys.
    plan.header.loc1st = options.sorted ? next : 0;
    plan.header.unnamed = static_cast<std::int32_t>(kelds.size());
    plan.header.version = options.version;
    plan.header.DateSorted = options.date_sorted;
    return plan;
}

std::vector<std::uint8_t> EncodeBlockHead(const SurveyInput& survey, const TrackExtent& track, const BlockPlan& plan,
                                          Family family) {
    // One zeroed buffer of kFirstTrackRecord records is shared by all four encoders, which each
    // fill their own part.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(inventory_layout::kFirstTrackRecord) * kRecordLength, 0);
    ::EncodeBlockHead(HeadOf(survey, track, plan), head.data());
    EncodeBlockBody(BodyOf(survey, track), family, head.data());
    EncodeSquares(SquaresOf(survey, track, family), family, head.data());
    EncodeHeaderText(TextOf(survey), head.data());
    return head;
}

TrackPointRecord EncodeTrackPoint(std::int32_t number, const PointInput& point) {
    // The record starts zeroed before the global encoder fills it.
    TrackPointRecord record{};
    ::EncodeTrackPoint(PointOf(number, point), record.data());
    return record;
}

TrackPointRecord EncodeTrackEnd(std::int32_t number) {
    PointInput end;
    // Only the code is set, so every other field keeps PointInput's defaults.
    end.code = {'9', '9', '9', '9', '9', '9'};
    return EncodeTrackPoint(number, end);
}

// This gives the same layout the streaming writer produces: head records, points numbered from 1,
// then the end mark as point count+1.
std::vector<std::uint8_t> EncodeBlock(const SurveyInput& survey, const BlockPlan& plan, Family family) {
    TrackExtent track;
    for (const auto& point : survey.points) track.Add(point);
    std::vector<std::uint8_t> block = EncodeBlockHead(survey, track, plan, family);
    block.reserve(static_cast<std::size_t>(BlockRecords(survey.points.size())) * kRecordLength);
    std::int32_t number = 1;
    for (const auto& point : survey.points) {
        const TrackPointRecord record = EncodeTrackPoint(number++, point);
        block.insert(block.end(), record.begin(), record.end());
    }
    const TrackPointRecord end = EncodeTrackEnd(number);
    block.insert(block.end(), end.begin(), end.end());
    return block;
}

// Writing blocks one after another in file order is valid because PlanInventory gave them
// consecutive locations in that same order.
InventoryPlan WriteInventory(const InventoryInput& input, const BuildOptions& options, std::ostream& out) {
    std::vector<std::string> kelds;
    std::vector<std::size_t> point_counts;
    for (const auto& survey : input.surveys) {
        kelds.push_back(survey.keld);
        point_counts.push_back(survey.points.size());
    }
    InventoryPlan plan = PlanInventory(kelds, point_counts, options);
    const auto header = EncodeHeader(plan.header);
    out.write(reinterpret_cast<const char*>(header.data()), header.size());
    for (std::size_t index : plan.file_order) {
        const auto block = EncodeBlock(input.surveys[index], plan.blocks[index], options.family);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    }
    return plan;
}

void WriteCodes(const InventoryInput& input, std::ostream& out) {
    for (const auto& project : input.projects) out << CodesLine(project.code, project.name) << '\n';
    // The unlisted-project line is always written, and always last.
    out << CodesLine(kUnlistedProjectCode, input.unlisted_name) << '\n';
}

Family FamilyOf(const std::string& database) {
    if (database.size() > 6) throw InputError("data base code '" + database + "' is longer than 6 characters");
    const Family family = ::FamilyOf(database);
    // Only the aro and trk families are accepted; any other result from ::FamilyOf is rejected.
    if (family == Family::Aro || family == Family::Trk) return family;
    throw InputError("data base code '" + database + "' begins with neither \"aro\" nor \"trk\"");
}

// A slash is added only when the folder is not empty and lacks one, so "out" with "trk1" gives
// "out/" followed by fixed::A("trk1", 6).
std::string InventoryFileBase(const std::string& folder, const std::string& database) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    return base + fixed::A(database, 6);  // the search names its files with the code's six characters
}

BuiltFiles WriteInventoryFiles(const InventoryInput& input, const std::string& folder, const std::string& database,
                               BuildOptions options) {
    // `options` is taken by value, so the family set from the database code replaces whatever the
    // caller passed.
    options.family = FamilyOf(database);
    const std::string base = InventoryFileBase(folder, database);

    BuiltFiles files;
    files.inventory = base + ".inv";
    files.codes = base + ".cod";
    std::ofstream inventory(files.inventory, std::ios::binary | std::ios::trunc);
    if (!inventory) throw InputError("cannot create " + files.inventory);
    files.plan = WriteInventory(input, options, inventory);
    // Closing before the check catches write failures that surface only when the buffer is
    // flushed.
    inventory.close();
    if (!inventory) throw InputError("cannot write " + files.inventory);

    std::ofstream codes(files.codes, std::ios::binary | std::ios::trunc);
    if (!codes) throw InputError("cannot create " + files.codes);
    WriteCodes(input, codes);
    codes.close();
    if (!codes) throw InputError("cannot write " + files.codes);
    return files;
}

InventoryInput ReadInventoryFile(const std::string& path, Family family) {
    // Binary mode keeps any '\r', which the text reader strips from each line.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot open " + path);
    return ReadInventoryText(in, path, family);
}

}  // namespace builder
