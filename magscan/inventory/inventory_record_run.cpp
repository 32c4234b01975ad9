/*
 * Points a run straight into the open file's data, from record first_record (counted from 1)
 * through the last whole record.
 */
#include "magscan/inventory/inventory_file.h"

InventoryFile::RecordRun InventoryFile::records_from(std::int64_t first_record) const {
    RecordRun run;
    if (!file_.is_open() || record_length_ <= 0 || first_record < 1) return run;
    if (first_record > records_) return run;
    run.data = file_.data() + (first_record - 1) * record_length_;
    run.count = records_ - (first_record - 1);
    return run;
}
