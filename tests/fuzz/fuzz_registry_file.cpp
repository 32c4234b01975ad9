// The registry file of the emulated machine: any bytes read into a registry or refused with the
// line at fault; a registry read is written back in the form of the file and reads back the same.
#include "platform/emulated/reg_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    platform::RegistryData registry;
    try {
        registry = platform::parse_reg_file(bytes);
    } catch (const platform::RegFileError& error) {
        fuzz::Check(error.line() >= 1, "a registry file error at no line", error.what());
        return 0;
    }
    const platform::RegFileForm form = platform::reg_file_form(bytes);
    const std::string written = platform::write_reg_file(registry, form);
    fuzz::Check(platform::reg_file_form(written) == form, "a registry file written in another form", written);
    try {
        fuzz::Check(platform::parse_reg_file(written) == registry, "a registry that reads back otherwise", written);
    } catch (const platform::RegFileError& error) {
        fuzz::Fail("a written registry file that does not read back", std::string(error.what()) + "\n" + written);
    }
    return 0;
}
