#pragma once
// Where the suite's Start-menu program group lies for the logged-on user and where its shortcuts
// belong, by Windows version and installation type.
#include <functional>
#include <string>
#include <string_view>

namespace talvun {

struct ProgramGroups {
    std::string userGroupFolder;    // the user's own group of the suite
    std::string targetGroupFolder;  // the all-users group for a machine-wide installation, else the user's
};

// versionName as WindowsVersionName gives it; userType "USER" or "POWERUSER/ADMINISTRATOR". For a
// version without a row, the first existing all-users Programs folder picks the row; with none, both
// folders are empty.
ProgramGroups ProgramGroupsFor(std::string_view versionName, std::string_view userName, std::string_view userType,
                               const std::function<bool(const std::string&)>& folderExists);

}  // namespace talvun
