// The lines the recording wrappers give for each change, with the reason of a failure.
#include "platform/change_recording.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/emulated/emulated_machine.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::RegistryRoot;

// Turns each recorded change into one string: the change, then " | ", then the failure reason or
// "ok", so a case compares whole lines.
class Lines final : public platform::ChangeRecorder {
public:
    void record(std::string_view change, const std::optional<std::string>& failure) override {
        lines.push_back(std::string(change) + (failure ? " | " + *failure : std::string(" | ok")));
    }
    std::vector<std::string> lines;
};

// A change made through the recording wrappers and the exact lines it must leave; an empty list
// means the change records nothing.
struct Case {
    std::function<void(platform::WindowsFiles&, platform::Registry&, platform::ShellLinks&)> change;
    std::vector<std::string> lines;
};

TEST(ChangeRecording, EveryChangeIsOneLineWithItsResult) {
    test_support::TempFolder folder;
    // Drive E is declared a cdrom, which is why writing E:\new.txt is refused by the system.
    folder.write("machine.ini", "[Drives]\nE=cdrom\n");
    folder.write("C/TALVEN/Talven.exe", "x");
    folder.write("C/TALVEN/locked.dll", "x");
    ::chmod(folder.at("C/TALVEN/locked.dll").c_str(), 0444);
    folder.write("E/disc.txt", "x");
    // The .g98 key exists before any change, so creating it records no line and writing its values
    // succeeds, while .g99 gives "key not found".
    folder.write("registry.reg", "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\.g98]\n@=\"g98file\"\n");
    platform::EmulatedMachine machine(folder.path());
    Lines recorder;
    platform::RecordingFiles files(machine.files(), recorder);
    platform::RecordingRegistry registry(machine.registry(), recorder);
    platform::RecordingShellLinks links(machine.shell_links(), machine.files(), recorder);
    using F = platform::WindowsFiles;
    using R = platform::Registry;
    using L = platform::ShellLinks;
    const RegistryRoot classes = RegistryRoot::ClassesRoot;
    // The cases run in order against one machine, so each sees what the earlier ones left: the
    // second delete of Talven.exe finds nothing, the folder is not empty because old.dll remains,
    // and the second delete of .g98 fails.
    const Case cases[] = {
        {[](F& f, R&, L&) { f.delete_file("C:\\TALVEN\\Talven.exe"); }, {"delete file C:\\TALVEN\\Talven.exe | ok"}},
        {[](F& f, R&, L&) { f.delete_file("C:\\TALVEN\\Talven.exe"); },
         {"delete file C:\\TALVEN\\Talven.exe | not found"}},
        {[](F& f, R&, L&) { f.delete_file("C:\\TALVEN\\locked.dll"); },
         {"delete file C:\\TALVEN\\locked.dll | read-only"}},
        {[](F& f, R&, L&) { f.set_attributes("C:\\TALVEN\\locked.dll", 0x6); },
         {"set attributes C:\\TALVEN\\locked.dll = hidden system | ok"}},
        {[](F& f, R&, L&) { f.remove_folder("C:\\TALVEN\\"); }, {"remove folder C:\\TALVEN\\ | not empty"}},
        {[](F& f, R&, L&) { f.write_file("E:\\new.txt", "x"); }, {"write file E:\\new.txt | refused by the system"}},
        {[](F& f, R&, L&) { f.rename("C:\\TALVEN\\locked.dll", "C:\\TALVEN\\old.dll"); },
         {"rename C:\\TALVEN\\locked.dll -> C:\\TALVEN\\old.dll | ok"}},
        {[](F&, R&, L& l) { l.create_shortcut("C:\\Group\\a.lnk", "C:\\TALVEN\\Talven.exe", "TALVEN"); },
         {"create shortcut C:\\Group\\a.lnk -> C:\\TALVEN\\Talven.exe | its folder is missing"}},
        {[&](F&, R& r, L&) { r.create_key(classes, ".g98"); }, {}},
        {[&](F&, R& r, L&) { r.create_key(classes, "TALVEN_Grid_Converter\\DefaultIcon"); },
         {"create key HKEY_CLASSES_ROOT\\TALVEN_Grid_Converter\\DefaultIcon | ok"}},
        {[&](F&, R& r, L&) { r.set_value(classes, ".g98", "", platform::RegistryValue::text("C:\\\"x\"")); },
         {"write value HKEY_CLASSES_ROOT\\.g98 @=\"C:\\\\\\\"x\\\"\" | ok"}},
        {[&](F&, R& r, L&) { r.set_value(classes, ".g98", "Count", platform::RegistryValue::dword(10)); },
         {"write value HKEY_CLASSES_ROOT\\.g98 \"Count\"=dword:0000000a | ok"}},
        {[&](F&, R& r, L&) { r.set_value(classes, ".g99", "Count", platform::RegistryValue::dword(10)); },
         {"write value HKEY_CLASSES_ROOT\\.g99 \"Count\"=dword:0000000a | key not found"}},
        {[&](F&, R& r, L&) { r.delete_value(classes, ".g98", "Content Type"); },
         {"delete value HKEY_CLASSES_ROOT\\.g98 \"Content Type\" | not found"}},
        {[&](F&, R& r, L&) { r.delete_key(classes, ".g98"); }, {"delete key HKEY_CLASSES_ROOT\\.g98 | ok"}},
        {[&](F&, R& r, L&) { r.delete_key(classes, ".g98"); }, {"delete key HKEY_CLASSES_ROOT\\.g98 | not found"}},
    };
    for (const Case& c : cases) {
        // Clearing the lines before each case means every comparison covers only the lines of that
        // one change.
        recorder.lines.clear();
        c.change(files, registry, links);
        EXPECT_EQ(recorder.lines, c.lines);
    }
}

}  // namespace
