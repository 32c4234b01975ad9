#pragma once
// The files as a run would leave them, changing none: every change made through DryRunFiles is
// kept in memory, and every question is answered from the files below together with those
// changes, so that later steps of a dry run see what earlier ones would have done. A change is
// refused where the files show an obstacle (platform/change_obstacles.h) or where it would fall
// on a CD/DVD drive; a refusal that only the system makes cannot be foreseen.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/shell_links.h"
#include "platform/windows_files.h"
#include "platform/windows_system.h"

namespace platform {

class DryRunFiles final : public WindowsFiles {
public:
    // Both must outlive this object; neither is changed through it.
    DryRunFiles(const WindowsFiles& files, const WindowsSystem& system) : files_(files), system_(system) {}

    bool exists(std::string_view path) const override;
    bool file_exists(std::string_view path) const override;
    bool folder_exists(std::string_view path) const override;
    std::vector<FoundFile> list(std::string_view pattern) const override;
    std::optional<std::uint32_t> get_attributes(std::string_view path) const override;
    bool set_attributes(std::string_view path, std::uint32_t attributes) override;
    bool delete_file(std::string_view path) override;
    bool delete_file_in(std::string_view folder, std::string_view name, bool ordinary_only) override;
    // Links are never made by a run: the files below tell.
    bool passes_through_link(std::string_view path) const override { return files_.passes_through_link(path); }
    bool create_folder(std::string_view path) override;
    bool remove_folder(std::string_view path) override;
    bool rename(std::string_view from, std::string_view to) override;
    bool copy_file(std::string_view from, std::string_view to) override;
    std::optional<std::string> read_file(std::string_view path) const override;
    bool write_file(std::string_view path, std::string_view content) override;
    std::string native_path(std::string_view path) const override { return files_.native_path(path); }

private:
    // An entry as the changes left it.
    struct Entry {
        bool present = false;
        std::uint32_t attributes = 0;
        std::optional<std::string> content;  // none: the content of `source` below
        std::string source;                  // the path the content is read from below
        std::string name;                    // the last level, as given
        std::string parent;                  // the key of the folder that holds it
    };

    // One key per entry, whatever the spelling of its path.
    std::string key(std::string_view path) const;
    const Entry* changed(std::string_view path) const;
    Entry& change(std::string_view path);
    bool on_read_only_medium(std::string_view path) const;
    // Moves or copies an entry (and, for a folder, everything in it) to a new path.
    void copy_entry(std::string_view from, std::string_view to);
    void remove_entry(std::string_view path);

    const WindowsFiles& files_;
    const WindowsSystem& system_;
    std::map<std::string, Entry> changes_;
};

// Shortcuts of a dry run: the shortcut file is made in the dry-run files (empty, as nothing reads
// it back), so that later steps see it.
class DryRunShellLinks final : public ShellLinks {
public:
    explicit DryRunShellLinks(DryRunFiles& files) : files_(files) {}
    bool create_shortcut(std::string_view link, std::string_view, std::string_view) override {
        return files_.write_file(link, {});
    }

private:
    DryRunFiles& files_;
};

}  // namespace platform
