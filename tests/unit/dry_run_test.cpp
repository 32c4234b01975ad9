// The dry-run files and registry against the emulated machine they stand for: the same changes,
// made dry on one machine and for real on its twin, give the same answers and the same result,
// and the dry machine stays as it was.
#include "platform/dry_run_files.h"
#include "platform/dry_run_registry.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/emulated/emulated_machine.h"
#include "platform/emulated/reg_file.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryValue;

// Builds one machine's layout. E is mapped as a CD/DVD drive, C holds a program folder with a
// read-only file and a help subfolder, and the registry file has keys under the current-user and
// classes roots.
void LayOut(const test_support::TempFolder& folder) {
    folder.write("machine.ini", "[Drives]\nE=cdrom\n");
    folder.write("C/TALVEN/Talven.exe", "program");
    folder.write("C/TALVEN/readme.txt", "text");
    folder.write("C/TALVEN/locked.dll", "locked");
    ::chmod(folder.at("C/TALVEN/locked.dll").c_str(), 0444);
    folder.write("C/TALVEN/help/a.hlp", "help");
    folder.write("C/Group/TALVEN.lnk", "old");
    folder.write("E/TALVEN/disc.txt", "disc");
    folder.write("registry.reg",
                 "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\TALVEN\\Path]\n"
                 "\"SOFTWARE\"=\"C:\\\\TALVEN\\\\\"\n\"COAST\"=\"C:\\\\COAST\\\\\"\n\n"
                 "[HKEY_CURRENT_USER\\Software\\TALVEN\\Path\\Deep]\n@=\"x\"\n\n"
                 "[HKEY_CLASSES_ROOT\\.g98]\n@=\"g98file\"\n");
}

// Everything below a folder as the files show it: names with attributes and contents.
// Built by appending: GCC 12 warns falsely on a literal + a temporary string.
std::string Listing(const platform::WindowsFiles& files, const std::string& folder) {
    std::string text;
    // Lists entries recursively. Each shows its name and attributes, then either its folder's own
    // listing in brackets or its content and size.
    for (const auto& entry : files.list(folder + "*")) {
        const std::string path = folder + entry.name;
        text.append(entry.name).append(" ").append(std::to_string(entry.attributes));
        if (entry.attributes & platform::file_attr::kDirectory) {
            text.append(" [").append(Listing(files, path + "\\")).append("]");
        } else {
            // A failed read still yields a comparable entry instead of ending the listing.
            text.append(" ").append(files.read_file(path).value_or("<unreadable>"));
            text.append(" ").append(std::to_string(entry.size));
        }
        text.append("; ");
    }
    return text;
}

struct FileStep {
    const char* what;
    std::function<bool(platform::WindowsFiles&)> change;
};

TEST(DryRunFiles, ForeseesWhatTheMachineDoesAndChangesNothing) {
    test_support::TempFolder dry_folder, real_folder;
    LayOut(dry_folder);
    LayOut(real_folder);
    // Twin machines built from identical layouts. The dry wrapper works over one of them, and the
    // other is changed for real.
    platform::EmulatedMachine dry_machine(dry_folder.path()), real_machine(real_folder.path());
    platform::DryRunFiles dry(dry_machine.files(), dry_machine.system());
    platform::WindowsFiles& real = real_machine.files();
    // Snapshot of the dry machine's own files, used to show afterwards that nothing was written to
    // them.
    const std::string before = Listing(dry_machine.files(), "C:\\");
    using F = platform::WindowsFiles;
    // The steps depend on their order: deleting twice, clearing read-only before deleting, and
    // emptying a folder before removing it. Paths change case to exercise case-insensitive
    // matching, and failures on the CD/DVD drive are expected.
    const FileStep steps[] = {
        {"delete a file", [](F& f) { return f.delete_file("C:\\talven\\TALVEN.EXE"); }},
        {"delete it again", [](F& f) { return f.delete_file("C:\\TALVEN\\Talven.exe"); }},
        {"delete a read-only file", [](F& f) { return f.delete_file("C:\\TALVEN\\locked.dll"); }},
        {"delete a folder as a file", [](F& f) { return f.delete_file("C:\\TALVEN\\help"); }},
        {"clear read-only",
         [](F& f) { return f.set_attributes("C:\\TALVEN\\locked.dll", platform::file_attr::kHidden); }},
        {"delete it now", [](F& f) { return f.delete_file("C:\\TALVEN\\locked.dll"); }},
        {"remove a folder that is not empty", [](F& f) { return f.remove_folder("C:\\TALVEN\\help\\"); }},
        {"empty it", [](F& f) { return f.delete_file("C:\\TALVEN\\help\\a.hlp"); }},
        {"remove it now", [](F& f) { return f.remove_folder("C:\\TALVEN\\help\\"); }},
        {"remove a drive root", [](F& f) { return f.remove_folder("C:\\"); }},
        {"write into a missing folder", [](F& f) { return f.write_file("C:\\Missing\\x.ini", "x"); }},
        {"create a folder", [](F& f) { return f.create_folder("C:\\Missing"); }},
        {"create it again", [](F& f) { return f.create_folder("C:\\missing\\"); }},
        {"write into it", [](F& f) { return f.write_file("C:\\Missing\\x.ini", "new"); }},
        {"write over a file", [](F& f) { return f.write_file("C:\\TALVEN\\readme.txt", "changed"); }},
        {"rename onto an existing name",
         [](F& f) { return f.rename("C:\\Group\\TALVEN.lnk", "C:\\TALVEN\\readme.txt"); }},
        {"rename a file", [](F& f) { return f.rename("C:\\Group\\TALVEN.lnk", "C:\\Group\\TALVEN Search.lnk"); }},
        {"change only the case",
         [](F& f) { return f.rename("C:\\Group\\TALVEN Search.lnk", "C:\\Group\\talven search.LNK"); }},
        {"move a folder", [](F& f) { return f.rename("C:\\Missing", "C:\\Group\\Moved"); }},
        {"copy a file", [](F& f) { return f.copy_file("C:\\TALVEN\\readme.txt", "C:\\Group\\copy.txt"); }},
        {"copy onto it", [](F& f) { return f.copy_file("C:\\TALVEN\\readme.txt", "C:\\Group\\copy.txt"); }},
        {"delete on a CD/DVD", [](F& f) { return f.delete_file("E:\\TALVEN\\disc.txt"); }},
        {"write on a CD/DVD", [](F& f) { return f.write_file("E:\\TALVEN\\new.txt", "x"); }},
    };
    for (const FileStep& step : steps) {
        // Both the success result and the whole C: listing must agree after each step.
        EXPECT_EQ(step.change(dry), step.change(real)) << step.what;
        EXPECT_EQ(Listing(dry, "C:\\"), Listing(real, "C:\\")) << step.what;
    }
    // The file moved along with its folder is found under differently-cased names on both
    // machines.
    EXPECT_EQ(dry.file_exists("c:\\group\\MOVED\\X.INI"), real.file_exists("c:\\group\\MOVED\\X.INI"));
    // The dry machine's own C: drive is unchanged by all the steps.
    EXPECT_EQ(Listing(dry_machine.files(), "C:\\"), before);
    EXPECT_EQ(Listing(dry, "E:\\"), Listing(real, "E:\\"));
}

