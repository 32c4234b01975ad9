#pragma once
// The inventory's records to and from bytes, by the layout of inventory_layout.h. Decoders read
// from the first byte of the record (or block) they name; encoders write the same fields back, so
// that the builder writes exactly what the search reads.
#include <array>
#include <cstdint>

#include "magscan/format/family.h"
#include "magscan/inventory/inventory_layout.h"
#include "magscan/inventory/inventory_records.h"

// Record 1.
InventoryHeader DecodeHeader(const std::uint8_t* record);
std::array<std::uint8_t, inventory_layout::kRecordLength> EncodeHeader(const InventoryHeader& header);

// `block` points at the first byte of record L; encoders write into a zeroed block of records.
BlockHead DecodeBlockHead(const std::uint8_t* block);
void EncodeBlockHead(const BlockHead& head, std::uint8_t* block);
// The years from record L+3.
void DecodeYears(const std::uint8_t* corners_record, std::int16_t& first_year, std::int16_t& last_year);
// The body from record L+1, and for "trk" blocks the pairs and flags from record L+4.
BlockBody DecodeBlockBody(const std::uint8_t* ident_record);
void DecodeTrkPairs(const std::uint8_t* trk_pairs_record, BlockBody& body);
void EncodeBlockBody(const BlockBody& body, Family family, std::uint8_t* block);
// The square list of the family's square record.
SquareList DecodeSquares(const std::uint8_t* squares_record, Family family);
void EncodeSquares(const SquareList& squares, Family family, std::uint8_t* block);
void DecodeHeaderText(const std::uint8_t* first_text_record, HeaderText& text);
void EncodeHeaderText(const HeaderText& text, std::uint8_t* block);
// One point record.
TrackPoint DecodeTrackPoint(const std::uint8_t* record);
void EncodeTrackPoint(const TrackPoint& point, std::uint8_t* record);
