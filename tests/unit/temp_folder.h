#pragma once
// The temporary folder of the criteria and search tests: its path ends in '/', so file names are
// appended to it directly, as the run does with its folders.
#include <string>

#include "tests/support/temp_folder.h"

class TempFolder {
public:
    // The folder as a native path ending in '/'.
    std::string path() const { return folder_.path() + "/"; }
    void write(const std::string& name, const std::string& content) const { folder_.write(name, content); }
    std::string read(const std::string& name) const { return folder_.read(name); }

private:
    test_support::TempFolder folder_;
};
