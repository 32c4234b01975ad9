/*
 * Parses the options of `talven serve`, prepares the folders and the token, then runs a WebServer
 * until SIGINT or SIGTERM arrives or the server ends. The options fill a ServeOptions, and usage
 * errors go through ReportUsage before anything is made on disk. The work and inventory folders
 * are then made absolute, the page folder and the search program are found, and a token is drawn
 * when the address is off the loopback. The stop signals are blocked before the server and its
 * threads exist. A separate thread waits for them and calls stop, while the main thread binds,
 * prints the address and blocks in run.
 */
#include "talven/serve_command.h"

#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include "talven/command_line.h"
#include "talven/web_server.h"

namespace talven {

// Printed for -h and --help, which end the command with status 0 as soon as they are met, before
// the options after them are read.
const char* const kServeUsage =
    "Usage: talven serve --inventory DIR [--inventory DIR...] --work DIR [options]\n"
    "Serve the search page and its JSON API: draw an area on a map, run searches with magscan,\n"
    "see and download their results. Prints the address to open.\n"
    "\n"
    "  --listen HOST:PORT   the address (default 127.0.0.1:8077; port 0 takes a free port).\n"
    "                       Off the loopback address every request needs the token.\n"
    "  --inventory DIR      a folder of inventories (CODE.inv and CODE.cod); repeatable\n"
    "  --work DIR           the folder of the searches' criteria, results and lists (made if missing)\n"
    "  --token TOKEN        the token to ask for (default: a random one off the loopback address,\n"
    "                       none on it)\n"
    "  --slots N            searches running at once (default: the number of cores)\n"
    "  --max-queued N       searches waiting at most (default 16)\n"
    "  --time-limit S       end a search after S seconds (default 3600)\n"
    "  --web DIR            the built page (default: installed beside talven)\n"
    "  --magscan PATH       the search program (default: $TALVEN_MAGSCAN, else magscan beside talven)\n"
    "  -q, --quiet          print only the address\n";

namespace {

// A folder given with --web is used as it is. Otherwise the installed layout is tried: from
// /proc/self/exe, a binary at /usr/local/bin/talven gives /usr/local/share/talven/web. That folder
// is used only when it holds index.html; if not, the build-time TALVEN_WEB_BUILD_DIR is used.
std::string WebFolder(const std::string& chosen) {
    if (!chosen.empty()) return chosen;
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto installed = self.parent_path().parent_path() / "share" / "talven" / "web";
        if (std::filesystem::is_regular_file(installed / "index.html")) return installed.string();
    }
    return TALVEN_WEB_BUILD_DIR;
}

}  // namespace