// A registry's whole content, read through the interface alone.
std::string Content(const platform::Registry& registry, RegistryRoot root, const std::string& path) {
    std::string text = "[";
    text.append(path).append("]");
    // Writes the key's values first, then recurses into each subkey. The root path is empty, so
    // its subkeys get no leading backslash.
    for (const auto& name : registry.value_names(root, path).value_or(std::vector<std::string>{})) {
        text.append(" ").append(platform::registry_value_name_text(name)).append("=");
        // Dereferences the value directly, relying on every listed name being readable.
        text.append(platform::registry_value_data_text(*registry.get_value(root, path, name)));
    }
    for (const auto& sub : registry.subkey_names(root, path).value_or(std::vector<std::string>{})) {
        std::string inner = path;
        if (!inner.empty()) inner.append("\\");
        text.append(" ").append(Content(registry, root, inner.append(sub)));
    }
    return text;
}

struct RegistryStep {
    const char* what;
    std::function<bool(platform::Registry&)> change;
};

TEST(DryRunRegistry, ForeseesWhatTheMachineDoesAndChangesNothing) {
    test_support::TempFolder dry_folder, real_folder;
    LayOut(dry_folder);
    LayOut(real_folder);
    platform::EmulatedMachine dry_machine(dry_folder.path()), real_machine(real_folder.path());
    platform::DryRunRegistry dry(dry_machine.registry());
    platform::Registry& real = real_machine.registry();
    using R = platform::Registry;
    const RegistryRoot user = RegistryRoot::CurrentUser;
    // Covers mixed-case paths, missing values and keys, values set at a root, a key path with an
    // empty part, and deleting a tree and then recreating below it. It also deletes a root and a
    // key under a second root.
    const RegistryStep steps[] = {
        {"write a new value",
         [&](R& r) { return r.set_value(user, "software\\talven\\path", "TRKVEN", RegistryValue::text("D:\\")); }},
        {"replace a value",
         [&](R& r) { return r.set_value(user, "Software\\TALVEN\\Path", "software", RegistryValue::dword(7)); }},
        {"delete a value", [&](R& r) { return r.delete_value(user, "Software\\TALVEN\\Path", "COAST"); }},
        {"delete a missing value", [&](R& r) { return r.delete_value(user, "Software\\TALVEN\\Path", "COAST"); }},
        {"write into a missing key",
         [&](R& r) { return r.set_value(user, "Software\\Other", "a", RegistryValue::text("b")); }},
        {"write into a root", [&](R& r) { return r.set_value(user, "", "a", RegistryValue::text("b")); }},
        {"create keys", [&](R& r) { return r.create_key(user, "Software\\TALVEN\\New\\Inner"); }},
        {"create an invalid key", [&](R& r) { return r.create_key(user, "Software\\\\x"); }},
        {"delete a tree", [&](R& r) { return r.delete_key(user, "SOFTWARE\\TALVEN\\Path"); }},
        {"delete it again", [&](R& r) { return r.delete_key(user, "Software\\TALVEN\\Path\\Deep"); }},
        {"create below the deleted tree",
         [&](R& r) { return r.create_key(user, "Software\\TALVEN\\Path\\Deep\\Again"); }},
        {"write there",
         [&](R& r) { return r.set_value(user, "Software\\TALVEN\\Path\\Deep", "v", RegistryValue::text("1")); }},
        {"delete a root", [&](R& r) { return r.delete_key(RegistryRoot::ClassesRoot, ""); }},
        {"delete another root's key", [&](R& r) { return r.delete_key(RegistryRoot::ClassesRoot, ".G98"); }},
    };
    for (const RegistryStep& step : steps) {
        EXPECT_EQ(step.change(dry), step.change(real)) << step.what;
        // Compares every root after each step, not only the one changed.
        for (const RegistryRoot root : platform::kRegistryRoots)
            EXPECT_EQ(Content(dry, root, ""), Content(real, root, "")) << step.what;
    }
    // A fresh layout gives the untouched registry file. Matching it shows the dry registry wrote
    // nothing back to disk.
    test_support::TempFolder fresh;
    LayOut(fresh);
    EXPECT_EQ(dry_folder.read("registry.reg"), fresh.read("registry.reg"));
}

}  // namespace
