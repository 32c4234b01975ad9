/*
 * Opens an emulated machine from its folder. The machine config is read first, and the files and
 * system services are built from it. Then registry.reg is loaded into a memory registry whose save
 * callback rewrites that file. Also finds the machine folder from the environment and gives help
 * text about it.
 */
#include "platform/emulated/emulated_machine.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/emulated/file_replacement.h"
#include "platform/emulated/reg_file.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

struct LoadedRegistry {
    RegistryData data;
    RegFileForm form;  // the form the file is written back in
};

// A missing file gives an empty registry with a default-constructed form. An unreadable file
// throws MachineError, and a malformed one throws MachineError naming the failing line.
LoadedRegistry load_registry(const std::string& path) {
    std::error_code error;
    if (!fs::exists(path, error)) return {};
    const auto bytes = read_text_file(path);
    if (!bytes) throw MachineError("The registry file " + path + " cannot be read.");
    try {
        return LoadedRegistry{parse_reg_file(*bytes), reg_file_form(*bytes)};
    } catch (const RegFileError& failure) {
        throw MachineError("The registry file " + path + " cannot be read: line " + std::to_string(failure.line()) +
                           ": " + failure.what());
    }
}

// A failed write leaves the old file whole (file_replacement.h).
bool store_registry(const std::string& path, const RegistryData& data, const RegFileForm& form) {
    return replace_file(path, write_reg_file(data, form));
}

}  // namespace

// Members are built in declaration order, so config_ is read before files_ and system_ take their
// copies.
EmulatedMachine::EmulatedMachine(const std::string& root)
    : root_(root),
      config_(read_machine_config(root)),
      files_(root, config_),
      system_(root, config_) {
    const std::string path = registry_file_path(root);
    LoadedRegistry loaded = load_registry(path);
    // The callback captures the path and form by value, so every later save rewrites the same file
    // in the same form.
    registry_ = std::make_unique<MemoryRegistry>(
        std::move(loaded.data),
        [path, form = loaded.form](const RegistryData& data) { return store_registry(path, data, form); });
}

std::string machine_location() {
    // A value from machine_root wins. Next comes XDG_DATA_HOME when set and non-empty, then HOME,
    // or the current folder when HOME is unset.
    if (const auto root = machine_root()) return *root;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/talven/machine";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/talven/machine";
}

std::string machine_help() {
    return "  TALVEN_MACHINE  the folder of the emulated Windows machine to work on\n"
           "                    (default $XDG_DATA_HOME/talven/machine, or ~/.local/share/talven/machine)\n";
}

std::unique_ptr<MachineServices> open_machine() { return std::make_unique<EmulatedMachine>(machine_location()); }

std::string registry_file_path(const std::string& root) { return (fs::path(root) / "registry.reg").string(); }

}  // namespace platform
