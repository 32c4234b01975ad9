/*
 * Each test holds one Scratch: the constructor picks a name from the process id and an attempt
 * counter, then creates that folder under the temporary path. path and write then reach files
 * inside it through UTF-8 paths, and the destructor deletes the whole tree. Copying is deleted, so
 * no copy can remove the folder a second time.
 */
#pragma once
// A fresh folder below the Windows temporary folder for one test, removed with its contents.
#include <windows.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/win32/win32_text.h"

namespace win32_test {

class Scratch {
public:
    Scratch() {
        wchar_t temp[MAX_PATH + 1];
        const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
        // GetTempPathW returns 0 on failure and the needed size when the buffer is too small, so
        // both cases mean there is no usable path; the path it returns ends with a backslash, and
        // the name is appended straight to it.
        if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
        // Tries names ending _0, _1 and so on until CreateDirectoryW succeeds, skipping names left
        // by an earlier run with the same process id; any other error, or a clash past attempt
        // 100, throws.
        for (unsigned attempt = 0;; ++attempt) {
            root_ = std::wstring(temp, length) + L"talven_test_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                    std::to_wstring(attempt);
            if (CreateDirectoryW(root_.c_str(), nullptr)) break;
            if (GetLastError() != ERROR_ALREADY_EXISTS || attempt > 100) throw std::runtime_error("no scratch folder");
        }
    }
    ~Scratch() { remove_tree(root_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The path of a name below the folder, in UTF-8 as the platform layer takes it.
    std::string path(const std::string& relative = {}) const {
        const std::string root = platform::win32::narrow(root_);
        // An empty relative name gives the folder itself, so a test can hand the folder where a
        // file is expected.
        return relative.empty() ? root : root + "\\" + relative;
    }
    void write(const std::string& relative, const std::string& content) const {
        // Truncates an existing file of that name before writing.
        std::ofstream out(path(relative), std::ios::binary | std::ios::trunc);
        out << content;
    }

private:
    // Deletes depth first: each child's attributes are reset to normal so read-only entries can
    // go, subfolders recurse, and the emptied folder is removed last; no failure is reported.
    static void remove_tree(const std::wstring& folder) {
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                // The search also returns the folder's own . and .. entries, and recursing into
                // them would climb out of the tree.
                if (name == L"." || name == L"..") continue;
                const std::wstring child = folder + L"\\" + name;
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) remove_tree(child);
                else DeleteFileW(child.c_str());
            } while (FindNextFileW(search, &found));
            // The search handle is closed before the folder itself is removed.
            FindClose(search);
        }
        SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring root_;
};

}  // namespace win32_test
