/*
 * Converts between UTF-8 and the platform's wide strings through the shared UTF-16LE byte
 * converters, and turns system error codes into message text. It also reports whether the run is
 * unattended and puts standard output into binary mode.
 */
#include "platform/win32/win32_text.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/text_encoding.h"

namespace platform::win32 {

std::wstring wide(std::string_view utf8) {
    const std::vector<std::uint8_t> bytes = utf8_to_utf16le(utf8);
    std::wstring text(bytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return text;
}

std::string SystemMessage(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", length);
    if (text) LocalFree(text);
    // Trailing line breaks and periods are trimmed: "Access is denied.\r\n" becomes "Access is
    // denied".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    // A code with no system text gives "system error " followed by the number.
    if (message.empty()) return "system error " + std::to_string(code);
    return narrow(message);
}

std::string narrow(std::wstring_view utf16) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(utf16.size() * 2);
    for (const wchar_t unit : utf16) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
    }
    return utf16le_to_utf8(bytes.data(), bytes.size());
}

// True whenever the variable is set, even to an empty value.
bool unattended() { return std::getenv("TALVEN_ANSWERS") != nullptr; }

void use_binary_standard_output() {
    // The flush comes first, so text already buffered is written out before the mode changes.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace platform::win32
