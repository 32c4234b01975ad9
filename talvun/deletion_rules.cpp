/*
 * Holds, for each file-bearing component, the listing pattern and the extensions that removal
 * deletes, the key-file patterns that show a folder is the component's, and the suite's shortcut
 * names. The tables are indexed by a component's offset from Software, so their order must follow
 * the Component enum. A component outside Software to HydrographicInventory gets an empty span or
 * no rule.
 */
#include "talvun/deletion_rules.h"

#include <algorithm>

#include "platform/text_case.h"
#include "talvun/texts.h"

namespace talvun {
namespace {

// These are compared with the output of LowerCaseExtension, so each entry must stay lower-case and
// keep its leading dot.
constexpr std::array<std::string_view, 7> kProgramExtensions = {".exe", ".las", ".los", ".bin",
                                                                 ".txt", ".ico", ".dll"};
constexpr std::array<std::string_view, 4> kInventoryExtensions = {".inv", ".cod", ".arf", ".are"};

// In the order of the file-bearing components of the component table.
constexpr std::array<DeletionRule, 4> kRules = {{
    {"*.*", kProgramExtensions},
    {"*.b00", {}},
    {"trkven*.*", kInventoryExtensions},
    {"hydcst*.*", kInventoryExtensions},
}};

constexpr std::array<std::string_view, 3> kSoftwareKeys = {"Talven.exe", "GridConv.exe", "talvun.exe"};
constexpr std::array<std::string_view, 1> kCoastlineKeys = {"*.b00"};
constexpr std::array<std::string_view, 1> kTrackInventoryKeys = {"trkven*.inv"};
constexpr std::array<std::string_view, 2> kHydrographicKeys = {"hydcst*.inv", "hydven.ccd"};

// In the order of the file-bearing components of the component table.
constexpr std::array<std::span<const std::string_view>, 4> kKeyFiles = {
    kSoftwareKeys, kCoastlineKeys, kTrackInventoryKeys, kHydrographicKeys};

constexpr std::array<std::string_view, 9> kSuiteShortcuts = {
    kSearchLink,                   kGridConverterLink,            "Coastal Elevation Model.lnk",
    "Inland Lakes Bathymetry.lnk", "WRLD2 Gridded Elevations.lnk", "TALVEN.lnk",
    "Grid Convertor.lnk",          "Choose Help-Browser.lnk",     "Coastal Elevation Model Help.lnk"};

bool IsFileBearing(Component component) {
    return component >= Component::Software && component <= Component::HydrographicInventory;
}

// Software gives 0 and HydrographicInventory gives 3; callers check IsFileBearing first, since
// None would give an unsigned wrap-around here.
std::size_t FileBearingIndex(Component component) {
    return static_cast<std::size_t>(component) - static_cast<std::size_t>(Component::Software);
}

}  // namespace

std::span<const std::string_view> KeyFilePatterns(Component component) {
    if (!IsFileBearing(component)) return {};
    return kKeyFiles[FileBearingIndex(component)];
}

std::span<const std::string_view> SuiteShortcutNames() { return kSuiteShortcuts; }

const DeletionRule* DeletionRuleFor(Component component) {
    if (!IsFileBearing(component)) return nullptr;
    return &kRules[FileBearingIndex(component)];
}

// The last dot is used, so "a.b.EXE" gives ".exe" and "readme" gives an empty string, which no
// extension list holds.
std::string LowerCaseExtension(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {};
    return platform::lower_case(fileName.substr(dot));
}

// An empty extension list means the listing pattern alone picks the files, as with "*.b00" for
// coastlines; otherwise the lower-cased extension must equal one entry exactly.
bool RuleDeletes(const DeletionRule& rule, std::string_view fileName) {
    if (rule.extensions.empty()) return true;
    const auto extension = LowerCaseExtension(fileName);
    return std::find(rule.extensions.begin(), rule.extensions.end(), extension) != rule.extensions.end();
}

}  // namespace talvun