int ServeCommand(const std::vector<std::string>& arguments) {
    ServeOptions options;
    // hardware_concurrency may report 0 when the count is unknown, and the max keeps at least one
    // slot.
    options.slots = std::max(1u, std::thread::hardware_concurrency());
    std::string web, magscan;
    bool quiet = false;
    try {
        ArgumentList list(arguments);
        while (!list.done()) {
            const std::string option = list.next();
            if (option == "-h" || option == "--help") {
                std::cout << kServeUsage;
                return 0;
            } else if (option == "--listen") {
                const std::string value = list.value(option);
                // The last colon splits host from port, so IPv6 works: "[::1]:8077" gives host
                // "[::1]" and port "8077". A value starting with a colon, such as ":8077", has no
                // host and is refused.
                const auto colon = value.rfind(':');
                if (colon == std::string::npos || colon == 0)
                    throw UsageError("--listen takes HOST:PORT, not '" + value + "'");
                options.host = value.substr(0, colon);
                // Brackets are stripped only around a non-empty host, so "[::1]" becomes "::1" and
                // "[]" is left as it is.
                if (options.host.size() > 2 && options.host.front() == '[' && options.host.back() == ']')
                    options.host = options.host.substr(1, options.host.size() - 2);
                // Port 0 is accepted here and means that bind takes any free port.
                options.port = static_cast<int>(WholeOption("--listen", value.substr(colon + 1), 0, 65535));
            } else if (option == "--inventory") options.inventories.push_back(list.value(option));
            else if (option == "--work") options.work = list.value(option);
            else if (option == "--token") options.token = list.value(option);
            else if (option == "--slots") options.slots = static_cast<std::size_t>(WholeOption(option, list.value(option), 1, 256));
            else if (option == "--max-queued") options.max_waiting = static_cast<std::size_t>(WholeOption(option, list.value(option), 0, 10000));
            else if (option == "--time-limit") options.time_limit = std::chrono::seconds(WholeOption(option, list.value(option), 1, 86400 * 7));
            else if (option == "--web") web = list.value(option);
            else if (option == "--magscan") magscan = list.value(option);
            else if (option == "-q" || option == "--quiet") quiet = true;
            else if (!option.empty() && option[0] == '-') throw UsageError("unknown option '" + option + "'");
            else throw UsageError("unexpected argument '" + option + "'");
        }
        // These checks come after the loop, so the options may be given in any order.
        if (options.inventories.empty()) throw UsageError("missing --inventory DIR");
        if (options.work.empty()) throw UsageError("missing --work DIR");
        for (const auto& folder : options.inventories)
            if (!std::filesystem::is_directory(folder)) throw UsageError("--inventory: no folder " + folder);
        // An empty token means none is set by hand; one given by hand must have at least 16
        // characters.
        if (!options.token.empty() && options.token.size() < 16) throw UsageError("--token: at least 16 characters");
    } catch (const UsageError& error) {
        return ReportUsage(error);
    }
    std::error_code error;
    // The error is ignored: the is_directory test below decides, and it also accepts a folder that
    // already existed.
    std::filesystem::create_directories(options.work, error);
    if (!std::filesystem::is_directory(options.work)) {
        std::cerr << "talven: cannot make the work folder " << options.work << "\n";
        return 1;
    }
    // Made absolute against the current directory, so later changes of directory do not move these
    // paths.
    options.work = std::filesystem::absolute(options.work).string();
    for (auto& folder : options.inventories) folder = std::filesystem::absolute(folder).string();
    options.web_folder = WebFolder(web);
    options.magscan = MagscanPath(magscan);
    // Only a warning: the server still starts and answers the API without the page.
    if (!std::filesystem::is_regular_file(std::filesystem::path(options.web_folder) / "index.html"))
        std::cerr << "talven: no page in " << options.web_folder << " (only the API is served)\n";
    const bool loopback = IsLoopback(options.host);
    // Off the loopback address a token is always asked for; a random one is drawn when --token was
    // not given.
    if (!loopback && options.token.empty()) options.token = NewToken();
    // SIGINT and SIGTERM are taken by one thread that stops the server, never by a handler in
    // the middle of a request; every thread started from here on has them blocked.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // Threads inherit the signal mask, so blocking here, before the WebServer and its pool exist,
    // leaves sigwait in the stopper as the only receiver.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    WebServer server(options);
    const int port = server.bind();
    if (port < 0) {
        std::cerr << "talven: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    const std::string host = options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
    std::string address = "http://" + host + ":" + std::to_string(port) + "/";
    // The token travels in the query, and the server answers such a request with a cookie, so the
    // page's later requests carry the token.
    if (!options.token.empty()) address += "?token=" + options.token;
    std::cout << "talven: serving " << address << std::endl;
    if (!quiet) {
        std::cerr << "talven: work folder " << options.work << "\n";
        for (const auto& folder : options.inventories) std::cerr << "talven: inventory folder " << folder << "\n";
        std::cerr << "talven: " << options.slots << " searches at once; stop with Ctrl-C\n";
    }
    // The stopper captures server by reference. It is joined below, before the server is
    // destroyed.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stop_signals, &signal);
        server.stop();
    });
    // Blocks until stop is called or listening fails; false becomes exit status 1.
    const bool served = server.run();
    // Wakes the stopper when the server ended on its own.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // Joining here is required: destroying a joinable std::thread would terminate the program.
    stopper.join();
    return served ? 0 : 1;
}

}  // namespace talven
