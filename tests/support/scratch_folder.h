#pragma once
// The temporary folder of the inventory and run-frame tests: files are named with operator/ and
// write() answers the path it wrote.
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "tests/support/temp_folder.h"

namespace testing_support {

class TempFolder {
public:
    const std::string& path() const { return folder_.path(); }
    // path() + "/" + name
    std::string operator/(std::string_view name) const { return folder_.at(std::string(name)); }

    std::string write(std::string_view name, std::string_view content) const {
        folder_.write(std::string(name), std::string(content));
        return *this / name;
    }
    std::string make_folder(std::string_view name) const {
        folder_.make_folder(std::string(name));
        return *this / name;
    }

private:
    test_support::TempFolder folder_;
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
