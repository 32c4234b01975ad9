// The work folder: new keys, the files of a search found only by their names, and deletion of one
// search alone.
#include "suite/work_folder.h"

#include <gtest/gtest.h>

#include <set>

#include "suite/search_request.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(WorkFolder, KeysAreNewAndFilesAreFoundByNameOnly) {
    test_support::TempFolder folder;
    suite::WorkFolder work(folder.path());
    std::set<std::string> keys;
    for (int i = 0; i < 50; ++i) {
        // Each key is 8 characters long, passes IsSearchKey and has its folder made at once. The
        // set then shows all 50 keys are different.
        const std::string key = work.new_key();
        EXPECT_TRUE(suite::IsSearchKey(key)) << key;
        EXPECT_EQ(key.size(), 8u);
        EXPECT_TRUE(std::filesystem::is_directory(folder.at(key)));
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 50u);

    // The smallest and largest keys of the set, so the two differ.
    const std::string key = *keys.begin(), other = *keys.rbegin();
    folder.write(key + ".cri", " END\n");
    folder.write(key + ".mgn", "results");
    folder.write(key + "/SEARCH.FIN", "END   done\n");
    folder.write(key + "/" + key + ".gpkg", "made");
    folder.write(other + ".cri", " END\n");
    folder.write("secret.txt", "not a search's");
    std::vector<std::string> names;
    // The listing comes in this order: the key's .cri and .mgn beside its folder, SEARCH.FIN
    // inside it, then the extra names given.
    for (const auto& file : work.files(key, {key + ".gpkg"})) names.push_back(file.name);
    EXPECT_EQ(names, (std::vector<std::string>{key + ".cri", key + ".mgn", "SEARCH.FIN", key + ".gpkg"}));
    // Names outside the search are refused: escapes from the folder, other files of the work
    // folder, another key's file, an empty name and an absolute path.
    for (const std::string& name : std::vector<std::string>{"../secret.txt", "secret.txt", other + ".cri", "", "/etc/passwd"})
        EXPECT_FALSE(work.file(key, name)) << name;
    EXPECT_FALSE(work.file("../" + key, key + ".cri"));
    EXPECT_TRUE(work.has_search(key));
    EXPECT_TRUE(work.has_results(key));
    EXPECT_FALSE(work.has_results(other));
    // Only the two keys with a criteria file are listed, not the 48 bare folders.
    EXPECT_EQ(work.keys().size(), 2u);

    // remove deletes the key's folder and its files beside it, leaving the other key's files and
    // unrelated files alone.
    work.remove(key);
    EXPECT_FALSE(work.has_search(key));
    EXPECT_FALSE(folder.exists(key));
    EXPECT_FALSE(folder.exists(key + ".mgn"));
    EXPECT_TRUE(folder.exists(other + ".cri"));
    EXPECT_TRUE(folder.exists("secret.txt"));
    work.remove("..");  // not a key: nothing happens
    EXPECT_TRUE(folder.exists("secret.txt"));
}

}  // namespace
