/*
 * Keeps the suite's file-type registrations below HKEY_CLASSES_ROOT. RemoveFileTypes deletes them
 * at uninstall, and ConvertGridFileTypes moves an older release's per-extension grid classes onto
 * one shared grid class. Both build a ClassesRoot over the registry and dialogs; its reads and
 * deletes pass through Shown, so an alert appears as the call is made. The fixed tables below
 * drive the loops. A key is deleted or re-pointed only after its default value still shows the
 * suite's class name or description, so registrations that another program has taken over stay as
 * they are.
 */
#include "talvun/file_types.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "talvun/dialogs.h"
#include "talvun/texts.h"

namespace talvun {
namespace {

constexpr platform::RegistryRoot kClassesRoot = platform::RegistryRoot::ClassesRoot;
constexpr const char* kGridClass = "TALVEN_Grid_Converter";
constexpr const char* kGridDescription = "TALVEN Grid Data";
// Two forms of the content-type folder: the one with a final backslash is a prefix for MimeKeyOf,
// and the one without is the key whose existence ConvertGridType tests.
constexpr const char* kMimeFolder = "\\MIME\\Database\\Content Type\\";
constexpr const char* kMimeDatabase = "\\MIME\\Database\\Content Type";

// A current grid extension, the class an older release gave that one extension, and the content
// type written for the extension.
struct GridType {
    const char* extension;    // ".g98"
    const char* old_class;    // "g98file"
    const char* content_type;  // "application/x-talvengrid98"
};

constexpr std::array<GridType, 4> kGridTypes = {{
    {".g98", "g98file", "application/x-talvengrid98"},
    {".g03", "g03file", "application/x-talvengrid03"},
    {".g15", "g15file", "application/x-talvengrid15"},
    {".g30", "g30file", "application/x-talvengrid30"},
}};

// Grid types of older releases that the current layout dropped.
constexpr std::array<std::pair<const char*, const char*>, 2> kDroppedGridTypes = {{
    {".g06", "g06file"},
    {".g60", "g60file"},
}};

// Classes by which older releases registered their grid extensions.
constexpr std::array<std::string_view, 6> kOldGridClasses = {"g98file", "g03file", "g15file",
                                                             "g30file", "g06file", "g60file"};

struct DataFileType {
    const char* extension;
    const char* class_name;
    const char* description;
};

// Extensions that keep their own class and description; RemoveFileTypes deletes each pair only
// while both still carry these values.
constexpr std::array<DataFileType, 18> kDataFileTypes = {{
    {".den", "denfile", "TALVEN Grid Density"},
    {".rad", "radfile", "TALVEN Grid Radius"},
    {".b00", "b00file", "TALVEN Coastline"},
    {".mgn", "mgnfile", "TALVEN Search Results"},
    {".cri", "crifile", "TALVEN Search Criteria"},
    {".lss", "lssfile", "TALVEN Search List (concise)"},
    {".lsl", "lslfile", "TALVEN Search List (complete)"},
    {".h77", "h77file", "TALVEN MGD77 Header"},
    {".h93", "h93file", "TALVEN HYD93 Header"},
    {".h88", "h88file", "TALVEN ARO88 Header"},
    {".a77", "a77file", "TALVEN MGD77 Data"},
    {".a93", "a93file", "TALVEN HYD93 Data"},
    {".b93", "b93file", "TALVEN Binary HYD93 Data"},
    {".xyz", "xyzfile", "TALVEN XYZ Data"},
    {".arf", "arffile", "TALVEN Area Definition"},
    {".are", "arefile", "TALVEN Area File"},
    {".cod", "codfile", "TALVEN Codes"},
    {".inv", "invfile", "TALVEN Inventory"},
}};

// Coastline types of older releases.
constexpr std::array<std::pair<const char*, const char*>, 2> kOldCoastlineTypes = {{
    {".cs4", "cs4file"},
    {".cs8", "cs8file"},
}};
// The description an old coastline class must still carry before ConvertGridFileTypes deletes it
// with its extension.
constexpr const char* kCoastlineDescription = "TALVEN Coastline";

// Key paths below the root start with a backslash: KeyOf(".g98") gives "\.g98".
std::string KeyOf(std::string_view name) {
    std::string key = "\\";
    key.append(name);
    return key;
}

// The content type is appended to kMimeFolder, so its key sits directly inside the content-type
// folder.
std::string MimeKeyOf(std::string_view content_type) {
    std::string key = kMimeFolder;
    key.append(content_type);
    return key;
}

// The registrations below HKEY_CLASSES_ROOT, each alert shown as it comes.
class ClassesRoot {
public:
    ClassesRoot(platform::Registry& registry, platform::Dialogs& dialogs) : registry_(registry), dialogs_(dialogs) {}

    bool Exists(const std::string& key) { return Shown(dialogs_, RegistryKeyExists(registry_, kClassesRoot, key)); }
    // An empty value name reads the key's default value, the same value that Write sets when given
    // an empty name.
    std::string DefaultOf(const std::string& key) {
        return Shown(dialogs_, RegistryReadString(registry_, kClassesRoot, key, "", ""));
    }
    void Delete(const std::string& key) { Shown(dialogs_, RegistryDeleteKey(registry_, kClassesRoot, key)); }
    void Write(const std::string& key, std::string_view name, std::string_view text) {
        RegistryWriteString(registry_, kClassesRoot, key, name, text);
    }

