#pragma once
// What the fuzz targets share: the input as text, a selector byte, and the checks on a reader's
// error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Ends the run as a finding: libFuzzer keeps the input that got here.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Check(bool holds, std::string_view what, std::string_view detail = {}) {
    if (!holds) Fail(what, detail);
}

// The first byte chooses among `choices` variants of the run (family, record length...); the rest
// is the file. An empty input takes the first variant and no bytes.
struct Selected {
    unsigned choice = 0;
    std::string_view rest;
};
inline Selected Select(std::string_view input, unsigned choices) {
    if (input.empty()) return {};
    return {static_cast<unsigned char>(input.front()) % choices, input.substr(1)};
}

}  // namespace fuzz
