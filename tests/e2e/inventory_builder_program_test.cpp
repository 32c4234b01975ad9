// The inventory builder as users run it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/program_runner.h"

namespace {

using test_support::TempFolder;

constexpr const char* kExample = R"(# two projects and one survey
PROJECT AB12 North Sea Aero
PROJECT ZZZZ Other projects

SURVEY AB120001
IDENT  NS-81A
ADDED  19950412
AVAIL  45000
VOLUME 0101
FILE   NS81ADAT
YEARS  1981 1982
HEADER   NORTH SEA AEROMAGNETIC SURVEY 1981
POINT  57.1234 1.5000 022000 1
POINT  57.2000 1.6000 022000 10 5.5
END
)";

TEST(InventoryBuilderProgram, WritesTheInventoryAndTheCodesFile) {
    TempFolder folder;
    folder.write("surveys.txt", kExample);
    folder.make_folder("inv");
    const auto outcome = e2e::Run(folder, "inventory_builder", {"--order", "reversed", "surveys.txt", "inv", "aro"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.window, "wrote inv/aro   .inv (surveys: 1, records: 95) and inv/aro   .cod\n");
    EXPECT_EQ(std::filesystem::file_size(folder / "inv/aro   .inv"), 95u * 24u);
    EXPECT_EQ(test_support::read_file(folder / "inv/aro   .cod"),
              "AB12 North Sea Aero \nZZZZ Other projects \n");
}

TEST(InventoryBuilderProgram, RejectsMalformedInputAndArguments) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"bad.txt", "inv", "aro001"}, "inventory_builder: bad.txt:3: ADDED: '1995-04-12' is not a whole number\n"},
        {{"missing.txt", "inv", "aro001"}, "inventory_builder: cannot open missing.txt\n"},
        {{"bad.txt", "inv", "hyd001"},
         "inventory_builder: data base code 'hyd001' begins with neither \"aro\" nor \"trk\"\n"},
        {{"surveys.txt", "no-such-folder", "aro001"}, "inventory_builder: cannot create no-such-folder/aro001.inv\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.write("surveys.txt", kExample);
        folder.write("bad.txt", "SURVEY AB120001\nIDENT X\nADDED 1995-04-12\n");
        folder.make_folder("inv");
        const auto outcome = e2e::Run(folder, "inventory_builder", c.args);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.errors, c.message);
        EXPECT_FALSE(std::filesystem::exists(folder / "inv/aro001.inv"));
    }
    TempFolder folder;
    const auto usage = e2e::Run(folder, "inventory_builder", {"--order", "sideways", "a", "b", "aro"});
    EXPECT_EQ(usage.status, 1);
    EXPECT_EQ(usage.errors.rfind("inventory_builder: --order takes chain, input, reversed or shuffled, not 'sideways'\nusage:", 0), 0u);
}

}  // namespace
