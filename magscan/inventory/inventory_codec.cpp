/*
 * Converts the inventory's fixed-length records between bytes and the record structs, at the
 * offsets of inventory_layout. Numbers are little-endian 16- or 32-bit integers, read with i2/i4
 * and written with put_i2/put_i4. Texts are fixed-width fields, read as their raw bytes and
 * written blank-padded or cut to length. Each encoder writes the fields its decoder reads at the
 * same offsets. Most block functions address records from record L, but DecodeBlockBody is handed
 * record L+1 and reaches the later records by their distance from it.
 */
#include "magscan/inventory/inventory_codec.h"

#include <algorithm>
#include <string>

#include "magscan/format/fixed_format.h"
#include "magscan/inventory/little_endian.h"

namespace {

using namespace inventory_layout;
using little_endian::i2;
using little_endian::i4;
using little_endian::put_i2;
using little_endian::put_i4;

// Record n of a block starts n * kRecordLength bytes after record L, so record 0 is the block's
// first record.
const std::uint8_t* Record(const std::uint8_t* block, int record) { return block + record * kRecordLength; }
std::uint8_t* Record(std::uint8_t* block, int record) { return block + record * kRecordLength; }

// Exactly `length` bytes are taken, blanks and any zero bytes included; nothing is trimmed.
std::string Text(const std::uint8_t* p, int length) { return std::string(reinterpret_cast<const char*>(p), length); }

// A text field blank-padded (or cut) to its length.
void PutText(std::uint8_t* p, const std::string& text, int length) {
    // The field is exactly `length` characters long, so the copy fills the field and stops at its
    // end.
    const std::string field = fixed::A(text, length);
    std::copy(field.begin(), field.end(), p);
}

// trk and aro keep their square lists in different records and with different capacities; every
// family other than trk takes the aro layout.
int SquaresRecord(Family family) { return family == Family::Trk ? kTrkSquaresRecord : kAroSquaresRecord; }
int SquareCapacity(Family family) { return family == Family::Trk ? kTrkSquareCapacity : kAroSquareCapacity; }

}  // namespace

InventoryHeader DecodeHeader(const std::uint8_t* record) {
    InventoryHeader header;
    header.loceof = i4(record + kLoceofByte);
    header.loc1st = i4(record + kLoc1stByte);
    header.unnamed = i4(record + kUnnamedByte);
    header.version = i4(record + kVersionByte);
    header.DateSorted = i4(record + kDateSortedByte);
    return header;
}

std::array<std::uint8_t, kRecordLength> EncodeHeader(const InventoryHeader& header) {
    // The array is zeroed first, so any bytes between the fields are 0 in the written record.
    std::array<std::uint8_t, kRecordLength> record{};
    put_i4(record.data() + kLoceofByte, header.loceof);
    put_i4(record.data() + kLoc1stByte, header.loc1st);
    put_i4(record.data() + kUnnamedByte, header.unnamed);
    put_i4(record.data() + kVersionByte, header.version);
    put_i4(record.data() + kDateSortedByte, header.DateSorted);
    return record;
}

BlockHead DecodeBlockHead(const std::uint8_t* block) {
    BlockHead head;
    // The first kHeadNumbers 32-bit numbers lie back to back from the block's first byte, 4 bytes
    // apart.
    for (int i = 0; i < kHeadNumbers; ++i) head.numbers[i] = i4(block + 4 * i);
    const std::uint8_t* ident = Record(block, kIdentRecord);
    head.keld = Text(ident + kKeldByte, kKeldLength);
    head.survey_id = Text(ident + kSurveyIdByte, kSurveyIdLength);
    const std::uint8_t* codes = Record(block, kCodesRecord);
    head.availability = Text(codes + kAvailabilityByte, kAvailabilityLength);
    head.volume = Text(codes + kVolumeByte, kVolumeLength);
    return head;
}

void EncodeBlockHead(const BlockHead& head, std::uint8_t* block) {
    for (int i = 0; i < kHeadNumbers; ++i) put_i4(block + 4 * i, head.numbers[i]);
    std::uint8_t* ident = Record(block, kIdentRecord);
    PutText(ident + kKeldByte, head.keld, kKeldLength);
    PutText(ident + kSurveyIdByte, head.survey_id, kSurveyIdLength);
    std::uint8_t* codes = Record(block, kCodesRecord);
    PutText(codes + kAvailabilityByte, head.availability, kAvailabilityLength);
    PutText(codes + kVolumeByte, head.volume, kVolumeLength);
}

void DecodeYears(const std::uint8_t* corners_record, std::int16_t& first_year, std::int16_t& last_year) {
    first_year = i2(corners_record + kFirstYearByte);
    last_year = i2(corners_record + kLastYearByte);
}

BlockBody DecodeBlockBody(const std::uint8_t* ident_record) {
    BlockBody body;
    body.digital_records[0] = i4(ident_record + kDigitalRecordsByte);
    body.miles[0] = i4(ident_record + kTrackMilesByte);
    // Because the pointer is record L+1, the codes and corners records are found by how many
    // records they lie after the ident record.
    const std::uint8_t* codes = ident_record + (kCodesRecord - kIdentRecord) * kRecordLength;
    body.volume = Text(codes + kVolumeByte, kVolumeLength);
    body.data_file = Text(codes + kDataFileByte, kDataFileLength);
    const std::uint8_t* corners = ident_record + (kCornersRecord - kIdentRecord) * kRecordLength;
    body.corner1_lat = i2(corners + kCorner1LatByte);
    body.corner2_lat = i2(corners + kCorner2LatByte);
    body.corner1_lon = i2(corners + kCorner1LonByte);
    body.corner2_lon = i2(corners + kCorner2LonByte);
    // The years are read from the same corners record through DecodeYears, so the full body and
    // read_years agree.
    DecodeYears(corners, body.first_year, body.last_year);
    return body;
}

