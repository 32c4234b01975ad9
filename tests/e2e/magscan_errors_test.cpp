// Every way a search ends with an error before or while walking the inventory: the window lines on
// standard output, the message box on standard error and the finish file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "magscan/inventory/little_endian.h"
#include "tests/e2e/program_runner.h"
#include "tools/lib/inventory_text.h"
#include "tools/lib/inventory_writer.h"

namespace {

using test_support::TempFolder;
using Lines = std::vector<std::string>;

constexpr const char* kInventoryText = R"(PROJECT AB12 North Sea Aero
SURVEY AB120001
IDENT  NS-81A
ADDED  19950412
AVAIL  45000
VOLUME 0101
FILE   NS81ADAT
YEARS  1981 1981
POINT  57.0 1.5 022000 1
END
SURVEY AB120002
IDENT  NS-81B
ADDED  19950412
AVAIL  45000
VOLUME 0101
FILE   NS81BDAT
YEARS  1981 1982
POINT  57.5 1.5 022000 1
END
)";
// Blocks of 93 records: the first at 2, the second at 95; loceof 188.
constexpr std::int32_t kSecondBlock = 95;

// inv/ and work/ in a fresh folder; the runs use relative folder arguments.
struct SearchFolders {
    TempFolder root;
    SearchFolders() {
        root.make_folder("inv");
        root.make_folder("work");
    }
    void criteria(const std::string& key, const std::string& content = " END\n") const {
        root.write("work/" + key + ".cri", content);
    }
    std::string inventory(builder::BuildOptions options = {}) const {
        std::istringstream in(kInventoryText);
        const auto input = builder::ReadInventoryText(in, "inventory.txt", builder::Family::Aro);
        options.date_sorted = 20251231;
        return builder::WriteInventoryFiles(input, root / "inv", "aro001", options).inventory;
    }
    // A "hyd" inventory of 12-byte records: a header record and `records` records of zeros.
    void hyd_inventory(std::int32_t version, std::int32_t records) const {
        InventoryHeader header;
        header.loceof = records + 1;
        header.loc1st = 3;
        header.version = version;
        const auto first = EncodeHeader(header);  // 24 bytes: records 1 and 2
        root.write("inv/hyd001.inv", std::string(first.begin(), first.end()) + std::string(12 * (records - 2), '\0'));
        root.write("inv/hyd001.cod", "ZZZZ\n");
    }
    std::string finish(const std::string& key) const { return test_support::read_file(root / ("work/" + key + "/SEARCH.FIN")); }
};

Lines Echo(const std::string& message, int times) {
    Lines lines = {""};
    for (int i = 0; i < times; ++i) lines.push_back(" " + message);
    return lines;
}

TEST(MagscanErrors, FewerThanFourArgumentsLeaveTheFinishFileInTheCurrentFolder) {
    // Without any argument magscan prints its usage instead (tests/install/docs_examples.sh).
    const std::string message = "ERROR, NEED DataBase, SearchKey AND 2 PATH COMMAND LINE ARGUMENTS";
    for (const Lines& args : {Lines{"aro001"}, Lines{"aro001", "SRCH01", "inv"}}) {
        TempFolder folder;
        const auto outcome = e2e::Run(folder, "magscan", args);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.window, e2e::Text(Echo(message, 2)));
        EXPECT_EQ(outcome.errors, "[WIERD ERROR!] " + message + "\n");
        EXPECT_EQ(test_support::read_file(folder / "SEARCH.FIN"), "ERROR " + message + "\n");
    }
}

TEST(MagscanErrors, ASearchKeyThatWouldLeaveTheWorkFolderMakesNoFolderThere) {
    for (const std::string key : {"../out", ".."}) {
        SCOPED_TRACE(key);
        SearchFolders folders;
        folders.criteria("out");
        const auto outcome = e2e::Run(folders.root, "magscan", {"aro001", key, "inv", "work"});
        const std::string message = key == ".." ? "ERROR, SearchKey argument names a folder: .."
                                                : "ERROR, SearchKey argument holds a folder separator: ../out";
        EXPECT_EQ(outcome.window, e2e::Text(Echo(message, 2)));
        EXPECT_EQ(outcome.errors, "[WIERD ERROR!] " + message + "\n");
        // The finish file lands in the current folder, as when arguments are missing.
        EXPECT_EQ(test_support::read_file(folders.root / "SEARCH.FIN"), "ERROR " + message + "\n");
        EXPECT_FALSE(std::filesystem::exists(folders.root / "out"));
        EXPECT_FALSE(std::filesystem::exists(folders.root / "work/out"));
    }
}

