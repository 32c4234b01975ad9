#pragma once
// Texts of the uninstaller that more than one of its files uses, named once.
#include <string_view>

namespace talvun {

// A line break inside a message.
inline constexpr std::string_view kLineBreak = "\r\n";

// The application title: the window's, the first label's and that of plain message boxes.
inline constexpr std::string_view kApplicationTitle = "TALVEN Uninstall";

// The suite's settings file.
inline constexpr std::string_view kSettingsFileName = "talven_.ini";

// Sections and keys of the settings file.
inline constexpr std::string_view kGeneralSection = "General";
inline constexpr std::string_view kPathSection = "Path";
inline constexpr std::string_view kDatabaseSection = "Database";
inline constexpr std::string_view kVersionKey = "VERSION";
inline constexpr std::string_view kDateTimeKey = "DATETIME";
inline constexpr std::string_view kSoftwareKey = "SOFTWARE";
inline constexpr std::string_view kGroupKey = "GROUP";

// The beginnings of the list-box lines of a component.
inline constexpr std::string_view kUninstalledLine = "UNINSTALLED: ";
inline constexpr std::string_view kCopyOfMediumLine = "No Uninstall (Copy of CD/DVD): ";
inline constexpr std::string_view kInvalidFolderLine = "No Uninstall (Invalid Folder): ";
inline constexpr std::string_view kNetworkDeclinedLine = "No Uninstall (Network): ";
// A component folder in which the rules find files but none of the component's key files.
inline constexpr std::string_view kNotSuiteFolderLine = "No Uninstall (Not a TALVEN Folder): ";
// A listed file whose name holds a separator: it is never deleted.
inline constexpr std::string_view kOddNameLine = "File Not Removed (name holds a separator): ";

// The program group's lines, and its title in the network question.
inline constexpr std::string_view kGroupTitle = "TALVEN Program Group";
inline constexpr std::string_view kGroupRemovedLine = "TALVEN Program Group Removed";
inline constexpr std::string_view kGroupNotRemovedLine = "Unable to remove TALVEN Program Group";

// The key of every program's uninstall entry; the suite's own is "TALVEN" below it.
inline constexpr std::string_view kUninstallEntries = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The grid converter program, and the shortcuts that the suite's program groups hold.
inline constexpr std::string_view kGridConverterProgram = "GridConv.exe";
inline constexpr std::string_view kGridConverterLink = "Grid Converter.lnk";
inline constexpr std::string_view kSearchLink = "TALVEN Search.lnk";

}  // namespace talvun
