#include "magscan/inventory/inventory_file.h"

InventoryFile::RecordRun InventoryFile::records_from(std::int64_t first_record) const {
    RecordRun run;
    if (!file_.is_open() || record_length_ <= 0 || first_record < 1) return run;
    const auto size = static_cast<std::int64_t>(file_.size());
    const std::int64_t whole_records = size / record_length_;
    if (first_record > whole_records) return run;
    run.data = file_.data() + (first_record - 1) * record_length_;
    run.count = whole_records - (first_record - 1);
    return run;
}