TEST(MagscanErrors, MissingCriteriaFile) {
    // A folder of the criteria file's name is no criteria file either.
    for (const bool folder_in_its_place : {false, true}) {
        SCOPED_TRACE(folder_in_its_place ? "folder" : "absent");
        SearchFolders folders;
        folders.inventory();
        if (folder_in_its_place) folders.root.make_folder("work/SRCH01.cri");
        const auto outcome = e2e::Run(folders.root, "magscan", {"aro001", "SRCH01", "inv", "work"});
        const std::string message = "Sorry, Cannot find criteria file:work/SRCH01.cri";
        Lines expected = {" NO-FIND:work/SRCH01.cri"};
        for (const auto& line : Echo(message, 2)) expected.push_back(line);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.window, e2e::Text(expected));
        EXPECT_EQ(outcome.errors, "[WIERD ERROR!] " + message + "\n");
        EXPECT_EQ(folders.finish("SRCH01"), "ERROR " + message + "\n");
        // The set-up stopped before the lists.
        EXPECT_FALSE(std::filesystem::exists(folders.root / "work/SRCH01/SRCH01.lsl"));
    }
}

TEST(MagscanErrors, MissingInventoryOrCodesFile) {
    struct Case {
        const char* name;
        Lines args;
        bool with_inventory;
        bool without_codes;
        std::string message;
        std::string shown;  // the message as the box shows it on standard error
        std::string hint = "";  // a line before it on standard error
    };
    const std::string inventory_message = "Sorry, I did not find the Inventory:\r\ninv/aro001.inv";
    const Case cases[] = {
        {"no inventory", {"aro001", "SRCH01", "inv", "work"}, false, false, inventory_message,
         "Sorry, I did not find the Inventory: inv/aro001.inv"},
        // The code is used with all six characters: aro and three blanks.
        {"short code", {"aro", "SRCH01", "inv", "work"}, true, false,
         "Sorry, I did not find the Inventory:\r\ninv/aro   .inv", "Sorry, I did not find the Inventory: inv/aro   .inv"},
        // A family without a record layout has no inventory to open, though the file is there:
        // standard error says why.
        {"other family", {"xyz001", "SRCH01", "inv", "work"}, true, false,
         "Sorry, I did not find the Inventory:\r\ninv/xyz001.inv", "Sorry, I did not find the Inventory: inv/xyz001.inv",
         "magscan: the data base code 'xyz001' begins with none of aro, trk and hyd, the families of inventories "
         "searched\n"},
        {"no codes", {"aro001", "SRCH01", "inv", "work"}, true, true, "Sorry, I did not find the Codes",
         "Sorry, I did not find the Codes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchFolders folders;
        folders.criteria("SRCH01");
        if (c.with_inventory) folders.inventory();
        if (c.name == std::string("other family")) folders.root.write("inv/xyz001.inv", std::string(24 * 100, '\0'));
        if (c.without_codes) std::filesystem::remove(folders.root / "inv/aro001.cod");
        const auto outcome = e2e::Run(folders.root, "magscan", c.args);
        EXPECT_EQ(outcome.window, e2e::Text(Echo(c.message, 2)));
        EXPECT_EQ(outcome.errors, c.hint + "[SETUP ERROR!] " + c.shown + "\n");
        EXPECT_EQ(folders.finish("SRCH01"), e2e::Text({"ERROR " + c.message}));
    }
}

// A typing error in a group name: the window and the finish file keep their terse line, standard
// error says where and what was expected.
TEST(MagscanErrors, BadCriteriaGroupNamesTheFileAndLineOnStandardError) {
    SearchFolders folders;
    folders.inventory();
    folders.criteria("SRCH01", " TITL\nA title\n+PLOY\n54 -2\n END\n");
    const auto outcome = e2e::Run(folders.root, "magscan", {"aro001", "SRCH01", "inv", "work"});
    const std::string message = "ERROR,  BAD CRITERIA GROUP IS PLOY";
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors,
              "magscan: criteria file work/SRCH01.cri line 3: \"PLOY\" is not a criteria group; expected a group "
              "line: '+', '-' or a blank in column 1, then one of KEY TITL DATA SUBS TYPE SOUR PROJ PLAT KELD SURV "
              "YEAR POLY PARA DATE END in columns 2-5\n");
    EXPECT_NE(outcome.window.find(" " + message), std::string::npos);
    EXPECT_EQ(folders.finish("SRCH01"), "ERROR " + message + "\n");
}

