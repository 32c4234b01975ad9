#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it at the end
// of the test, with helpers to write and read files by their path relative to it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace test_support {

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

    const std::string& path() const { return path_; }
    std::string at(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes a file, creating its folders.
    void write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path file = at(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
    }
    void make_folder(const std::string& relative) const { std::filesystem::create_directories(at(relative)); }
    std::string read(const std::string& relative) const {
        std::ifstream in(at(relative), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    bool exists(const std::string& relative) const {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(at(relative), error));
    }

private:
    std::string path_;
};

}  // namespace test_support
