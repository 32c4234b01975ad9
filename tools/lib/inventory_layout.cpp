/*
 * Builds the binary inventory and its codes file. PlanInventory orders the surveys into the chain
 * by their blank-padded 8-character keld, picks the physical order in which blocks are written,
 * gives each block its starting record location in that order, and then walks the chain backwards
 * to set each block's next and skip links and the header's first location. WriteInventory writes
 * the header record, then each block in file order: zero-filled head records, one record per track
 * point, and a final end record. WriteInventoryFiles sets the family from the data base code and
 * writes the .inv file, then the .cod file from WriteCodes.
 */
#include "tools/lib/inventory_layout.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <numeric>
#include <random>

#include "magscan/frame/fixed_format.h"
#include "magscan/inventory/inventory_file.h"
#include "magscan/inventory/little_endian.h"
#include "tools/lib/inventory_text.h"
#include "tools/lib/track_geometry.h"

namespace builder {
namespace {

using little_endian::put_i2;
using little_endian::put_i4;

// Padding to 8 makes a short keld compare as though blank-filled; a blank sorts before any digit
// or letter, so "ab" comes before "ab1".
std::string keld_key(const std::string& keld) { return fixed::A(keld, 8); }

// The sort is stable, so surveys with equal keys stay in input order.
std::vector<std::size_t> chain_order(const std::vector<std::string>& kelds) {
    std::vector<std::size_t> chain(kelds.size());
    std::iota(chain.begin(), chain.end(), 0);
    // std::string compares bytes as unsigned characters, the order the search relies on.
    std::stable_sort(chain.begin(), chain.end(),
                     [&](std::size_t a, std::size_t b) { return keld_key(kelds[a]) < keld_key(kelds[b]); });
    return chain;
}

// Only the physical placement changes; the links PlanInventory sets still follow the chain order,
// whichever order is chosen.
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
            for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[generator() % i]);
            break;
        }
    }
    return order;
}

void put_text(std::uint8_t* p, const std::string& text, std::size_t width) {
    const std::string field = fixed::A(text, static_cast<int>(width));
    std::copy(field.begin(), field.end(), p);
}

// Record numbers count from 0 within the block.
std::uint8_t* record_at(std::vector<std::uint8_t>& block, std::int64_t record) {
    return block.data() + record * kRecordLength;
}

void encode_head(const SurveyInput& s, const TrackExtent& track, const BlockPlan& plan,
                 std::vector<std::uint8_t>& block) {
    std::uint8_t* head = record_at(block, 0);
    put_i4(head, plan.location);  // the first two and the fifth number are not read by the search
    // The second number is the block's record count, head records and end record included.
    put_i4(head + 4, static_cast<std::int32_t>(BlockRecords(track.point_count())));
    put_i4(head + 8, plan.next);
    put_i4(head + 12, plan.skip);
    put_i4(head + 20, s.date_added);

    std::uint8_t* second = record_at(block, 1);
    put_text(second, s.keld, 8);
    put_text(second + 8, s.survey_id, 8);
    put_i4(second + 16, s.digital_records);
    put_i4(second + 20, s.track_miles);

    std::uint8_t* third = record_at(block, 2);
    put_text(third, s.availability, 12);
    put_text(third + 12, s.volume, 4);
    put_text(third + 16, s.data_file, 8);

    const Corners corners = track.corners();
    std::uint8_t* fourth = record_at(block, 3);
    put_i2(fourth, corners.lat1);
    put_i2(fourth + 2, corners.lat2);
    put_i2(fourth + 4, corners.lon1);
    put_i2(fourth + 6, corners.lon2);
    put_i2(fourth + 8, s.first_year);
    put_i2(fourth + 10, s.last_year);
}

void encode_trk_pairs(const SurveyInput& s, std::vector<std::uint8_t>& block) {
    std::uint8_t* p = record_at(block, 4);
    for (std::size_t i = 0; i < s.trk_pairs.size(); ++i) put_i4(p + 4 * i, s.trk_pairs[i]);
    put_text(p + 48, s.trk_flags, 20);  // after the two numbers the search ignores
}

