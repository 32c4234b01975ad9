#pragma once
// WindowsFiles on the real platform: each call maps onto the platform's file calls on the paths
// as given (UTF-8, turned into the wide form). Listings are matched and sorted here, as the
// emulated machine does, so that both give the same names in the same order whatever the disk.
#include "platform/windows_files.h"

namespace platform {

class Win32Files final : public WindowsFiles {
public:
    bool exists(std::string_view path) const override;
    bool file_exists(std::string_view path) const override;
    bool folder_exists(std::string_view path) const override;
    std::vector<FoundFile> list(std::string_view pattern) const override;
    std::optional<std::uint32_t> get_attributes(std::string_view path) const override;
    bool set_attributes(std::string_view path, std::uint32_t attributes) override;
    bool delete_file(std::string_view path) override;
    bool delete_file_in(std::string_view folder, std::string_view name, bool ordinary_only) override;
    bool passes_through_link(std::string_view path) const override;
    bool create_folder(std::string_view path) override;
    bool remove_folder(std::string_view path) override;
    bool rename(std::string_view from, std::string_view to) override;
    bool copy_file(std::string_view from, std::string_view to) override;
    std::optional<std::string> read_file(std::string_view path) const override;
    bool write_file(std::string_view path, std::string_view content) override;
    std::string native_path(std::string_view path) const override;
};

}  // namespace platform
