// Placeholder until the inventory reader lands: fails every read.
#include "magscan/frame/mess_box.h"
#include "magscan/inventory/inventory_file.h"
// Keeps the path and record length before trying to open, so path() and record_length() report
// them whether or not the open succeeds; the result is exactly what file_.open gives.
bool InventoryFile::open(const std::string& path, int record_length) {
    path_ = path;
    record_length_ = record_length;
    return file_.open(path);
}
void InventoryFile::close() { file_.close(); }
// Reports zero records for any file, so a walk bounded by record_count sees the file as empty.
std::int64_t InventoryFile::record_count() const { return 0; }
// Each read here passes box_.fail a message and the caption "NOT BUILT" instead of reading;
// read_header and read_block_head give the longer message.
InventoryHeader InventoryFile::read_header() { box_.fail("inventory reading is not built yet", "NOT BUILT"); }
BlockHead InventoryFile::read_block_head(std::int32_t) { box_.fail("inventory reading is not built yet", "NOT BUILT"); }
void InventoryFile::read_header_text(std::int32_t, HeaderText&) { box_.fail("not built", "NOT BUILT"); }
void InventoryFile::read_years(std::int32_t, std::int16_t&, std::int16_t&) { box_.fail("not built", "NOT BUILT"); }
SquareList InventoryFile::read_squares(std::int32_t, bool) { box_.fail("not built", "NOT BUILT"); }
BlockBody InventoryFile::read_block_body(std::int32_t, bool) { box_.fail("not built", "NOT BUILT"); }
void InventoryFile::read_track_point(std::int32_t, std::int32_t, TrackPoint&) { box_.fail("not built", "NOT BUILT"); }
