/*
 * Makes shortcut files through the shell's link object. The steps are to start COM for the thread,
 * create the link object, set its target and description, ask it for IPersistFile and save to the
 * link path. Declaration order matters: the Held interfaces are destroyed before com, so each
 * Release runs before CoUninitialize.
 */
#include "platform/win32/win32_shell_links.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <windows.h>

#include "platform/win32/win32_text.h"

namespace platform {
namespace {

// The component library for the calling thread, for as long as one call needs it.
class ComForThisThread {
public:
    // Both S_OK and S_FALSE count as success and are balanced by CoUninitialize. A thread already
    // in another apartment model fails the call, and nothing is undone.
    ComForThisThread() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComForThisThread() {
        if (initialised_) CoUninitialize();
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

private:
    bool initialised_;
};

// Releases an interface when it goes out of scope.
template <typename Interface>
class Held {
public:
    ~Held() {
        if (pointer) pointer->Release();
    }
    Interface* operator->() const { return pointer; }
    Interface* pointer = nullptr;
};

}  // namespace

bool Win32ShellLinks::create_shortcut(std::string_view link, std::string_view target, std::string_view description) {
    const ComForThisThread com;
    Held<IShellLinkW> shell_link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shell_link.pointer))))
        return false;
    if (FAILED(shell_link->SetPath(win32::wide(target).c_str())) ||
        FAILED(shell_link->SetDescription(win32::wide(description).c_str())))
        return false;
    Held<IPersistFile> file;
    if (FAILED(shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer)))) return false;
    // TRUE makes the saved link file the object's current file.
    return SUCCEEDED(file->Save(win32::wide(link).c_str(), TRUE));
}

}  // namespace platform
