// import_tracks: track files (MGD77T cruises, delimited text) into an inventory and its codes file.
#include <algorithm>
#include <iterator>
#include <charconv>
#include <string_view>
#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tools/tracks/track_import.h"
#include "tools/lib/tool_main.h"

namespace {

constexpr const char* kUsage =
    "Usage: import_tracks --format mgd77t [options] FOLDER DATABASE FILE.m77t[.xz|.gz]...\n"
    "       import_tracks --format csv --survey COL --lat COL --lon COL [--line COL] [--date COL]\n"
    "                     [--component N=COL]... [options] FOLDER DATABASE FILE...\n"
    "  writes FOLDER/DATABASE.inv and FOLDER/DATABASE.cod (the code blank-padded to 6 characters),\n"
    "  and FOLDER/DATABASE.gpkg, a GeoPackage of every record (unless --no-store),\n"
    "  one survey per cruise (mgd77t) or per value of the survey column (csv), one point per row\n"
    "  that has a position; FILE - is standard input. Files may be xz- or gzip-compressed. A\n"
    "  FILE.h77t beside FILE.m77t gives the cruise's header. DATABASE begins with \"trk\"\n"
    "  (mgd77t: components 1 bathymetry, 2 magnetics, 3 gravity) or \"aro\" (components 1 total\n"
    "  field to 5 radiometrics).\n"
    "delimited text (csv):\n"
    "  --survey COL             column naming the survey (its first 8 characters identify it)\n"
    "  --survey-name NAME       the survey of every row, for a file without a survey column\n"
    "  --lat COL, --lon COL     position in degrees; longitudes -180..180 or 0..360\n"
    "  --line COL               line number or name: a new line starts without a stretch\n"
    "  --date COL               date beginning with the four-digit year (YYYYMMDD, YYYY-MM-DD)\n"
    "  --component N=COL        component N (1 to 5) is observed where COL holds a value; repeatable\n"
    "  --delimiter C            field delimiter: a character or \"tab\" (default: from the header line)\n"
    "  --missing TEXT           a value that means \"no value\" (such as * or NaN); repeatable\n"
    "  --observed WHICH         nonempty (default): a component is observed where its column holds\n"
    "                           a value; nonzero: where it holds a value other than 0 (flag columns)\n"
    "options:\n"
    "  --skip-bad               count and skip bad rows instead of stopping at the first\n"
    "  --short-ids              survey names longer than 8 characters get identifiers of their own\n"
    "                           (4 characters and the survey's number) instead of their first 8,\n"
    "                           which two surveys must not share\n"
    "  --thin NM                keep a point only when the track has gone NM nautical miles since\n"
    "                           the last one kept (and at a line's ends and before the observed\n"
    "                           components change); a kept point carries the summed stretch\n"
    "  --no-store               write no record store FOLDER/DATABASE.gpkg (every record, for extract_data)\n"
    "  --project CODE           project code, the first 4 characters of every KELD number (default IMPT)\n"
    "  --project-name NAME      project name in the codes file (default \"Imported tracks\")\n"
    "  --added YYYYMMDD         date added (default: today, or TALVEN_RUN_DATE)\n"
    "  --volume VVDD            volume and directory numbers (default blank)\n"
    "  --date-sorted YYYYMMDD   DateSorted of the inventory (default: today, or TALVEN_RUN_DATE)\n"
    "  -q, --quiet              no progress and no notes (progress is shown only on a terminal)\n"
    "  -h, --help               show this help\n"
    "      --version            show the program's version\n";

using builder::UsageError;

// Every option that takes a value (a new one is added here too), so that an unknown option is
// named as such even where no value follows it.
constexpr std::string_view kValueOptions[] = {"--format",  "--survey",       "--lat",       "--lon",
                                              "--line",    "--date",         "--component", "--delimiter",
                                              "--missing", "--project",      "--project-name", "--added",
                                              "--volume",  "--date-sorted",  "--survey-name", "--observed",
                                              "--thin"};

// format_given records whether --format appeared, and parse refuses a run without it.
struct Arguments {
    tracks::ImportOptions options;
    std::vector<std::string> positional;
    bool format_given = false;
};

// The whole text must parse as an integer and be exactly 8 characters long; a YYYY-MM-DD form
// stops parsing at the first hyphen and is refused.
std::int32_t date_value(const std::string& text, const std::string& option) {
    std::int32_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // status catches text that starts with no number, and the end check catches trailing
    // characters, before the length is tested.
    if (status != std::errc{} || end != text.data() + text.size() || text.size() != 8)
        throw UsageError(option + " needs a date YYYYMMDD, not '" + text + "'");
    return value;
}

// The result is stored as observed_nonzero: false for "nonempty", true for "nonzero", and any
// other word is refused.
bool observed_rule(const std::string& value) {
    if (value == "nonempty") return false;
    if (value == "nonzero") return true;
    throw UsageError("--observed takes nonempty or nonzero, not '" + value + "'");
}

double miles_value(const std::string& text, const std::string& option) {
    double value = 0.0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // !(value >= 0.0) refuses negative numbers and also NaN, which fails every comparison; 0 is
    // accepted.
    if (status != std::errc{} || end != text.data() + text.size() || !(value >= 0.0))
        throw UsageError(option + " needs nautical miles, not '" + text + "'");
    return value;
}

void component(const std::string& value, tracks::ColumnNames& columns) {
    const std::size_t equals = value.find('=');
    // The '=' must sit at index 1, so "2=mag" passes, while "12=x" and "2=" are refused; an empty
    // value fails on find first, before value[0] is read.
    if (equals != 1 || value[0] < '1' || value[0] > '5' || value.size() == 2)
        throw UsageError("--component takes N=COLUMN with N from 1 to 5, not '" + value + "'");
    // value[0] - '0' turns the digit into 1 to 5; a repeated N adds another pair rather than
    // replacing the first.
    columns.components.emplace_back(value[0] - '0', value.substr(2));
}

char delimiter(const std::string& value) {
    // Accepts both the word "tab" and the two characters backslash and t.
    if (value == "tab" || value == "\\t") return '\t';
    // Any single character except a double quote is accepted.
    if (value.size() != 1 || value == "\"") throw UsageError("--delimiter takes one character or \"tab\", not '" + value + "'");
    return value[0];
}

Arguments parse(const std::vector<std::string>& args) {
    Arguments parsed;
    tracks::ImportOptions& options = parsed.options;
    // date_sorted copies the default now, before the loop, so a later --added leaves date_sorted
    // at today's date.
    options.date_added = platform::local_date();
    options.build.date_sorted = options.date_added;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // These flags take no value and are matched before the positional test.
        if (arg == "--skip-bad" || arg == "--short-ids") {
            (arg == "--skip-bad" ? options.skip_bad : options.short_ids) = true;
            continue;
        }
        if (arg == "--no-store") {
            options.store = false;
            continue;
        }
        // Anything shorter than 2 characters or not starting with '-' is positional, so "-"
        // (standard input in the usage) is a file.
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        // An option must be in kValueOptions and also have a branch below; one that is listed but
        // has no branch reaches the final UnknownOption.
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) == std::end(kValueOptions))
            throw builder::UnknownOption(arg);
        // The value is taken as it is, even when it begins with '-'.
        if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
        const std::string& value = args[++i];
        // Each branch sets one field, so a later option overrides an earlier one, except --missing
        // and --component, which add to lists.
        if (arg == "--format") {
            if (value == "mgd77t") options.format = tracks::TrackFormat::Mgd77t;
            else if (value == "csv") options.format = tracks::TrackFormat::Delimited;
            else throw UsageError("--format takes mgd77t or csv, not '" + value + "'");
            parsed.format_given = true;
        } else if (arg == "--survey") options.columns.survey = value;
        else if (arg == "--survey-name") options.survey_name = value;
        else if (arg == "--observed") options.observed_nonzero = observed_rule(value);
        else if (arg == "--lat") options.columns.lat = value;
        else if (arg == "--lon") options.columns.lon = value;
        else if (arg == "--line") options.columns.line = value;
        else if (arg == "--date") options.columns.date = value;
        else if (arg == "--component") component(value, options.columns);
        else if (arg == "--delimiter") options.delimiter = delimiter(value);
        else if (arg == "--missing") options.missing_values.push_back(value);
        else if (arg == "--project") options.project_code = value;
        else if (arg == "--project-name") options.project_name = value;
        else if (arg == "--added") options.date_added = date_value(value, arg);
        else if (arg == "--volume") options.volume = value;
        else if (arg == "--date-sorted") options.build.date_sorted = date_value(value, arg);
        else if (arg == "--thin") options.thin_miles = miles_value(value, arg);
        else throw builder::UnknownOption(arg);
    }
    // Checked after the loop, so --format may come anywhere among the arguments.
    if (!parsed.format_given) throw UsageError("--format mgd77t or --format csv is needed");
    // With at least 3 positional arguments, main can split them into FOLDER, DATABASE and a
    // non-empty list of files.
    if (parsed.positional.size() < 3) throw UsageError("expected FOLDER, DATABASE and at least one FILE");
    return parsed;
}

}  // namespace

