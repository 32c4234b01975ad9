#pragma once
// The files of the emulated machine (see platform/machine.h for the layout). Read-only is a file
// without any write permission bit: plain writes and deletions are refused even when the process
// runs as root, renaming is allowed. Hidden and system are kept in user.DOSATTRIB
// (platform/dos_attributes.h). Drives that machine.ini lists as cdrom refuse every change, and
// drives listed as notready hold nothing.
#include <string>

#include "platform/emulated/machine.h"
#include "platform/windows_files.h"

namespace platform {

class EmulatedFiles final : public WindowsFiles {
public:
    EmulatedFiles(std::string machine, MachineConfig config);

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
    std::string native_path(std::string_view path) const override { return native(path); }

private:
    enum class Access { Full, ReadOnlyMedium, NoMedium };
    Access access(std::string_view path) const;
    bool readable(std::string_view path) const { return access(path) != Access::NoMedium; }
    bool writable(std::string_view path) const { return access(path) == Access::Full; }
    std::string native(std::string_view path) const;
    // The native path of a target: the folder matched without regard to case, the name as given.
    std::string native_target(std::string_view path) const;

    std::string machine_;
    MachineConfig config_;
};

}  // namespace platform
