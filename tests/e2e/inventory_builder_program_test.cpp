// The inventory builder as users run it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/program_runner.h"

namespace {

using test_support::TempFolder;

// Two projects and one survey closed by END, with two POINT lines; the first line is a comment
// that the reader skips.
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
    // The option comes before the three plain arguments. The code "aro" is padded with blanks to
    // six characters, as the file names in the window line show.
    const auto outcome = e2e::Run(folder, "inventory_builder", {"--order", "reversed", "surveys.txt", "inv", "aro"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.window, "wrote inv/aro   .inv (surveys: 1, records: 95) and inv/aro   .cod\n");
    // The size is the 95 records of the window line at 24 bytes each.
    EXPECT_EQ(std::filesystem::file_size(folder / "inv/aro   .inv"), 95u * 24u);
    // Each PROJECT line becomes a line of the codes file that ends with one blank.
    EXPECT_EQ(test_support::read_file(folder / "inv/aro   .cod"),
              "AB12 North Sea Aero \nZZZZ Other projects \n");
}

// --format-version names the inventory's version; the old spelling --version N gives the same file
// with a note, and --version alone is the program's version.
TEST(InventoryBuilderProgram, FormatVersionAndItsOldSpelling) {
    TempFolder folder;
    folder.write("surveys.txt", kExample);
    for (const char* name : {"new", "old", "default"}) folder.make_folder(name);
    const auto renamed = e2e::Run(folder, "inventory_builder", {"--format-version", "39", "surveys.txt", "new", "aro001"});
    EXPECT_EQ(renamed.status, 0);
    EXPECT_EQ(renamed.errors, "");
    // The old spelling follows a plain argument and still counts as the inventory's version, not
    // the program's.
    const auto old = e2e::Run(folder, "inventory_builder", {"surveys.txt", "--version", "39", "old", "aro001"});
    EXPECT_EQ(old.status, 0);
    EXPECT_EQ(old.errors, "inventory_builder: note: --version 39 is now --format-version 39; the old spelling goes "
                          "in the next release\n");
    // -q removes the note but does not change the version taken.
    const auto quiet = e2e::Run(folder, "inventory_builder", {"-q", "--version", "39", "surveys.txt", "old", "aro001"});
    EXPECT_EQ(quiet.errors, "");
    EXPECT_EQ(e2e::Run(folder, "inventory_builder", {"surveys.txt", "default", "aro001"}).status, 0);
    const std::string version39 = test_support::read_file(folder / "new/aro001.inv");
    EXPECT_EQ(test_support::read_file(folder / "old/aro001.inv"), version39);
    // Without the option the inventory is not version 39, so the comparison above shows that the
    // option took effect.
    EXPECT_NE(test_support::read_file(folder / "default/aro001.inv"), version39);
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
        // No inventory is left at inv/aro001.inv after any of these failures.
        EXPECT_FALSE(std::filesystem::exists(folder / "inv/aro001.inv"));
    }
    TempFolder folder;
    // An unknown --order value is a usage error: it exits with 2 and adds the "Try" line.
    const auto usage = e2e::Run(folder, "inventory_builder", {"--order", "sideways", "a", "b", "aro"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.errors, "inventory_builder: --order takes chain, input, reversed or shuffled, not 'sideways'\n"
                            "Try 'inventory_builder --help'.\n");
}

}  // namespace
