/*
 * Checks MappedFile, which maps a file into memory and exposes it through data() and size(). A
 * file is opened, read through the mapping, then given access hints and page drops, and must still
 * read the same bytes afterwards. Empty, missing and folder paths cover open's edge cases.
 */
#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace {

using platform::MappedFile;

// Bytes that differ from page to page, so that a page read back from the wrong place shows.
std::string PagedBytes(std::size_t size) {
    std::string bytes(size, '\0');
    // Adding 31 per 4096-byte page makes pages differ: offset 4096 holds (31 + 4096) % 251 = 111,
    // where i % 251 alone would give 80.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i / 4096 * 31 + i) % 251);
    return bytes;
}

TEST(MappedFile, MapsTheFileAndReadsItAgainAfterPagesAreDropped) {
    test_support::TempFolder folder;
    const std::string bytes = PagedBytes(5 * 4096 + 123);
    const std::string path = folder.write("file.bin", bytes);
    MappedFile file;
    ASSERT_TRUE(file.open(path));
    ASSERT_EQ(file.size(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), bytes.size()), bytes);
    file.advise(MappedFile::Access::Sequential);
    // Parts of pages, whole pages, past the end and nothing at all.
    file.drop(100, 3 * 4096);
    file.drop(0, 2 * 4096);
    file.drop(4 * 4096, 1 << 20);
    file.drop(-5, 10);
    file.drop(0, 0);
    file.advise(MappedFile::Access::Random);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), bytes.size()), bytes);
    file.close();
    EXPECT_FALSE(file.is_open());
    // After close, data() returns null rather than the old mapping address.
    EXPECT_EQ(file.data(), nullptr);
}

TEST(MappedFile, EmptyFileOpensWithoutDataAndOthersDoNotOpen) {
    test_support::TempFolder folder;
    MappedFile file;
    ASSERT_TRUE(file.open(folder.write("empty.bin", "")));
    EXPECT_EQ(file.size(), 0);
    // An empty file opens successfully but has no mapping, so data() is null and a drop on it must
    // do nothing.
    EXPECT_EQ(file.data(), nullptr);
    file.drop(0, 4096);
    EXPECT_FALSE(file.open(folder.at("missing.bin")));
    EXPECT_FALSE(file.open(folder.make_folder("folder")));
    EXPECT_FALSE(file.is_open());
}

}  // namespace
