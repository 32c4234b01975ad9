#pragma once
// Wrappers that pass every call on to the files, registry or shortcuts below and tell a
// ChangeRecorder about each change they are asked for, as one line that names the paths as the
// caller gave them:
//   delete file C:\TALVEN\Talven.exe        remove folder C:\TALVEN\help
//   create folder C:\TALVEN\Group          write file C:\WINDOWS\talven_.ini
//   rename C:\a\TALVEN.lnk -> C:\a\TALVEN Search.lnk      copy file C:\a -> C:\b
//   set attributes C:\TALVEN\Talven.exe = normal   (or the words read-only, hidden, system)
//   create key HKEY_CLASSES_ROOT\.g98       delete key HKEY_CURRENT_USER\Software\TALVEN
//   write value HKEY_CLASSES_ROOT\.g98 @="TALVEN_Grid_Converter"   (the registry editor's notation)
//   delete value HKEY_CLASSES_ROOT\.g98 "Content Type"
//   create shortcut C:\Group\Grid Converter.lnk -> C:\TALVEN\GridConv.exe
// A failed change comes with its reason: the obstacle the files or registry show
// (platform/change_obstacles.h), else "refused by the system". Creating a key that exists
// already changes nothing and is not told.
#include <optional>
#include <string>
#include <string_view>

#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/shell_links.h"
#include "platform/windows_files.h"

namespace platform {

// What a change is made to: a file or folder, a registry key, or a value of a key.
struct ChangedObject {
    enum class Kind { Entry, Key, Value } kind = Kind::Entry;
    std::string path;  // the entry's path, or the key's path below its root
    RegistryRoot root = RegistryRoot::ClassesRoot;
    std::string value_name;
    bool operator<(const ChangedObject& other) const;
};

class ChangeRecorder {
public:
    virtual ~ChangeRecorder() = default;
    // What the next change is made to (one call for each object it changes), before record().
    virtual void touches(const ChangedObject& object) { (void)object; }
    // One change; `failure` holds the reason when it was not made.
    virtual void record(std::string_view change, const std::optional<std::string>& failure) = 0;
    // The answer taken to a question the run asked ("Yes", "No", "OK" or "Cancel").
    virtual void answered(std::string_view question, std::string_view answer) { (void)question, (void)answer; }
};

class RecordingFiles final : public WindowsFiles {
public:
    RecordingFiles(WindowsFiles& files, ChangeRecorder& recorder) : files_(files), recorder_(recorder) {}

    bool exists(std::string_view path) const override { return files_.exists(path); }
    bool file_exists(std::string_view path) const override { return files_.file_exists(path); }
    bool folder_exists(std::string_view path) const override { return files_.folder_exists(path); }
    std::vector<FoundFile> list(std::string_view pattern) const override { return files_.list(pattern); }
    std::optional<std::uint32_t> get_attributes(std::string_view path) const override {
        return files_.get_attributes(path);
    }
    std::optional<std::string> read_file(std::string_view path) const override { return files_.read_file(path); }
    std::string native_path(std::string_view path) const override { return files_.native_path(path); }

    bool set_attributes(std::string_view path, std::uint32_t attributes) override;
    bool delete_file(std::string_view path) override;
    // Recorded as "delete file FOLDER\NAME".
    bool delete_file_in(std::string_view folder, std::string_view name, bool ordinary_only) override;
    bool passes_through_link(std::string_view path) const override { return files_.passes_through_link(path); }
    bool create_folder(std::string_view path) override;
    bool remove_folder(std::string_view path) override;
    bool rename(std::string_view from, std::string_view to) override;
    bool copy_file(std::string_view from, std::string_view to) override;
    bool write_file(std::string_view path, std::string_view content) override;

private:
    WindowsFiles& files_;
    ChangeRecorder& recorder_;
};

class RecordingRegistry final : public Registry {
public:
    RecordingRegistry(Registry& registry, ChangeRecorder& recorder) : registry_(registry), recorder_(recorder) {}

    bool key_exists(RegistryRoot root, std::string_view path) const override {
        return registry_.key_exists(root, path);
    }
    std::optional<std::vector<std::string>> value_names(RegistryRoot root, std::string_view path) const override {
        return registry_.value_names(root, path);
    }
    std::optional<std::vector<std::string>> subkey_names(RegistryRoot root, std::string_view path) const override {
        return registry_.subkey_names(root, path);
    }
    std::optional<RegistryValue> get_value(RegistryRoot root, std::string_view path,
                                           std::string_view name) const override {
        return registry_.get_value(root, path, name);
    }

    bool create_key(RegistryRoot root, std::string_view path) override;
    bool delete_key(RegistryRoot root, std::string_view path) override;
    bool set_value(RegistryRoot root, std::string_view path, std::string_view name,
                   const RegistryValue& value) override;
    bool delete_value(RegistryRoot root, std::string_view path, std::string_view name) override;

private:
    Registry& registry_;
    ChangeRecorder& recorder_;
};

// Dialogs that tell the recorder the answer taken to every question (a box with a choice).
class RecordingDialogs final : public Dialogs {
public:
    RecordingDialogs(Dialogs& dialogs, ChangeRecorder& recorder) : dialogs_(dialogs), recorder_(recorder) {}
    Answer message_box(std::string_view text, std::string_view caption, const BoxStyle& style) override;

private:
    Dialogs& dialogs_;
    ChangeRecorder& recorder_;
};

class RecordingShellLinks final : public ShellLinks {
public:
    // `files` explain a failure: the shortcut file is written among them.
    RecordingShellLinks(ShellLinks& links, const WindowsFiles& files, ChangeRecorder& recorder)
        : links_(links), files_(files), recorder_(recorder) {}
    bool create_shortcut(std::string_view link, std::string_view target, std::string_view description) override;

private:
    ShellLinks& links_;
    const WindowsFiles& files_;
    ChangeRecorder& recorder_;
};

}  // namespace platform