// Without a work folder there is no finish file to read: the exit status and standard error say so.
TEST(MagscanErrors, NoFinishFileIsExitStatusTwo) {
    SearchFolders folders;
    folders.inventory();
    const auto outcome = e2e::Run(folders.root, "magscan", {"aro001", "SRCH01", "inv", "missing"});
    EXPECT_EQ(outcome.status, 2);
    // Each line begins with the program's name; the first names the cause, the last the system's reason.
    EXPECT_EQ(outcome.errors.rfind("magscan: cannot make the search folder missing/SRCH01/: the work folder missing/ "
                                   "does not exist\n", 0), 0u) << outcome.errors;
    EXPECT_NE(outcome.errors.find("magscan: cannot write the finish file missing/SRCH01/SEARCH.FIN: "
                                  "No such file or directory\n"), std::string::npos) << outcome.errors;
    EXPECT_FALSE(std::filesystem::exists(folders.root / "missing"));
}

// A search folder that cannot be made (here a file of its name is in the way; a read-only work
// folder is the same to magscan) is named with the system's reason; the lists and the finish file
// cannot follow it.
TEST(MagscanErrors, SearchFolderThatCannotBeMadeIsNamedWithTheReason) {
    if (e2e::WindowsBuildOf("magscan")) GTEST_SKIP() << "Linux only: the Windows build gives the system's reasons in its words";
    SearchFolders folders;
    folders.inventory();
    folders.criteria("SRCH01");
    folders.root.write("work/SRCH01", "in the way\n");
    const auto outcome = e2e::Run(folders.root, "magscan", {"aro001", "SRCH01", "inv", "work"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors.rfind("magscan: cannot make the search folder work/SRCH01/: File exists\n", 0), 0u)
        << outcome.errors;
    EXPECT_NE(outcome.errors.find("magscan: cannot create work/SRCH01/SRCH01.lsl: Not a directory\n"), std::string::npos)
        << outcome.errors;
    EXPECT_NE(outcome.errors.find("magscan: cannot write the finish file work/SRCH01/SEARCH.FIN: Not a directory\n"),
              std::string::npos) << outcome.errors;
}

TEST(MagscanErrors, DebugModeEchoesTheArgumentsAndTheInventoryName) {
    SearchFolders folders;
    folders.criteria("DEBUG1");
    const auto outcome = e2e::Run(folders.root, "magscan", {"aro001", "DEBUG1", "inv", "work"});
    Lines expected = {" DataBase=aro001", " SearchKey=DEBUG1", " inv path=inv/", " work path=work/",
                      " open INV file:'inv/aro001.inv|"};
    for (const auto& line : Echo("Sorry, I did not find the Inventory:\r\ninv/aro001.inv", 2)) expected.push_back(line);
    EXPECT_EQ(outcome.window, e2e::Text(expected));
}

TEST(MagscanErrors, InventoryHeaderChecks) {
    struct Case {
        const char* name;
        std::int32_t version;
        bool sorted;
        std::string message;
        std::string caption;
        int echoes;
    };
    const Case cases[] = {
        {"hyd version 41", 41, true, "STOP! Not a Version 4.0 Inventory!", "Inventory must be Version 4.0!", 3},
        {"version 41", 41, true, "STOP! Not a Version 4.0 Inventory!", "Inventory must be Version 4.0!", 3},
        {"loc1st 0", 40, false, "Sorry, Inventory not sorted", "RUN SORTIV!", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchFolders folders;
        folders.criteria("SRCH01");
        builder::BuildOptions options;
        options.version = c.version;
        options.sorted = c.sorted;
        const bool hyd = c.name == std::string("hyd version 41");
        if (hyd) folders.hyd_inventory(c.version, 200);
        else folders.inventory(options);
        const auto outcome = e2e::Run(folders.root, "magscan", {hyd ? "hyd001" : "aro001", "SRCH01", "inv", "work"});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.window, e2e::Text(Echo(c.message, c.echoes)));
        EXPECT_EQ(outcome.errors, "[" + c.caption + "] " + c.message + "\n");
        EXPECT_EQ(folders.finish("SRCH01"), "ERROR " + c.message + "\n");
    }
}

void PatchNumber(const std::string& path, std::int64_t record, int offset, std::int32_t value) {
    std::string bytes = test_support::read_file(path);
    little_endian::put_i4(reinterpret_cast<std::uint8_t*>(bytes.data()) + (record - 1) * 24 + offset, value);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What a run with a criteria file holding only " END" shows before its walk: the criteria report
// and the summary headings.
Lines BeforeTheWalk() {
    return {"",
            "  *****************************************",
            "",
            "",
            std::string(25, ' ') + "Geophysical data summary in nautical miles",
            " Project ID  Surveys      Nav  Tot Fld    x,y,z   d,h,z   Res Fld  Radio dig recs",
            std::string(80, '-')};
}


// A damaged inventory found while walking.
TEST(MagscanErrors, DamagedInventoryFoundByTheWalk) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        std::string message;
    };
    const Case cases[] = {
        {"truncated", [](const std::string& inv) { std::filesystem::resize_file(inv, (kSecondBlock + 40) * 24); },
         "ERROR, read beyond the end of the inventory at location 95: inv/aro001.inv"},
        {"chain loop", [](const std::string& inv) { PatchNumber(inv, kSecondBlock, 8, 2); },
         "ERROR, the block chain of inv/aro001.inv loops at location 2"},
        {"next location 0", [](const std::string& inv) { PatchNumber(inv, kSecondBlock, 8, 0); },
         "ERROR, location 0 leads to no survey block in the inventory: inv/aro001.inv"},
        {"next location past the end", [](const std::string& inv) { PatchNumber(inv, 2, 8, 5000); },
         "ERROR, location 5000 leads to no survey block in the inventory: inv/aro001.inv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchFolders folders;
        folders.criteria("SRCH01");
        c.damage(folders.inventory());
        const auto outcome = e2e::Run(folders.root, "magscan", {"aro001", "SRCH01", "inv", "work"});
        Lines expected = BeforeTheWalk();
        for (const auto& line : Echo(c.message, 2)) expected.push_back(line);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.window, e2e::Text(expected));
        EXPECT_EQ(outcome.errors, "[INVENTORY ERROR!] " + c.message + "\n");
        EXPECT_EQ(folders.finish("SRCH01"), "ERROR " + c.message + "\n");
    }
}

// A "hyd" inventory opens and its header passes, but its 12-byte records hold no block.
TEST(MagscanErrors, HydInventoryHasNoBlockLayout) {
    SearchFolders folders;
    folders.criteria("SRCH01");
    folders.hyd_inventory(40, 200);
    const auto outcome = e2e::Run(folders.root, "magscan", {"hyd001", "SRCH01", "inv", "work"});
    const std::string message =
        "ERROR, 12-byte inventory records hold no survey block; cannot read location 3 of the inventory: inv/hyd001.inv";
    Lines expected = BeforeTheWalk();
    for (const auto& line : Echo(message, 2)) expected.push_back(line);
    EXPECT_EQ(outcome.window, e2e::Text(expected));
    EXPECT_EQ(outcome.errors, "[INVENTORY ERROR!] " + message + "\n");
    EXPECT_EQ(folders.finish("SRCH01"), "ERROR " + message + "\n");
}

}  // namespace
