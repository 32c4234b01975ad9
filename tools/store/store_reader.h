#pragma once
// Reads a record store (store_layout.h): what it belongs to, its surveys and columns, and the
// records of a survey's record range, in record order.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/store/store_writer.h"

namespace record_store {

struct StoreInfo {
    std::string data_base;
    std::string format;  // "mgd77t" or "csv"
    std::int32_t import_date = 0;
};

// One field's value as the store holds it.
struct FieldValue {
    enum class Kind { Null, Integer, Real, Text } kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string_view text;
};

// A record, valid during the call that hands it over.
struct RecordView {
    std::int64_t fid = 0;
    std::int32_t record = 0;
    bool has_position = false;
    double lon = 0.0, lat = 0.0;
    bool has_inventory_position = false;
    std::int32_t inventory_lat = 0, inventory_lon = 0;
    std::string_view survey, line, time, source_line;
    std::vector<FieldValue> values;  // one per source column
};

class StoreReader {
public:
    // Opens the store read-only. Throws builder::InputError naming the file when it cannot be
    // opened or is no record store.
    explicit StoreReader(std::string path);
    ~StoreReader();
    StoreReader(const StoreReader&) = delete;
    StoreReader& operator=(const StoreReader&) = delete;

    const std::string& path() const { return path_; }
    const StoreInfo& info() const { return info_; }
    const std::vector<StoreSurvey>& surveys() const { return surveys_; }
    const std::vector<StoreColumn>& columns() const { return columns_; }
    bool has_source_lines() const { return source_lines_; }

    // The records of survey `number` from record `first` to `last`, in record order.
    void read(std::int64_t number, std::int32_t first, std::int32_t last,
              const std::function<void(const RecordView&)>& each);

private:
    [[noreturn]] void fail(const std::string& what) const;
    void read_tables();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* range_ = nullptr;
    StoreInfo info_;
    std::vector<StoreSurvey> surveys_;
    std::vector<StoreColumn> columns_;
    bool source_lines_ = false;
    RecordView view_;
};

// The point of a GeoPackage geometry blob (any byte order, with or without an envelope); false
// for another geometry or an empty one.
bool PointOf(const std::uint8_t* blob, std::size_t size, double& x, double& y);

}  // namespace record_store
