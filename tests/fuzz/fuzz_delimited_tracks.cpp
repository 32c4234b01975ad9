// Delimited track text (CSV, TSV, semicolons) as import_tracks reads it with named columns: any
// input is imported or refused with an error that names the file; what is imported walks to the
// end.
#include "tests/fuzz/track_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Low bit: skip bad rows; next bit: the delimiter guessed or given as a comma.
    const auto [choice, input] = fuzz::Select(fuzz::AsText(data, size), 4);
    const std::string track = fuzz::WriteInputFile("fuzz.csv", input);
    tracks::ImportOptions options;
    options.format = tracks::TrackFormat::Delimited;
    options.columns.survey = "survey";
    options.columns.lat = "lat";
    options.columns.lon = "lon";
    options.columns.line = "line";
    options.columns.date = "date";
    options.columns.components = {{1, "depth"}, {2, "mag"}, {2, "mag2"}, {3, "grav"}};
    options.missing_values = {"NaN", "-9999"};
    options.skip_bad = (choice & 1) != 0;
    options.delimiter = (choice & 2) ? ',' : 0;
    options.date_added = 20260115;
    fuzz::ImportAndWalk(track, "fuzz.csv", options);
    return 0;
}
