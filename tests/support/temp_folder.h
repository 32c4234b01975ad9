#pragma once
// The tests' temporary folder: a fresh folder below the system's temporary folder, removed with
// everything in it at the end of the test, with helpers to write and read files by their path
// relative to it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test_support {

// The whole content of a file; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "talven_test_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        // Restore write bits so that read-only test files do not stop the clean-up.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a separator at the end.
    const std::string& path() const { return path_; }
    // path() + "/" + relative; at("") is the folder with the separator, as the programs take folders.
    std::string at(const std::string& relative) const { return path_ + "/" + relative; }
    std::string operator/(std::string_view relative) const { return at(std::string(relative)); }

    // Writes a file, creating its folders; gives its path.
    std::string write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path file = at(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
        return file.string();
    }
    // Creates a folder inside, with its parents; gives its path.
    std::string make_folder(const std::string& relative) const {
        std::filesystem::create_directories(at(relative));
        return at(relative);
    }
    std::string read(const std::string& relative) const { return read_file(at(relative)); }
    bool exists(const std::string& relative) const {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(at(relative), error));
    }

private:
    std::string path_;
};

}  // namespace test_support
