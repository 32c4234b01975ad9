// The extraction's progress: told from none to all of the records of the ranges, now and then in
// between, and an extraction stopped through it ends without handing over the rest.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/store/extraction.h"
#include "tools/store/store_writer.h"

namespace {

using namespace record_store;

class Counting : public RecordOutput {
public:
    void begin_survey(const StoreSurvey&) override {}
    void add(const RecordView&) override { ++records; }
    void end_survey() override {}
    std::uint64_t close() override { return records; }
    std::uint64_t records = 0;
};

TEST(Extraction, ProgressGoesFromNoneToAllAndCanStop) {
    test_support::TempFolder folder;
    const std::string path = folder / "many.gpkg";
    constexpr int kRecords = 20000;
    {
        StoreSetup setup;
        setup.data_base = "aro001";
        setup.format = "csv";
        StoreWriter writer(path, setup);
        const std::vector<std::string_view> none;
        for (int i = 1; i <= kRecords; ++i) {
            StoredRecord record;
            record.survey_number = 1;
            record.record = i;
            record.values = &none;
            writer.add(record);
        }
        writer.finish({{1, "IMPT0001", "A", "A", "aro", "a.csv", "csv", "", "", kRecords, 2000, 2000}});
    }
    StoreReader store(path);
    SurveyRecordFields line;
    line.first_record = 101;
    line.last_record = kRecords;  // 19900 records
    const std::vector<SelectedRange> ranges = {{&store.surveys()[0], line}};
    EXPECT_EQ(RecordsIn(ranges), 19900u);

    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    Counting all;
    const auto summary = Extract(store, ranges, nullptr, all, [&](std::uint64_t read, std::uint64_t total) {
        told.emplace_back(read, total);
        return true;
    });
    EXPECT_EQ(summary.records, 19900u);
    EXPECT_EQ(told, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                        {0, 19900}, {8192, 19900}, {16384, 19900}, {19900, 19900}}));

    Counting part;
    EXPECT_THROW(Extract(store, ranges, nullptr, part, [](std::uint64_t read, std::uint64_t) { return read < 8192; }),
                 ExtractionStopped);
    EXPECT_EQ(part.records, 8191u);  // the record that found it stopped is not handed over
}

}  // namespace