// The square count comes first, then the codes; trk blocks start them at record 8, past the trk
// pair records that begin at record 4, while aro blocks start at record 5.
void encode_squares(const SurveyInput& s, const TrackExtent& track, Family family, std::vector<std::uint8_t>& block) {
    const std::vector<std::int16_t>& codes = track.squares();
    if (codes.size() > static_cast<std::size_t>(SquareCapacity(family)))
        throw InputError("survey " + s.keld + " covers more 10-degree squares than its block holds");
    std::uint8_t* p = record_at(block, family == Family::Trk ? 8 : 5);
    put_i2(p, static_cast<std::int16_t>(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i) put_i2(p + 2 + 2 * i, codes[i]);
}

void encode_header_text(const SurveyInput& s, std::vector<std::uint8_t>& block) {
    // The header text starts at record 11; missing lines are written as blanks, and lines beyond
    // kHeaderLineCount are not written.
    std::uint8_t* p = record_at(block, 11);
    for (std::size_t line = 0; line < kHeaderLineCount; ++line) {
        put_text(p, line < s.header_lines.size() ? s.header_lines[line] : std::string(), kHeaderLineLength);
        p += kHeaderLineLength;
    }
}

}  // namespace

std::int64_t BlockRecords(std::size_t point_count) {
    return kSmallestBlockRecords + static_cast<std::int64_t>(point_count);
}

InventoryPlan PlanInventory(const std::vector<std::string>& kelds, const std::vector<std::size_t>& point_counts,
                            const BuildOptions& options) {
    InventoryPlan plan;
    plan.chain = chain_order(kelds);
    plan.file_order = file_order(plan.chain, options);
    plan.blocks.resize(kelds.size());

    // Locations start at 2, the record after the header, and follow the file order, so blocks lie
    // end to end as they are written. For point counts 3 and 5 in file order [1, 0], block 1 sits
    // at 2 and block 0 at 2 + BlockRecords(5).
    std::int64_t location = 2;
    for (std::size_t index : plan.file_order) {
        if (location > std::numeric_limits<std::int32_t>::max())
            throw InputError("the inventory needs more records than a location can address");
        plan.blocks[index].location = static_cast<std::int32_t>(location);
        location += BlockRecords(point_counts[index]);
    }
    // loceof, one past the last block record, must also fit in 32 bits, since it ends the chain.
    if (location > std::numeric_limits<std::int32_t>::max())
        throw InputError("the inventory needs more records than a location can address");
    const auto loceof = static_cast<std::int32_t>(location);

    // For chain projects A, A, B: B gets next and skip loceof; the second A gets next and skip at
    // B; the first A gets next at the second A and skip at B. So skip leads to the first block of
    // the next project.
    std::int32_t next = loceof, skip = loceof;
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
    // After the loop, next holds the location of the first block in the chain, or loceof when
    // there are no surveys.
    plan.header.loc1st = options.sorted ? next : 0;
    // The unnamed field holds the number of surveys.
    plan.header.unnamed = static_cast<std::int32_t>(kelds.size());
    plan.header.version = options.version;
    plan.header.DateSorted = options.date_sorted;
    return plan;
}

// Five little-endian 32-bit numbers at offsets 0 to 16; the rest of the record stays zero.
std::array<std::uint8_t, kRecordLength> EncodeHeader(const InventoryHeader& header) {
    std::array<std::uint8_t, kRecordLength> record{};
    put_i4(record.data(), header.loceof);
    put_i4(record.data() + 4, header.loc1st);
    put_i4(record.data() + 8, header.unnamed);
    put_i4(record.data() + 12, header.version);
    put_i4(record.data() + 16, header.DateSorted);
    return record;
}

std::vector<std::uint8_t> EncodeBlockHead(const SurveyInput& survey, const TrackExtent& track, const BlockPlan& plan,
                                          Family family) {
    // The head records start zero-filled, so any byte left unwritten by the encoders below is 0.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(kFirstTrackRecord) * kRecordLength, 0);
    encode_head(survey, track, plan, head);
    if (family == Family::Trk) encode_trk_pairs(survey, head);
    encode_squares(survey, track, family, head);
    encode_header_text(survey, head);
    return head;
}