void DecodeTrkPairs(const std::uint8_t* trk_pairs_record, BlockBody& body) {
    // Slots 2 to 6 (indices 1 to 5) lie in pairs of 8 bytes, the records first and then the miles.
    // Example: index 3 reads its records from byte 16 and its miles from byte 20.
    for (int slot = 1; slot < 6; ++slot) {
        body.digital_records[slot] = i4(trk_pairs_record + 8 * (slot - 1));
        body.miles[slot] = i4(trk_pairs_record + 8 * (slot - 1) + 4);
    }
    body.trk_flags = Text(trk_pairs_record + kTrkFlagsByte, kTrkFlagsLength);
}

void EncodeBlockBody(const BlockBody& body, Family family, std::uint8_t* block) {
    std::uint8_t* ident = Record(block, kIdentRecord);
    put_i4(ident + kDigitalRecordsByte, body.digital_records[0]);
    put_i4(ident + kTrackMilesByte, body.miles[0]);
    std::uint8_t* codes = Record(block, kCodesRecord);
    PutText(codes + kVolumeByte, body.volume, kVolumeLength);
    PutText(codes + kDataFileByte, body.data_file, kDataFileLength);
    std::uint8_t* corners = Record(block, kCornersRecord);
    put_i2(corners + kCorner1LatByte, body.corner1_lat);
    put_i2(corners + kCorner2LatByte, body.corner2_lat);
    put_i2(corners + kCorner1LonByte, body.corner1_lon);
    put_i2(corners + kCorner2LonByte, body.corner2_lon);
    put_i2(corners + kFirstYearByte, body.first_year);
    put_i2(corners + kLastYearByte, body.last_year);
    // Only trk blocks have a pairs record; for other families that record stays as the zeroed
    // block left it.
    if (family != Family::Trk) return;
    std::uint8_t* pairs = Record(block, kTrkPairsRecord);
    for (int slot = 1; slot < 6; ++slot) {
        put_i4(pairs + 8 * (slot - 1), body.digital_records[slot]);
        put_i4(pairs + 8 * (slot - 1) + 4, body.miles[slot]);
    }
    PutText(pairs + kTrkFlagsByte, body.trk_flags, kTrkFlagsLength);
}

SquareList DecodeSquares(const std::uint8_t* squares_record, Family family) {
    SquareList squares;
    squares.capacity = SquareCapacity(family);
    // The count is taken as stored, and all capacity codes are read whatever the count says.
    squares.count = i2(squares_record);
    // The codes follow the 2-byte count, 2 bytes each.
    for (int i = 0; i < squares.capacity; ++i) squares.codes[i] = i2(squares_record + 2 + 2 * i);
    return squares;
}

void EncodeSquares(const SquareList& squares, Family family, std::uint8_t* block) {
    std::uint8_t* p = Record(block, SquaresRecord(family));
    put_i2(p, squares.count);
    // Every capacity slot is written, so the codes of squares.codes past the count are written
    // too.
    for (int i = 0; i < SquareCapacity(family); ++i) put_i2(p + 2 + 2 * i, squares.codes[i]);
}

void DecodeHeaderText(const std::uint8_t* first_text_record, HeaderText& text) {
    const std::uint8_t* p = first_text_record;
    for (auto& line : text) {
        // Each line is kHeaderLineLength raw bytes, the lines back to back, as many lines as
        // `text` holds.
        line.assign(reinterpret_cast<const char*>(p), kHeaderLineLength);
        p += kHeaderLineLength;
    }
}

void EncodeHeaderText(const HeaderText& text, std::uint8_t* block) {
    std::uint8_t* p = Record(block, kHeaderTextRecord);
    for (const std::string& line : text) {
        // A line longer than kHeaderLineLength is cut and a shorter one is blank-padded, so the
        // next line always starts on its boundary.
        PutText(p, line, kHeaderLineLength);
        p += kHeaderLineLength;
    }
}

TrackPoint DecodeTrackPoint(const std::uint8_t* record) {
    TrackPoint point;
    point.number = i4(record + kPointNumberByte);
    std::copy(record + kPointCodeByte, record + kPointCodeByte + kPointCodeLength, point.code.begin());
    point.stretch = i2(record + kStretchByte);
    // Latitude and longitude stay the stored 32-bit integers here; no scaling is applied.
    point.lat = i4(record + kLatitudeByte);
    point.lon = i4(record + kLongitudeByte);
    point.record = i4(record + kRecordNumberByte);
    return point;
}

void EncodeTrackPoint(const TrackPoint& point, std::uint8_t* record) {
    put_i4(record + kPointNumberByte, point.number);
    std::copy(point.code.begin(), point.code.end(), record + kPointCodeByte);
    put_i2(record + kStretchByte, point.stretch);
    put_i4(record + kLatitudeByte, point.lat);
    put_i4(record + kLongitudeByte, point.lon);
    put_i4(record + kRecordNumberByte, point.record);
}
