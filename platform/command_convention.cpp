/*
 * Splits the suite's standard options out of an argument list, and builds the version line and the
 * two-line usage error text that the programs print.
 */
#include "platform/command_convention.h"

#include "talven/version.h"

namespace platform {

StandardOptions TakeStandardOptions(const std::vector<std::string>& args) {
    StandardOptions options;
    bool help = false, version = false;
    for (const std::string& arg : args) {
        if (arg == "-h" || arg == "--help") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
            continue;
        }
        // Help and version arguments fall through to here and stay in rest; only the quiet options
        // are dropped, by the continue above.
        options.rest.push_back(arg);
    }
    if (help) options.request = StandardRequest::Help;
    else if (version) options.request = StandardRequest::Version;
    return options;
}

std::string VersionLine(std::string_view program) {
    return std::string(program) + " (TALVEN) " + talven::kVersion + "\n";
}

std::string UsageErrorText(std::string_view program, std::string_view what) {
    const std::string name(program);
    return name + ": " + std::string(what) + "\nTry '" + name + " --help'.\n";
}

// A lone "-" is one character long, so it is not an option; "-x" and "--" are.
bool LooksLikeOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace platform
