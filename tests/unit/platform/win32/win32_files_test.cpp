// Win32Files on the real platform: the same contract as the emulated machine's files.
#include "platform/win32/win32_files.h"

#include <gtest/gtest.h>

#include "tests/unit/platform/win32/scratch.h"

namespace {

using platform::FoundFile;
using platform::Win32Files;
namespace attr = platform::file_attr;

// Keeps only the names, in listing order, so the cases below check the order as well as the set.
std::vector<std::string> names(const std::vector<FoundFile>& found) {
    std::vector<std::string> result;
    for (const auto& file : found) result.push_back(file.name);
    return result;
}

TEST(Win32Files, ListingsMatchWildcardsWithoutCaseAndAreSortedSo) {
    const win32_test::Scratch scratch;
    Win32Files files;
    for (const char* name : {"trkven01.inv", "Beta.TXT", "alpha.txt", "README", "trkven02.cod"})
        ASSERT_TRUE(files.write_file(scratch.path(name), "x"));
    ASSERT_TRUE(files.create_folder(scratch.path("Sub")));
    struct Case {
        const char* pattern;
        std::vector<std::string> expected;
    };
    // The expected orders show that listings sort without regard to case (alpha.txt, Beta.TXT,
    // README, Sub) and that folders sort among files by name; "*." matches only names without an
    // extension.
    const Case cases[] = {
        {"*.*", {"alpha.txt", "Beta.TXT", "README", "Sub", "trkven01.inv", "trkven02.cod"}},
        {"*.txt", {"alpha.txt", "Beta.TXT"}},
        {"TRKVEN*.*", {"trkven01.inv", "trkven02.cod"}},
        {"trkven0?.inv", {"trkven01.inv"}},
        {"*.", {"README", "Sub"}},
        {"nothing*", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(names(files.list(scratch.path(c.pattern))), c.expected) << c.pattern;
    // In this sorted listing, index 3 is the folder Sub and index 0 is alpha.txt, which holds the
    // one byte written above.
    const auto all = files.list(scratch.path("*.*"));
    EXPECT_TRUE(all[3].attributes & attr::kDirectory);
    EXPECT_EQ(all[0].size, 1u);
    // A pattern inside a missing folder lists nothing rather than failing.
    EXPECT_TRUE(files.list(scratch.path("missing\\*.*")).empty());
}

// While read-only, writing and deleting fail but renaming succeeds, and setting the attributes to
// 0 makes the file deletable again.
TEST(Win32Files, ReadOnlyFilesAreRenamedButNeitherWrittenNorDeleted) {
    const win32_test::Scratch scratch;
    Win32Files files;
    const std::string file = scratch.path("data.inv");
    ASSERT_TRUE(files.write_file(file, "first"));
    ASSERT_TRUE(files.set_attributes(file, attr::kReadOnly));
    EXPECT_EQ(files.get_attributes(file).value_or(0) & attr::kReadOnly, attr::kReadOnly);
    EXPECT_FALSE(files.write_file(file, "second"));
    EXPECT_FALSE(files.delete_file(file));
    EXPECT_EQ(files.read_file(file), "first");
    const std::string moved = scratch.path("moved.inv");
    EXPECT_TRUE(files.rename(file, moved));
    EXPECT_FALSE(files.exists(file));
    ASSERT_TRUE(files.set_attributes(moved, 0));
    // Setting 0 clears read-only, hidden and system together.
    EXPECT_EQ(files.get_attributes(moved).value_or(0) & (attr::kReadOnly | attr::kHidden | attr::kSystem), 0u);
    EXPECT_TRUE(files.delete_file(moved));
    EXPECT_FALSE(files.exists(moved));
}

TEST(Win32Files, HiddenAndSystemFilesKeepTheirAttributesThroughWritesAndCopies) {
    const win32_test::Scratch scratch;
    Win32Files files;
    const std::string file = scratch.path("hydven.ccd");
    // The first content is longer than the second, so a rewrite that did not truncate would leave
    // its tail behind and the read below would fail.
    ASSERT_TRUE(files.write_file(file, "a longer first content"));
    ASSERT_TRUE(files.set_attributes(file, attr::kHidden | attr::kSystem));
    // Rewriting a hidden file keeps it hidden and replaces all of its content.
    EXPECT_TRUE(files.write_file(file, "short"));
    EXPECT_EQ(files.read_file(file), "short");
    EXPECT_EQ(files.get_attributes(file).value_or(0) & (attr::kHidden | attr::kSystem), attr::kHidden | attr::kSystem);
    const std::string copy = scratch.path("copy.ccd");
    EXPECT_TRUE(files.copy_file(file, copy));
    EXPECT_EQ(files.read_file(copy), "short");
    EXPECT_EQ(files.get_attributes(copy).value_or(0) & attr::kHidden, attr::kHidden);
    // Both copy_file and rename refuse to replace an existing target.
    EXPECT_FALSE(files.copy_file(file, copy)) << "the target exists";
    EXPECT_FALSE(files.rename(file, copy)) << "the target exists";
}

TEST(Win32Files, FoldersAreRemovedOnlyWhenEmptyWritableAndNoRoot) {
    const win32_test::Scratch scratch;
    Win32Files files;
    const std::string folder = scratch.path("TALVEN");
    EXPECT_TRUE(files.create_folder(folder));
    // create_folder fails on a folder that already exists.
    EXPECT_FALSE(files.create_folder(folder)) << "it exists already";
    EXPECT_TRUE(files.folder_exists(folder));
    EXPECT_FALSE(files.file_exists(folder));
    // delete_file does not remove folders; remove_folder does.
    EXPECT_FALSE(files.delete_file(folder)) << "a folder is no file";
    ASSERT_TRUE(files.write_file(folder + "\\talvun.exe", "x"));
    EXPECT_FALSE(files.remove_folder(folder)) << "not empty";
    ASSERT_TRUE(files.delete_file(folder + "\\talvun.exe"));
    ASSERT_TRUE(files.set_attributes(folder, attr::kReadOnly));
    // Wine keeps no read-only attribute on folders; Windows does, and then the folder stays.
    if (files.get_attributes(folder).value_or(0) & attr::kReadOnly) {
        EXPECT_FALSE(files.remove_folder(folder)) << "read-only";
        ASSERT_TRUE(files.set_attributes(folder, 0));
    }
    EXPECT_TRUE(files.remove_folder(folder));
    EXPECT_FALSE(files.exists(folder));
    // Both the rooted form and the bare drive form are refused.
    for (const char* root : {"C:\\", "C:"}) EXPECT_FALSE(files.remove_folder(root)) << root;
    // write_file does not create missing folders on the way.
    EXPECT_FALSE(files.write_file(scratch.path("missing\\file.txt"), "x"));
    EXPECT_FALSE(files.read_file(scratch.path("missing.txt")).has_value());
    // Reading a folder as a file yields no value.
    EXPECT_FALSE(files.read_file(scratch.path()).has_value()) << "a folder has no content";
    EXPECT_FALSE(files.get_attributes(scratch.path("missing.txt")).has_value());
}

}  // namespace
