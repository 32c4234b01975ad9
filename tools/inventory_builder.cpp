// inventory_builder: makes an inventory (.inv) and its codes file (.cod) from readable text.
// Usage: inventory_builder [options] INPUT FOLDER DATABASE
#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tools/lib/inventory_writer.h"
#include "tools/lib/tool_main.h"

namespace {

constexpr const char* kUsage =
    "Usage: inventory_builder [options] INPUT FOLDER DATABASE\n"
    "  writes FOLDER/DATABASE.inv and FOLDER/DATABASE.cod (the code blank-padded to 6 characters)\n"
    "  DATABASE begins with \"aro\" or \"trk\" and chooses the block layout\n"
    "options:\n"
    "  --order chain|input|reversed|shuffled  order of the blocks in the file (default chain)\n"
    "  --seed N                                seed of the shuffled order (default 1)\n"
    "  --format-version N                      inventory format version (default 40)\n"
    "  --unsorted                              write loc1st 0 (an inventory not yet sorted)\n"
    "  --date-sorted YYYYMMDD                  DateSorted (default: today, or TALVEN_RUN_DATE)\n"
    "  -q, --quiet                             no notes\n"
    "  -h, --help                              show this help\n"
    "      --version                           show the program's version\n";

using builder::UsageError;

// The three positional arguments are kept in the order given: INPUT, FOLDER, DATABASE.
struct Arguments {
    builder::BuildOptions options;
    std::vector<std::string> positional;
};

// std::from_chars must consume the whole text and accepts no blanks or leading '+'; "12x" fails at
// the end check, and "-5" parses but fails the sign test. The upper bound keeps both int32 casts
// below exact.
long long number(const std::string& text, const std::string& option) {
    long long value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc{} || end != text.data() + text.size() || value < 0 || value > 2147483647LL)
        throw UsageError(option + " needs a whole number, not '" + text + "'");
    return value;
}

builder::FileOrder order(const std::string& text) {
    if (text == "chain") return builder::FileOrder::Chain;
    if (text == "input") return builder::FileOrder::Input;
    if (text == "reversed") return builder::FileOrder::Reversed;
    if (text == "shuffled") return builder::FileOrder::Shuffled;
    throw UsageError("--order takes chain, input, reversed or shuffled, not '" + text + "'");
}

Arguments parse(const std::vector<std::string>& args) {
    Arguments parsed;
    // Today's date is set before the loop, so a later --date-sorted replaces it; --date-sorted is
    // checked only as a whole number, not as a date.
    parsed.options.date_sorted = platform::local_date();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A value-taking option consumes the next argument even when it begins with '-'; a
        // repeated option overrides the earlier one.
        const bool has_value = i + 1 < args.size();
        if (arg == "--unsorted") {
            parsed.options.sorted = false;
        } else if (arg == "--order" || arg == "--seed" || arg == "--format-version" || arg == "--date-sorted") {
            if (!has_value) throw UsageError(arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--order") parsed.options.order = order(value);
            else if (arg == "--seed") parsed.options.seed = static_cast<std::uint32_t>(number(value, arg));
            else if (arg == "--format-version") parsed.options.version = static_cast<std::int32_t>(number(value, arg));
            else parsed.options.date_sorted = static_cast<std::int32_t>(number(value, arg));
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw builder::UnknownOption(arg);
        } else {
            parsed.positional.push_back(arg);
        }
    }
    // Options may come anywhere, but exactly three positionals must remain.
    if (parsed.positional.size() != 3) throw UsageError("expected INPUT, FOLDER and DATABASE");
    return parsed;
}

// "--version N", the old spelling of "--format-version N", kept working with a note for one
// release; "--version" alone asks for the program's version.
std::vector<std::string> OldSpellingReplaced(std::vector<std::string> args) {
    // -q anywhere in the arguments, even after --version, silences the note.
    const bool quiet =
        std::any_of(args.begin(), args.end(), [](const std::string& arg) { return arg == "-q" || arg == "--quiet"; });
    // Only "--version" followed by an all-digit argument is rewritten: ["--version", "41", ...]
    // becomes ["--format-version", "41", ...], while "--version" alone or before a non-digit
    // argument is left unchanged.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        const std::string& value = args[i + 1];
        if (args[i] != "--version" || value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
            continue;
        args[i] = "--format-version";
        if (!quiet)
            std::cerr << "inventory_builder: note: --version " << value << " is now --format-version " << value
                      << "; the old spelling goes in the next release\n";
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    // The rewrite happens before RunTool sees the arguments, so a bare --version is the only form
    // of it that reaches RunTool unchanged.
    const std::vector<std::string> given = OldSpellingReplaced(std::vector<std::string>(argv + 1, argv + argc));
    return builder::RunTool("inventory_builder", kUsage, given, [](const std::vector<std::string>& args) {
        const Arguments parsed = parse(args);
        const std::string& database = parsed.positional[2];
        // FamilyOf rejects a code longer than 6 characters or one beginning with neither "aro" nor
        // "trk" before any input is read; the family chooses how the input text is read.
        const builder::Family family = builder::FamilyOf(database);
        const builder::InventoryInput input = builder::ReadInventoryFile(parsed.positional[0], family);
        const builder::BuiltFiles files =
            builder::WriteInventoryFiles(input, parsed.positional[1], database, parsed.options);
        // Blocks start at location 2 and loceof lies one past the last record, so loceof - 1
        // counts the header record plus every block record.
        std::cout << "wrote " << files.inventory << " (surveys: " << input.surveys.size()
                  << ", records: " << files.plan.header.loceof - 1 << ") and " << files.codes << '\n';
    });
}
