// MGD77T cruises as import_tracks reads them: a track file (plain, xz or gzip) and, when the
// input holds a form feed, the header file beside it (the part after the form feed). Any input is
// imported or refused with an error that names the file; what is imported walks to the end.
#include "tests/fuzz/track_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [choice, input] = fuzz::Select(fuzz::AsText(data, size), 2);
    const std::size_t split = input.find('\f');
    const std::string track = fuzz::WriteInputFile("fuzz.m77t", input.substr(0, split));
    const std::string header_path = fuzz::ImportFolder().path() + "/fuzz.h77t";
    std::filesystem::remove(header_path);
    if (split != std::string_view::npos) fuzz::WriteInputFile("fuzz.h77t", input.substr(split + 1));
    tracks::ImportOptions options;
    options.format = tracks::TrackFormat::Mgd77t;
    options.skip_bad = choice == 1;
    options.date_added = 20260115;
    fuzz::ImportAndWalk(track, "fuzz.", options);
    return 0;
}
