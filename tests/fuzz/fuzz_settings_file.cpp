// The settings file as the uninstaller and the private-settings lookup read it. Whatever the
// text, writing the settings back and reading them again gives the same settings.
#include "platform/ini_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string Described(const platform::IniFile& ini) {
    std::string text;
    for (const auto& section : ini.sections()) {
        text += "[" + section.name + "]\n";
        for (const auto& entry : section.entries)
            text += entry.has_equals ? "<" + entry.key + ">=<" + entry.value + ">\n" : "raw<" + entry.raw + ">\n";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::IniFile ini = platform::IniFile::parse(fuzz::AsText(data, size));
    const std::string written = ini.serialize();
    const platform::IniFile again = platform::IniFile::parse(written);
    const std::string before = Described(ini), after = Described(again);
    fuzz::Check(before == after, "settings that read back otherwise", before + "---\n" + after);
    fuzz::Check(again.serialize() == written, "settings that write back otherwise", written);
    for (const auto& section : ini.sections())
        for (const auto& entry : section.entries)
            if (entry.has_equals)
                fuzz::Check(again.get(section.name, entry.key) == ini.get(section.name, entry.key),
                            "a key that looks up otherwise after writing", entry.key);
    return 0;
}
