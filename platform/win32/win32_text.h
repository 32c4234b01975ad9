#pragma once
// Text as the Windows calls of the backend take it. The programs hold text in UTF-8 (the
// executables declare UTF-8 as their code page, so the arguments and the C++ library's file
// names are UTF-8 too); the wide ("W") calls take UTF-16.
#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
// The system's text for an error code of GetLastError(), without its line end.
std::string SystemMessage(unsigned long code);

// True when TALVEN_ANSWERS is set (even empty): the run is unattended, shows no window or box and
// behaves as the Linux build does without a terminal.
bool unattended();

// Standard output without the C library's line-end translation: the stream forms of the window
// write this platform's line ends themselves, and a CR LF inside a message stays as it is.
void use_binary_standard_output();

}  // namespace platform::win32