// Layout: number at offset 0, the code from 4, stretch at 10, latitude at 12, longitude at 16,
// record at 20.
TrackPointRecord EncodeTrackPoint(std::int32_t number, const PointInput& point) {
    TrackPointRecord record{};
    std::uint8_t* p = record.data();
    put_i4(p, number);
    std::copy(point.code.begin(), point.code.end(), p + 4);
    put_i2(p + 10, point.stretch);
    put_i4(p + 12, point.lat);
    put_i4(p + 16, point.lon);
    put_i4(p + 20, point.record);
    return record;
}

// The end record has a code of six '9's, all other fields zero, and the number one past the last
// point.
TrackPointRecord EncodeTrackEnd(std::int32_t number) {
    PointInput end;
    end.code = {'9', '9', '9', '9', '9', '9'};
    return EncodeTrackPoint(number, end);
}

std::vector<std::uint8_t> EncodeBlock(const SurveyInput& survey, const BlockPlan& plan, Family family) {
    TrackExtent track;
    // The extent is built from every point before the head is encoded, because the head needs the
    // corners and the squares.
    for (const auto& point : survey.points) track.Add(point);
    std::vector<std::uint8_t> block = EncodeBlockHead(survey, track, plan, family);
    block.reserve(static_cast<std::size_t>(BlockRecords(survey.points.size())) * kRecordLength);
    // Points are numbered from 1 in input order.
    std::int32_t number = 1;
    for (const auto& point : survey.points) {
        const TrackPointRecord record = EncodeTrackPoint(number++, point);
        block.insert(block.end(), record.begin(), record.end());
    }
    const TrackPointRecord end = EncodeTrackEnd(number);
    block.insert(block.end(), end.begin(), end.end());
    return block;
}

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
        // The block layout follows options.family, so callers must set it; WriteInventoryFiles
        // does this.
        const auto block = EncodeBlock(input.surveys[index], plan.blocks[index], options.family);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    }
    return plan;
}

void WriteCodes(const InventoryInput& input, std::ostream& out) {
    // Each line holds a 4-character code, a blank and a 15-character name; the ZZZZ line for the
    // unlisted name always comes last.
    for (const auto& project : input.projects) out << fixed::A(project.code, 4) << ' ' << fixed::A(project.name, 15) << '\n';
    out << "ZZZZ " << fixed::A(input.unlisted_name, 15) << '\n';
}

Family FamilyOf(const std::string& database) {
    // The prefix test is case-sensitive, so "ARO1" is rejected.
    if (database.size() > 6) throw InputError("data base code '" + database + "' is longer than 6 characters");
    if (database.rfind("aro", 0) == 0) return Family::Aro;
    if (database.rfind("trk", 0) == 0) return Family::Trk;
    throw InputError("data base code '" + database + "' begins with neither \"aro\" nor \"trk\"");
}

std::string InventoryFileBase(const std::string& folder, const std::string& database) {
    std::string base = folder;
    // An empty folder leaves the bare base name, relative to the working directory.
    if (!base.empty() && base.back() != '/') base += '/';
    return base + fixed::A(database, 6);  // the search names its files with the code's six characters
}

BuiltFiles WriteInventoryFiles(const InventoryInput& input, const std::string& folder, const std::string& database,
                               BuildOptions options) {
    // Any family already set in the options is replaced by the one given by the data base code.
    options.family = FamilyOf(database);
    const std::string base = InventoryFileBase(folder, database);

    BuiltFiles files;
    files.inventory = base + ".inv";
    files.codes = base + ".cod";
    // Existing files are truncated; the inventory is written first, so if the codes file fails, a
    // new inventory is already on disk.
    std::ofstream inventory(files.inventory, std::ios::binary | std::ios::trunc);
    if (!inventory) throw InputError("cannot create " + files.inventory);
    files.plan = WriteInventory(input, options, inventory);
    // Closing flushes the stream, so a write failure can first show up in the check after close.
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
    // The file is opened in binary mode and handed to ReadInventoryText, which parses it according
    // to the given family.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot open " + path);
    return ReadInventoryText(in, path, family);
}

}  // namespace builder
