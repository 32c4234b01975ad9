// The names of a search's files, and the command-line names that cannot be part of them.
#include "magscan/format/search_paths.h"

#include <gtest/gtest.h>

namespace {

// Builds a run the way the search holds it: the data base code is padded or cut to six characters
// and the key to eight, while SearchKeyLength keeps the unpadded length, so "SRCH01" is stored as
// "SRCH01  " with length 6.
RunContext Context(const std::string& data_base, const std::string& key) {
    RunContext run;
    run.DataBase = (data_base + "      ").substr(0, 6);
    run.SearchKey = (key + "        ").substr(0, 8);
    run.SearchKeyLength = static_cast<int>(key.size());
    run.PathInv = "/data/inv/";
    run.PathWork = "/data/work/";
    run.SearchFolder = SearchPaths::search_folder(run.PathWork, key);
    return run;
}

}  // namespace

TEST(SearchPaths, EveryFileOfASearch) {
    const SearchPaths paths(Context("aro", "SRCH01"));
    EXPECT_EQ(paths.criteria(), "/data/work/SRCH01.cri");
    // Inventory-side names keep the data base code's trailing blanks ("aro   "), while the
    // search's own files use the key only up to its length.
    EXPECT_EQ(paths.inventory(), "/data/inv/aro   .inv");
    EXPECT_EQ(paths.codes(), "/data/inv/aro   .cod");
    EXPECT_EQ(paths.complete_list(), "/data/work/SRCH01/SRCH01.lsl");
    EXPECT_EQ(paths.concise_list(), "/data/work/SRCH01/SRCH01.lss");
    EXPECT_EQ(paths.results(), "/data/work/SRCH01.mgn");
    // A previous search's name ends at its first blank: "ab cdefg" gives "ab", and " PREV01 " with
    // a leading blank gives an empty name.
    EXPECT_EQ(paths.previous_results("ab cdefg"), "/data/work/ab.mgn");
    EXPECT_EQ(paths.previous_results("PREV0001"), "/data/work/PREV0001.mgn");
    EXPECT_EQ(paths.previous_results(" PREV01 "), "/data/work/.mgn");
    EXPECT_EQ(paths.area_definition(), "/data/inv/aro   .arf");
    EXPECT_EQ(paths.area_file("aro001a "), "/data/inv/aro001a .are");
    EXPECT_EQ(paths.new_area_file(), "/data/work/SRCH01.are");
}

TEST(SearchPaths, NamesThatWouldLeaveTheirFolder) {
    struct Case {
        const char* name;
        bool unsafe;
    };
    // As a search key, only a name holding a slash, or one made wholly of one or two dots, is
    // refused; "..." and the empty name pass.
    const Case keys[] = {{"SRCH01", false}, {"a.b", false}, {"...", false}, {"", false}, {"a b", false},
                         {"../x", true},    {"a/b", true},   {"/", true},    {".", true}, {"..", true}};
    for (const auto& c : keys) EXPECT_EQ(UnsafeSearchKey(c.name).has_value(), c.unsafe) << c.name;
    // A data base code is checked for separators only, so ".." passes here although it is refused
    // as a search key.
    const Case codes[] = {{"aro001", false}, {"..", false}, {"aro/01", true}, {"../a", true}};
    for (const auto& c : codes) EXPECT_EQ(UnsafeDataBase(c.name).has_value(), c.unsafe) << c.name;
    EXPECT_EQ(UnsafeSearchKey("a/b"), "SearchKey argument holds a folder separator: a/b");
    EXPECT_EQ(UnsafeSearchKey(".."), "SearchKey argument names a folder: ..");
}
