// Win32ShellLinks: link files made by the shell's link object, read back by it.
#include "platform/win32/win32_shell_links.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include "platform/win32/win32_text.h"
#include "tests/unit/platform/win32/scratch.h"

namespace {

// Both fields stay empty when the link cannot be loaded or the matching getter fails.
struct LinkContents {
    std::wstring target;
    std::wstring description;
};

// What the shell reads from a link file; empty when it cannot be loaded.
LinkContents read_link(const std::string& path) {
    LinkContents contents;
    // COM is set up for each call and closed at its end, after both interfaces have been released.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(platform::win32::wide(path).c_str(), STGM_READ))) {
        wchar_t text[MAX_PATH] = L"";
        // SLGP_RAWPATH asks for the path as stored, with environment strings left unexpanded, so
        // it compares directly with the target given; the same buffer then takes the description.
        if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) contents.target = text;
        if (SUCCEEDED(link->GetDescription(text, MAX_PATH))) contents.description = text;
    }
    // Either pointer may be null when an earlier step failed, so each is released only if it was
    // obtained.
    if (file) file->Release();
    if (link) link->Release();
    CoUninitialize();
    return contents;
}

TEST(Win32ShellLinks, MakesLinkFilesThatTheShellReadsBack) {
    const win32_test::Scratch scratch;
    platform::Win32ShellLinks links;
    const std::string link = scratch.path("TALVEN Search.lnk");
    const std::string target = scratch.path("Talven.exe");
    // The target file is made before the link that points to it.
    scratch.write("Talven.exe", "x");
    ASSERT_TRUE(links.create_shortcut(link, target, "TALVEN Search"));
    LinkContents contents = read_link(link);
    EXPECT_EQ(contents.target, platform::win32::wide(target));
    EXPECT_EQ(contents.description, L"TALVEN Search");

    // An existing link is replaced.
    ASSERT_TRUE(links.create_shortcut(link, target, "Grid Converter"));
    EXPECT_EQ(read_link(link).description, L"Grid Converter");
    // A link inside a missing folder cannot be made.
    EXPECT_FALSE(links.create_shortcut(scratch.path("missing\\Search.lnk"), target, "TALVEN Search"));
}

}  // namespace
