/*
 * Carries out `talven search`. Parse turns the arguments into a SearchArguments: the magscan
 * request plus talven's own output options. It checks the options against each other and then runs
 * suite::Validate on the request. Run makes the work folder, writes the criteria file and the
 * request JSON under a new key, and submits the search to a one-slot SearchRunner, relaying its
 * window text until the search is over. WriteOutput then turns the lists magscan wrote into the
 * chosen format, and an extraction may follow. Parse must succeed before Run starts, and the
 * record store is checked before the search runs.
 */
#include "talven/search_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "magscan/format/text_files.h"
#include "suite/catalogue.h"
#include "suite/search_runner.h"
#include "suite/work_folder.h"
#include "talven/command_line.h"
#include "talven/data_extraction.h"
#include "talven/json_views.h"
#include "tools/lib/survey_input.h"
#include "tools/results/selected_tracks.h"
#include "tools/vector/survey_layer.h"
#include "tools/vector/vector_polygons.h"

namespace talven {

// SearchCommand prints this when -h or --help appears anywhere among the arguments, before any
// parsing.
const char* const kSearchUsage =
    "Usage: talven search --db CODE --inventory DIR --work DIR [criteria] [output]\n"
    "Run one search of the inventory DIR/CODE.inv with magscan and print its concise list.\n"
    "\n"
    "Criteria (each optional; together they all apply):\n"
    "  --region W/E/S/N     a box in degrees; W greater than E crosses the 180-degree meridian\n"
    "  --polygon FILE       the polygons of a vector file (GeoJSON, GeoPackage, KML, Shapefile, ...)\n"
    "  --years A-B          surveyed from year A to year B (or one year A)\n"
    "  --added A-B          added to the inventory from date A to date B (YYYYMMDD)\n"
    "  --kind KIND          analog, digital, both, including (data not held) or only (only those)\n"
    "  --param NAME         a surveyed parameter (repeatable): total_field, xyz_components,\n"
    "                       dhz_components, residual_field, radiometrics (aro); bathymetry,\n"
    "                       magnetics, gravity, ... (trk, hyd)\n"
    "  --all-params         a survey needs all the --param parameters, not any one\n"
    "  --survey ID          a survey identifier (repeatable); -ID excludes the surveys instead\n"
    "  --platform WORD      a platform word (repeatable, up to 4); -WORD excludes\n"
    "  --project WORD       a project word (repeatable, up to 4); -WORD excludes\n"
    "  --subset KEY         only among the surveys of the earlier search KEY in the work folder\n"
    "  --title TEXT         the search's title, up to 24 characters\n"
    "\n"
    "Output:\n"
    "  --format FORMAT      table (the list as magscan wrote it, default), csv, json, geojson or\n"
    "                       gpkg (the selected tracks; needs --output)\n"
    "  --complete           the complete list (one line per survey) instead of the concise one\n"
    "  --output FILE        write there instead of standard output\n"
    "  -q, --quiet          no window text and no search key on standard error\n"
    "  --time-limit S       end the search after S seconds (default 3600)\n"
    "  --magscan PATH       the search program (default: $TALVEN_MAGSCAN, else magscan beside talven)\n"
    "\n"
    "Data (the records of the selected surveys, from the record store DIR/CODE.gpkg that\n"
    "import_tracks wrote beside the inventory):\n"
    "  --extract FOLDER     after the search, one file per survey in FOLDER, from the first to the\n"
    "                       last record of its results line; the summary goes to standard error\n"
    "  --extract-format F   mgd77t (the source lines byte for byte), csv (the source columns),\n"
    "                       gpkg or geojson (a point layer with every field); default: mgd77t for\n"
    "                       a store of MGD77T cruises, else csv\n"
    "  --inside             only the records whose points lie inside the search's polygons\n"
    "\n"
    "The search key, the criteria file and everything magscan writes stay in the work folder.\n"
    "Exit status: 0 the search ended (also with no data found), 1 it ended with ERROR (the message\n"
    "on standard error) or could not run, 2 a usage error.\n";

namespace {

// Table, Csv and Json are built as text and go through Emit. GeoJson and GeoPackage are written by
// WriteSurveyLayer straight to --output, which is why Parse requires --output for them.
enum class Format { Table, Csv, Json, GeoJson, GeoPackage };

// An empty string means the option was not given; Parse rejects an empty inventory or work folder.
// When extract_format is unset, DataExtraction receives an empty optional.
struct SearchArguments {
    suite::SearchRequest request;
    std::string inventory, work, output, magscan, extract;
    Format format = Format::Table;
    std::optional<record_store::OutputFormat> extract_format;
    bool complete = false, quiet = false, inside = false;
    // In seconds; Parse accepts 1 to 604800 (seven days).
    long time_limit = 3600;
};

// A list option's entry: "-X" excludes, and the whole list takes one flag.
void AddEntry(std::optional<criteria_tool::CriteriaList>& list, const std::string& option, const std::string& value) {
    // Only a value longer than one character counts as an exclusion, so "-AB12" excludes AB12
    // while a lone "-" is included as the entry "-".
    const bool exclude = value.size() > 1 && value[0] == '-';
    // The first entry fixes the flag for the whole list.
    if (!list) list = criteria_tool::CriteriaList{exclude, {}};
    // For example, "--platform SHIP --platform -PLANE" fails here, because SHIP made the list an
    // including one.
    if (list->exclude != exclude)
        throw UsageError(option + ": a list either includes or excludes; '" + value + "' mixes them");
    list->entries.push_back(exclude ? value.substr(1) : value);
}

// Only the exact lowercase words match; "JSON" is a usage error.
Format FormatOption(const std::string& text) {
    if (text == "table") return Format::Table;
    if (text == "csv") return Format::Csv;
    if (text == "json") return Format::Json;
    if (text == "geojson") return Format::GeoJson;
    if (text == "gpkg") return Format::GeoPackage;
    throw UsageError("--format takes table, csv, json, geojson or gpkg, not '" + text + "'");
}

// Reads every ring of the vector file, turns them into criteria polygons and keeps each polygon's
// vertices as one ring; the notes are dropped. An InputError becomes a UsageError prefixed
// "--polygon: ", so a bad file gives the usage exit status rather than 1.
std::vector<criteria_tool::Ring> PolygonFile(const std::string& path) {
    try {
        std::ostringstream notes;
        const auto polygons = vector_tools::CriteriaPolygons(vector_tools::ReadPolygonRings(path, {}, notes), notes);
        std::vector<criteria_tool::Ring> rings;
        for (const auto& polygon : polygons) rings.push_back(polygon.vertices);
        return rings;
    } catch (const builder::InputError& error) {
        throw UsageError(std::string("--polygon: ") + error.what());
    }
}

// Options may come in any order. A repeated single-valued option keeps its last value, while
// --region, --polygon, --param and the list options accumulate. The cross-option checks and
// Validate run only after the whole list has been read, so they see the final values.
SearchArguments Parse(const std::vector<std::string>& arguments) {
    SearchArguments parsed;
    auto& request = parsed.request;
    ArgumentList list(arguments);
    while (!list.done()) {
        const std::string option = list.next();
        if (option == "--db") request.database = list.value(option);
        else if (option == "--inventory") parsed.inventory = list.value(option);
        else if (option == "--work") parsed.work = list.value(option);
        else if (option == "--region") request.polygons.push_back(RegionOption(list.value(option)));
        else if (option == "--polygon") {
            // The file's rings are appended after any earlier --region or --polygon rings.
            for (auto& ring : PolygonFile(list.value(option))) request.polygons.push_back(std::move(ring));
        } else if (option == "--years") request.years = RangeOption(option, list.value(option));
        else if (option == "--added") request.added = RangeOption(option, list.value(option));
        else if (option == "--kind") request.data_kind = list.value(option);
        else if (option == "--param") {
            // Either --param or --all-params creates the choice on first use. --all-params alone
            // therefore leaves a choice with no names, which the check after the loop rejects.
            if (!request.parameters) request.parameters = suite::ParameterChoice{};
            request.parameters->names.push_back(list.value(option));
        } else if (option == "--all-params") {
            if (!request.parameters) request.parameters = suite::ParameterChoice{};
            request.parameters->all = true;
        } else if (option == "--survey") AddEntry(request.survey_ids, option, list.value(option));
        else if (option == "--platform") AddEntry(request.platform_words, option, list.value(option));
        else if (option == "--project") AddEntry(request.project_words, option, list.value(option));
        else if (option == "--subset") request.subset = list.value(option);
        else if (option == "--title") request.title = list.value(option);
        else if (option == "--format") parsed.format = FormatOption(list.value(option));
        else if (option == "--complete") parsed.complete = true;
        else if (option == "--output") parsed.output = list.value(option);
        else if (option == "-q" || option == "--quiet") parsed.quiet = true;
        else if (option == "--time-limit") parsed.time_limit = WholeOption(option, list.value(option), 1, 86400 * 7);
        else if (option == "--magscan") parsed.magscan = list.value(option);
        else if (option == "--extract") parsed.extract = list.value(option);
        else if (option == "--extract-format") {
            const std::string& value = list.value(option);
            parsed.extract_format = record_store::OutputFormatNamed(value);
            if (!parsed.extract_format)
                throw UsageError("--extract-format takes mgd77t, csv, gpkg or geojson, not '" + value + "'");
        } else if (option == "--inside") parsed.inside = true;
        else if (!option.empty() && option[0] == '-') throw UsageError("unknown option '" + option + "'");
        else throw UsageError("unexpected argument '" + option + "'");
    }
    // The three required options, checked in this order, so only the first one missing is
    // reported.
    if (request.database.empty()) throw UsageError("missing --db CODE");
    if (parsed.inventory.empty()) throw UsageError("missing --inventory DIR");
    if (parsed.work.empty()) throw UsageError("missing --work DIR");
    if ((parsed.format == Format::GeoJson || parsed.format == Format::GeoPackage) && parsed.output.empty())
        throw UsageError("--format geojson and gpkg need --output FILE");
    if (request.parameters && request.parameters->names.empty()) throw UsageError("--all-params needs --param");
    // When both --extract-format and --inside are given without --extract, the message names
    // --inside.
    if (parsed.extract.empty() && (parsed.extract_format || parsed.inside))
        throw UsageError(std::string(parsed.inside ? "--inside" : "--extract-format") + " goes with --extract FOLDER");
    // --inside filters records by the search polygons, so at least one --region or --polygon must
    // be given.
    if (parsed.inside && request.polygons.empty()) throw UsageError("--inside needs --region or --polygon");
    // Every field error goes into one UsageError; each error after the first starts a new line
    // prefixed "talven: ". For example, two errors give "years: ...\ntalven: added: ...".
    const auto errors = suite::Validate(request);
    if (!errors.empty()) {
        std::string text;
        for (const auto& error : errors) text += (text.empty() ? "" : "\ntalven: ") + error.field + ": " + error.message;
        throw UsageError(text);
    }
    return parsed;
}

// The code is padded with spaces to six characters: code "AB" gives "DIR/AB    .inv". A code of
// six or more characters is used unchanged, because the min keeps the subtraction from wrapping.
std::string InventoryPath(const SearchArguments& parsed) {
    const std::string& database = parsed.request.database;
    return parsed.inventory + "/" + database + std::string(6 - std::min<std::size_t>(6, database.size()), ' ') + ".inv";
}

// A file that cannot be opened yields an empty string, not an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Quotes a field only when it holds a comma, a quote or a newline, doubling each quote: a"b
// becomes "a""b".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The header holds the six mileage names of the family plus digital_records. The complete form has
// one row per survey, keyed by project, keld and survey. The concise form has one row per project
// with its survey count. Numbers are written unquoted.
std::string Csv(const suite::ListSummary& summary, Family family, bool complete) {
    std::ostringstream out;
    const auto names = MileageNames(family);
    out << (complete ? "project,keld,survey" : "project,surveys");
    for (const auto& name : names) out << "," << name;
    out << ",digital_records\n";
    if (complete) {
        for (const auto& survey : summary.surveys) {
            out << CsvField(survey.project) << "," << CsvField(survey.keld) << "," << CsvField(survey.survey_id);
            for (auto miles : survey.miles) out << "," << miles;
            out << "," << survey.digital_records << "\n";
        }
    } else {
        for (const auto& project : summary.projects) {
            out << CsvField(project.project) << "," << project.surveys;
            for (auto miles : project.miles) out << "," << miles;
            out << "," << project.digital_records << "\n";
        }
    }
    return out.str();
}

// Without --output the text goes to standard output. Otherwise the file is replaced, and a failed
// write throws runtime_error, which SearchCommand turns into status 1.
void Emit(const SearchArguments& parsed, const std::string& text) {
    if (parsed.output.empty()) {
        std::cout << text;
        return;
    }
    std::ofstream out(parsed.output, std::ios::binary);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + parsed.output);
}

// Both list files are read for every format, even though the vector formats use neither.
void WriteOutput(const SearchArguments& parsed, const suite::WorkFolder& work, const std::string& key,
                 const suite::Finish& finish) {
    const std::string database = parsed.request.database;
    const Family family = FamilyOf(database);
    const std::string complete = ReadAll(work.complete_list(key)), concise = ReadAll(work.concise_list(key));
    switch (parsed.format) {
    case Format::Table:
        // The table format passes magscan's own text through unchanged.
        Emit(parsed, parsed.complete ? complete : concise);
        return;
    case Format::Csv:
        Emit(parsed, Csv(suite::ReadListSummary(complete, concise), family, parsed.complete));
        return;
    case Format::Json: {
        // "ending" is always written as "END" whatever finish.ending holds; Run calls this only
        // after ruling out an Error ending.
        Json body = {{"key", key},
                     {"database", database},
                     {"finish", {{"ending", "END"}, {"message", finish.message}}},
                     {"request", RequestToJson(parsed.request)},
                     {"summary", SummaryJson(suite::ReadListSummary(complete, concise), family)}};
        Emit(parsed, body.dump(2) + "\n");
        return;
    }
    // The selected surveys come from the search's results file joined with the inventory. The
    // notes are dropped, and the layer is written directly to --output.
    case Format::GeoJson:
    case Format::GeoPackage: {
        TextInput results;
        if (!results.open(work.results(key))) throw std::runtime_error("cannot open " + work.results(key));
        const auto selected = results_tools::ReadSelectedSurveys(results, InventoryPath(parsed));
        std::ostringstream notes;
        vector_tools::WriteSurveyLayer(parsed.output,
                                       parsed.format == Format::GeoJson ? vector_tools::VectorFormat::GeoJson
                                                                        : vector_tools::VectorFormat::GeoPackage,
                                       selected, notes);
        return;
    }
    }
}

int Run(const SearchArguments& parsed) {
    std::error_code error;
    // The inventory folder must already exist, but the work folder is made on demand.
    if (!std::filesystem::is_directory(parsed.inventory))
        throw UsageError("--inventory: no folder " + parsed.inventory);
    // The error_code swallows a failure here; the is_directory check that follows reports it
    // instead.
    std::filesystem::create_directories(parsed.work, error);
    if (!std::filesystem::is_directory(parsed.work)) throw UsageError("--work: cannot make the folder " + parsed.work);
    // WorkFolder gets the absolute path, and work.path() is what the runner receives below.
    suite::WorkFolder work(std::filesystem::absolute(parsed.work).string());
    // A subset key must name a search whose results are already in this work folder.
    if (!parsed.request.subset.empty() && !work.has_results(parsed.request.subset))
        throw UsageError("--subset: the work folder holds no results of a search " + parsed.request.subset);
    // Before the search, which would otherwise run for nothing.
    if (!parsed.extract.empty()) RequireStore(StorePathOf(InventoryPath(parsed)));
    // The criteria file is named by the new key and closed at the end of the block, before the
    // runner starts.
    const std::string key = work.new_key();
    {
        std::ofstream criteria(work.criteria(key), std::ios::binary);
        for (const auto& line : suite::CriteriaLines(parsed.request, key, suite::FamilyName(FamilyOf(parsed.request.database))))
            criteria << line << "\n";
        if (!criteria.flush()) throw std::runtime_error("cannot write " + work.criteria(key));
    }
    // A copy of the request is kept as JSON beside the criteria; this write is not checked.
    std::ofstream(work.request(key), std::ios::binary) << RequestToJson(parsed.request).dump(2) << "\n";
    if (!parsed.quiet) std::cerr << "talven: search " << key << " in " << work.path() << "\n";
    suite::RunnerOptions options;
    options.magscan = MagscanPath(parsed.magscan);
    // A single slot, since this command runs exactly one search.
    options.slots = 1;
    options.time_limit = std::chrono::seconds(parsed.time_limit);
    suite::SearchRunner runner(options);
    std::string inventory = std::filesystem::absolute(parsed.inventory).string();
    // The inventory folder is submitted with a trailing slash.
    if (inventory.back() != '/') inventory += '/';
    runner.submit({key, parsed.request.database, inventory, work.path()});
    // Each call returns the window text from offset on, waiting up to 500 ms. Advancing to
    // next_offset means no text is printed twice. The window is read even with --quiet, so the
    // loop still waits until the search is over.
    std::size_t offset = 0;
    for (;;) {
        const auto piece = runner.window(key, offset, std::chrono::milliseconds(500));
        if (!parsed.quiet) std::cerr << piece.text << std::flush;
        offset = piece.next_offset;
        if (piece.over) break;
    }
    const auto progress = runner.progress(key);
    // A search with no progress record, or one that did not reach Ended, counts as failed and
    // gives status 1; "unknown" stands in when no failure text exists.
    if (!progress || progress->state != suite::SearchState::Ended) {
        std::cerr << "talven: search " << key << " failed: " << (progress ? progress->failure : "unknown") << "\n";
        return 1;
    }
    // finish is read only once the state is Ended.
    if (progress->finish->ending == suite::Ending::Error) {
        std::cerr << "talven: search " << key << " ended with ERROR: " << progress->finish->message << "\n";
        return 1;
    }
    // The list output is written before the extraction, so a failing extraction leaves it in
    // place.
    WriteOutput(parsed, work, key, *progress->finish);
    if (!parsed.extract.empty()) {
        DataExtraction extraction{key, StorePathOf(InventoryPath(parsed)), parsed.extract_format, parsed.inside};
        // The extraction summary goes to standard error even with --quiet.
        std::cerr << ExtractSearchData(work, extraction, parsed.extract, true, parsed.extract);
    }
    return 0;
}

}  // namespace

// Help is checked before parsing, so "--db X --help" prints help and nothing else.
int SearchCommand(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments)
        if (argument == "-h" || argument == "--help") {
            std::cout << kSearchUsage;
            return 0;
        }
    SearchArguments parsed;
    try {
        parsed = Parse(arguments);
        return Run(parsed);
    } catch (const UsageError& error) {
        return ReportUsage(error);
    } catch (const std::exception& error) {
        std::cerr << "talven: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace talven