int main(int argc, char** argv) {
    return builder::RunTool("import_tracks", kUsage, argc, argv, [](const std::vector<std::string>& args) {
        Arguments parsed = parse(args);
        // Files start at index 2; parse has ensured that there is at least one.
        const std::vector<std::string> files(parsed.positional.begin() + 2, parsed.positional.end());
        parsed.options.progress = [](double done) { builder::Progress().update(done); };
        const tracks::ImportSummary summary =
            tracks::ImportTracks(files, parsed.positional[0], parsed.positional[1], parsed.options, builder::Notes());
        builder::Progress().finish();
        std::cout << "wrote " << summary.files.inventory << " (surveys: " << summary.surveys
                  << ", points: " << summary.points << ", rows: " << summary.rows
                  << ", records: " << summary.files.plan.header.loceof - 1 << ") and " << summary.files.codes << '\n';
        // The store path is empty when --no-store was given, and nothing is printed for it then.
        if (!summary.store.empty()) std::cout << "wrote " << summary.store << " (every record)\n";
        // The skipped and unpositioned lines appear only when their counts are above zero.
        if (summary.skipped_rows > 0) std::cout << "skipped " << summary.skipped_rows << " bad rows\n";
        if (summary.unpositioned > 0)
            std::cout << summary.unpositioned << " rows without a position: records, but no track points\n";
    });
}
