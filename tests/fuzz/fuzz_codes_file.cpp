// The codes file as the search names a survey's project: any text gives a 15-character name.
#include "magscan/inventory/codes_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextInput codes;
    codes.open_text("aro001.cod", std::string(fuzz::AsText(data, size)));
    for (std::string_view code : {"AB01", "ZZZZ", "    ", "XXXX"})
        fuzz::Check(ProjectName(codes, code).size() == 15, "a project name that is not 15 characters");
    return 0;
}
