#include "platform/terminal.h"

#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

namespace platform {
bool stdin_is_terminal() { return _isatty(0) != 0; }
bool stdout_is_terminal() { return _isatty(1) != 0; }
bool stderr_is_terminal() { return _isatty(2) != 0; }

namespace {

// A standard handle that leads somewhere: a console, a file or a pipe. A window program started
// from a console without redirection has none.
bool Leads(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void JoinConsole(DWORD which, std::FILE* stream) {
    if (!std::freopen("CONOUT$", "w", stream)) return;
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

}  // namespace

void attach_parent_console() {
    const bool output = Leads(STD_OUTPUT_HANDLE), errors = Leads(STD_ERROR_HANDLE);
    if (output && errors) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!output) JoinConsole(STD_OUTPUT_HANDLE, stdout);
    if (!errors) JoinConsole(STD_ERROR_HANDLE, stderr);
    std::cout.clear();
    std::cerr.clear();
}

}  // namespace platform
