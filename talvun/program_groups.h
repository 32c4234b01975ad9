#pragma once
// Where the suite's Start-menu program group lies for the logged-on user and where its shortcuts
// belong, by Windows version and installation type.
#include <functional>
#include <string>
#include <string_view>

namespace talvun {

// Whom an installation was made for, as discovery decides it from where the settings file lies:
// the current user only ("USER"), or every user of the machine ("POWERUSER/ADMINISTRATOR").
enum class UserKind { User, PowerUserOrAdministrator };

struct ProgramGroups {
    std::string UserGroupFolder;    // the user's own group of the suite
    std::string TargetGroupFolder;  // the all-users group for a machine-wide installation, else the user's
};

// versionName as WindowsVersionName gives it. For a version without a row, the first existing
// all-users Programs folder picks the row; with none, both folders are empty.
ProgramGroups ProgramGroupsFor(std::string_view versionName, std::string_view userName, UserKind userType,
                               const std::function<bool(const std::string&)>& folderExists);

}  // namespace talvun
