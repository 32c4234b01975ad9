#include "platform/machine_services.h"

#include <windows.h>

#include "platform/win32/native_machine.h"
#include "platform/win32/win32_text.h"

namespace platform {

// A Windows program works on the computer it runs on; its name tells a log which one that was.
std::string machine_location() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = L"";
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size) || size == 0) return "this computer";
    return win32::narrow(std::wstring_view(name, size));
}

std::string machine_help() { return ""; }

std::unique_ptr<MachineServices> open_machine() { return std::make_unique<NativeMachine>(); }

}  // namespace platform