    // Deletes an extension key and its class when the extension still names the class and the
    // class still carries the description.
    void DeleteIfStillOurs(std::string_view extension, std::string_view class_name, std::string_view description) {
        if (DefaultOf(KeyOf(extension)) != class_name || DefaultOf(KeyOf(class_name)) != description) return;
        Delete(KeyOf(extension));
        Delete(KeyOf(class_name));
    }

    // An extension that another program has taken over names a class that is not ours; one that
    // still names an old grid class (or the current one) or that is absent may be re-pointed.
    bool MayRepointExtension(std::string_view extension) {
        const std::string key = KeyOf(extension);
        // An extension with no key yet is free to take.
        if (!Exists(key)) return true;
        const std::string current = DefaultOf(key);
        // The current class counts as ours, so an extension that already names it may be written
        // again.
        return current == kGridClass || IsOldGridClass(current);
    }

    // True when the extension names any of the old grid classes, not only the one paired with it
    // in the tables.
    bool NamesOldGridClass(std::string_view extension) { return IsOldGridClass(DefaultOf(KeyOf(extension))); }

    void WriteGridClass(const std::string& program_folder) {
        const std::string class_key = KeyOf(kGridClass);
        // `program_folder` must end with a backslash, so the path is the folder and program name
        // joined. The open command quotes the path to keep a path with blanks as one argument, and
        // %1 stands for the opened file.
        const std::string program = program_folder + std::string(kGridConverterProgram);
        Write(class_key, "", kGridDescription);
        Write(class_key + "\\DefaultIcon", "", program + ",0");
        Write(class_key + "\\Shell\\open\\command", "", "\"" + program + "\" %1");
    }

    void ConvertGridType(const GridType& grid) {
        // The old class marks an old installation: when it is absent or carries another
        // description, the extension is left alone, whatever it names.
        if (DefaultOf(KeyOf(grid.old_class)) != kGridDescription) return;
        // The old class goes even when the extension cannot be re-pointed; this method never
        // deletes the extension key itself.
        Delete(KeyOf(grid.old_class));
        if (!MayRepointExtension(grid.extension)) return;
        // The extension now names the shared class and carries its own content type, e.g. ".g03"
        // with the third entry's type.
        Write(KeyOf(grid.extension), "", kGridClass);
        Write(KeyOf(grid.extension), "Content Type", grid.content_type);
        // Writing the content type's key would make its parent folders, which the removal leaves:
        // a machine without the content-type database never gets one from the uninstaller.
        if (Exists(kMimeDatabase)) Write(MimeKeyOf(grid.content_type), "Extension", grid.extension);
    }

    void RemoveDroppedGridType(std::string_view extension, std::string_view old_class) {
        const std::string extension_key = KeyOf(extension);
        // When a dropped extension is absent, its old class stays in place too.
        if (!Exists(extension_key)) return;
        if (DefaultOf(KeyOf(old_class)) != kGridDescription) return;
        // The extension is deleted only while it names an old grid class; the old class is deleted
        // whenever it carries the grid description.
        if (NamesOldGridClass(extension)) Delete(extension_key);
        Delete(KeyOf(old_class));
    }

private:
    static bool IsOldGridClass(std::string_view name) {
        return std::find(kOldGridClasses.begin(), kOldGridClasses.end(), name) != kOldGridClasses.end();
    }

    platform::Registry& registry_;
    platform::Dialogs& dialogs_;
};

}  // namespace

void RemoveFileTypes(platform::Registry& registry, platform::Dialogs& dialogs) {
    ClassesRoot classes(registry, dialogs);
    // The shared class goes first and without a test; the extension checks below read each
    // extension's own default value and do not depend on it.
    classes.Delete(KeyOf(kGridClass));
    for (const GridType& grid : kGridTypes) {
        // An extension that another program took over keeps its key, and its content-type key
        // stays too; only extensions still naming the shared class lose both.
        if (classes.DefaultOf(KeyOf(grid.extension)) != kGridClass) continue;
        classes.Delete(KeyOf(grid.extension));
        classes.Delete(MimeKeyOf(grid.content_type));
    }
    for (const DataFileType& type : kDataFileTypes)
        classes.DeleteIfStillOurs(type.extension, type.class_name, type.description);
}

void ConvertGridFileTypes(platform::Registry& registry, platform::Dialogs& dialogs, const std::string& program_folder) {
    ClassesRoot classes(registry, dialogs);
    // The key of an older content type is deleted before the new layout is written.
    classes.Delete(MimeKeyOf("application/x-lmzgrid"));
    // The shared class is written before any extension is pointed at it.
    classes.WriteGridClass(program_folder);
    for (const GridType& grid : kGridTypes) classes.ConvertGridType(grid);
    // Dropped types are handled after the current ones; their extensions are deleted rather than
    // re-pointed.
    for (const auto& [extension, old_class] : kDroppedGridTypes) classes.RemoveDroppedGridType(extension, old_class);
    for (const auto& [extension, class_name] : kOldCoastlineTypes)
        classes.DeleteIfStillOurs(extension, class_name, kCoastlineDescription);
}

}  // namespace talvun
