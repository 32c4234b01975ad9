#include "talvun/file_types.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "talvun/registry_layer.h"

namespace talvun {
namespace {

constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT";
constexpr const char* kGridClass = "TALVEN_Grid_Converter";
constexpr const char* kGridDescription = "TALVEN Grid Data";
constexpr const char* kMimeFolder = "\\MIME\\Database\\Content Type\\";

struct GridType {
    const char* extension;    // ".g98"
    const char* oldClass;     // "g98file"
    const char* contentType;  // "application/x-talvengrid98"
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
    const char* className;
    const char* description;
};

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
constexpr const char* kCoastlineDescription = "TALVEN Coastline";

std::string KeyOf(std::string_view name) {
    std::string key = "\\";
    key.append(name);
    return key;
}

std::string MimeKeyOf(std::string_view contentType) {
    std::string key = kMimeFolder;
    key.append(contentType);
    return key;
}

std::string DefaultOf(const std::string& key) { return RegistryReadString(kClassesRoot, key, "", ""); }

void DeleteKey(const std::string& key) { RegistryDeleteKey(kClassesRoot, key); }

// Deletes an extension key and its class when the extension still names the class and the class
// still carries the description.
void DeleteIfStillOurs(std::string_view extension, std::string_view className, std::string_view description) {
    if (DefaultOf(KeyOf(extension)) != className || DefaultOf(KeyOf(className)) != description) return;
    DeleteKey(KeyOf(extension));
    DeleteKey(KeyOf(className));
}

// An extension that another program has taken over names a class that is not ours; one that
// still names an old grid class (or the current one) or that is absent may be re-pointed.
bool MayRepointExtension(std::string_view extension) {
    const std::string key = KeyOf(extension);
    if (!RegistryKeyExists(kClassesRoot, key)) return true;
    const std::string current = DefaultOf(key);
    return current == kGridClass ||
           std::find(kOldGridClasses.begin(), kOldGridClasses.end(), current) != kOldGridClasses.end();
}

bool NamesOldGridClass(std::string_view extension) {
    const std::string current = DefaultOf(KeyOf(extension));
    return std::find(kOldGridClasses.begin(), kOldGridClasses.end(), current) != kOldGridClasses.end();
}

void WriteGridClass(const std::string& programFolder) {
    const std::string classKey = KeyOf(kGridClass);
    RegistryWriteString(kClassesRoot, classKey, "", kGridDescription);
    RegistryWriteString(kClassesRoot, classKey + "\\DefaultIcon", "", programFolder + "GridConv.exe,0");
    std::string command = "\"";
    command.append(programFolder).append("GridConv.exe\" %1");
    RegistryWriteString(kClassesRoot, classKey + "\\Shell\\open\\command", "", command);
}

void ConvertGridType(const GridType& grid) {
    if (DefaultOf(KeyOf(grid.oldClass)) != kGridDescription) return;
    DeleteKey(KeyOf(grid.oldClass));
    if (!MayRepointExtension(grid.extension)) return;
    RegistryWriteString(kClassesRoot, KeyOf(grid.extension), "", kGridClass);
    RegistryWriteString(kClassesRoot, KeyOf(grid.extension), "Content Type", grid.contentType);
    RegistryWriteString(kClassesRoot, MimeKeyOf(grid.contentType), "Extension", grid.extension);
}

void RemoveDroppedGridType(std::string_view extension, std::string_view oldClass) {
    const std::string extensionKey = KeyOf(extension);
    if (!RegistryKeyExists(kClassesRoot, extensionKey)) return;
    if (DefaultOf(KeyOf(oldClass)) != kGridDescription) return;
    if (NamesOldGridClass(extension)) DeleteKey(extensionKey);
    DeleteKey(KeyOf(oldClass));
}

}  // namespace

void RemoveFileTypes() {
    DeleteKey(KeyOf(kGridClass));
    for (const GridType& grid : kGridTypes) {
        if (DefaultOf(KeyOf(grid.extension)) != kGridClass) continue;
        DeleteKey(KeyOf(grid.extension));
        DeleteKey(MimeKeyOf(grid.contentType));
    }
    for (const DataFileType& type : kDataFileTypes) DeleteIfStillOurs(type.extension, type.className, type.description);
}

void ConvertGridFileTypes(const std::string& programFolder) {
    DeleteKey(MimeKeyOf("application/x-lmzgrid"));
    WriteGridClass(programFolder);
    for (const GridType& grid : kGridTypes) ConvertGridType(grid);
    for (const auto& [extension, oldClass] : kDroppedGridTypes) RemoveDroppedGridType(extension, oldClass);
    for (const auto& [extension, className] : kOldCoastlineTypes)
        DeleteIfStillOurs(extension, className, kCoastlineDescription);
}

}  // namespace talvun
