/*
 * Serves the search page and its JSON API over httplib. The constructor maps the built page's
 * files to request paths and installs the routes. A pre-routing check of Host, Origin and token
 * guards every route, and the error and exception handlers turn failures into JSON error bodies.
 * The API routes lean on the Catalogue, the WorkFolder and the SearchRunner held in State.
 * Extractions run on their own threads and are kept in a map by "KEY/NAME" under extraction_mutex,
 * while work_mutex serialises new keys, deletions and downloads made on demand. The caller
 * constructs the server, calls bind, then run, and calls stop from another thread.
 */
#include "talven/web_server.h"

#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "suite/catalogue.h"
#include "suite/search_runner.h"
#include "suite/work_folder.h"
#include "talven/data_extraction.h"
#include "talven/json_views.h"
#include "talven/search_exports.h"
#include "tools/lib/survey_input.h"
#include "tools/vector/vector_polygons.h"

namespace talven {
namespace fs = std::filesystem;

namespace {

// This is both the type of every JSON answer and the prefix required of a request's Content-Type,
// so "application/json; charset=utf-8" is accepted.
constexpr const char* kJson = "application/json";
// Set by allowed when the token comes in the query, and read back from the Cookie header on later
// requests.
constexpr const char* kTokenCookie = "talven_token";

// A file that cannot be opened reads as an empty string, not an error. Callers that parse it then
// fail and fall back.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looked up by the extension with its dot, case-sensitively: "app.js" gets text/javascript, while
// ".PNG" or no extension falls back to text/plain.
std::string ContentTypeOf(const std::string& path) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},   {".json", "application/json"},
        {".png", "image/png"},                 {".svg", "image/svg+xml"},
        {".map", "application/json"},          {".gpkg", "application/geopackage+sqlite3"},
        {".geojson", "application/geo+json"},  {".ico", "image/x-icon"},
        {".csv", "text/csv; charset=utf-8"},    {".m77t", "text/plain; charset=utf-8"}};
    const auto found = types.find(fs::path(path).extension().string());
    return found == types.end() ? "text/plain; charset=utf-8" : found->second;
}

// A file sent in pieces, so that a large extraction never sits in memory whole. The open stream
// keeps the file's content even when the file is removed meanwhile.
void SendFile(httplib::Response& res, const std::string& path) {
    // Held by a shared_ptr that the provider lambda copies, so the stream stays open across
    // httplib's calls after SendFile returns.
    auto in = std::make_shared<std::ifstream>(path, std::ios::binary);
    std::error_code error;
    // The size is taken up front because the content provider is given the total length before any
    // byte is read.
    const auto size = fs::file_size(path, error);
    if (!*in || error) throw std::runtime_error("cannot read " + fs::path(path).filename().string());
    // An empty file gets an empty body directly, with no provider.
    if (size == 0) {
        res.set_content("", ContentTypeOf(path));
        return;
    }
    res.set_content_provider(static_cast<std::size_t>(size), ContentTypeOf(path),
                             [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 // Each call reads at most 64 KiB at the offset httplib asks for,
                                 // and httplib calls again for the rest. When it asks for the
                                 // remainder each time, a 200000-byte file goes as 65536, 65536,
                                 // 65536 and 3392 bytes.
                                 std::vector<char> buffer(std::min<std::size_t>(length, 1 << 16));
                                 in->seekg(static_cast<std::streamoff>(offset));
                                 in->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                                 const auto got = static_cast<std::size_t>(in->gcount());
                                 // Reading nothing, for example from a file cut short, or a failed
                                 // write to a closed connection, returns false and ends the
                                 // response.
                                 return got > 0 && sink.write(buffer.data(), got);
                             });
}

void SendJson(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), kJson);
}

// One error for one field, in the same ErrorsJson shape the validation errors use.
void SendError(httplib::Response& res, int status, const std::string& field, const std::string& message) {
    SendJson(res, status, ErrorsJson({{field, message}}));
}

// The JSON body of a request for `what` ("a search request"), or none after answering with the
// reason it cannot be read.
std::optional<Json> JsonBody(const httplib::Request& req, httplib::Response& res, const std::string& what,
                             std::size_t max_body) {
    // rfind at position 0 is a prefix test. A missing Content-Type header reads as empty and fails
    // it with 415.
    if (req.get_header_value("Content-Type").rfind(kJson, 0) != 0) {
        SendError(res, 415, "Content-Type", what + " is sent as application/json");
        return std::nullopt;
    }
    // The JSON limit is max_body, which is separate from the payload limit that routes sets from
    // max_upload for every request.
    if (req.body.size() > max_body) {
        SendError(res, 413, "body", what + " is at most " + std::to_string(max_body) + " bytes");
        return std::nullopt;
    }
    try {
        // Any JSON value is returned, even an array or a number, so callers still check its shape.
        return Json::parse(req.body);
    } catch (const Json::parse_error& error) {
        SendError(res, 400, "body", std::string("not JSON: ") + error.what());
        return std::nullopt;
    }
}

// Compares two secrets in time that does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b) {
    // Only the lengths end the comparison early. Equal lengths always go through every byte.
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    // Any differing bit anywhere leaves difference non-zero.
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Splits the Cookie header at ';' and skips leading spaces. It returns the value after "NAME=", or
// empty when the cookie is missing. "a=1; talven_token=abc" gives "abc", and the "=" keeps
// "talven_token2=x" from matching.
std::string CookieValue(const std::string& cookies, const std::string& name) {
    std::istringstream in(cookies);
    std::string part;
    while (std::getline(in, part, ';')) {
        const auto start = part.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        part = part.substr(start);
        if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
    }
    return {};
}

}  // namespace

// Draws 32 hex digits, one draw from random_device per digit, reduced modulo 16.
std::string NewToken() {
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 32; ++i) token.push_back(kHex[random() % 16]);
    return token;
}

namespace {

// The lines of a piece of window text as Server-Sent Events data lines.
std::string EventText(const std::string& event, const std::string& data) {
    // Every line of data becomes one "data:" line with its trailing CR removed, and a blank line
    // ends the event. "a\r\nb" gives "event: window\ndata: a\ndata: b\n\n". Empty data still gives
    // one empty "data:" line, and a trailing newline adds an empty one at the end.
    std::string text = "event: " + event + "\n";
    std::size_t start = 0;
    while (start <= data.size()) {
        const auto end = data.find('\n', start);
        std::string line = data.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += "data: " + line + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return text + "\n";
}

}  // namespace

// Counts "localhost", "::1", "[::1]" and any address starting "127." as loopback. Any other name,
// including a LAN address, is not.
bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

// An extraction of a search's records running for the page, and how far it has come.
struct ExtractionJob {
    std::atomic<std::uint64_t> read{0}, total{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;  // guards the texts
    std::string state = "running", summary, error;
    std::thread thread;
};

struct WebServer::State {
    // The other members are built from the options member, not the parameter. This works only
    // because options is declared first below, and members are initialised in declaration order.
    explicit State(ServeOptions serve_options)
        : options(std::move(serve_options)),
          catalogue(options.inventories),
          work(options.work),
          runner(RunnerOptionsOf(options)) {}
    // Stops and joins every extraction, since each worker thread uses this State through its
    // captured this pointer.
    ~State() { stop_extractions(""); }

    static suite::RunnerOptions RunnerOptionsOf(const ServeOptions& options) {
        suite::RunnerOptions runner;
        runner.magscan = options.magscan;
        runner.slots = options.slots;
        runner.max_waiting = options.max_waiting;
        runner.time_limit = options.time_limit;
        return runner;
    }

    ServeOptions options;
    suite::Catalogue catalogue;
    suite::WorkFolder work;
    suite::SearchRunner runner;
    httplib::Server server;
    // Keys are request paths such as "/index.html" or "/js/app.js". Only files present when the
    // server was made are listed.
    std::map<std::string, std::string> pages;  // request path -> file of the built page
    std::mutex work_mutex;                     // new keys, deletions and downloads made on demand
    std::mutex extraction_mutex;
    std::map<std::string, std::shared_ptr<ExtractionJob>> extractions;  // by "KEY/NAME"
    // Stays -1 until bind succeeds. allowed compares Host headers against it.
    int port = -1;
    // Checked by start_extraction against the jobs whose state is "running".
    static constexpr std::size_t kMaxExtractions = 2;  // running at once: each reads a store from end to end

    void routes();
    bool allowed(const httplib::Request& req, httplib::Response& res) const;
    std::optional<std::string> search_key(const httplib::Request& req, httplib::Response& res) const;
    Json search_json(const std::string& key, bool with_summary);
    std::optional<std::string> inventory_of(const std::string& key);
    std::string database_of(const std::string& key) const;

    void create_search(const httplib::Request& req, httplib::Response& res);
    void search_events(const std::string& key, httplib::Response& res);
    void search_file(const std::string& key, const std::string& name, httplib::Response& res);
    void delete_search(const std::string& key, httplib::Response& res);
    void polygons_from_file(const httplib::Request& req, httplib::Response& res);
    void start_extraction(const std::string& key, const httplib::Request& req, httplib::Response& res);
    void extraction_state(const std::string& key, const std::string& name, httplib::Response& res);
    Json extraction_json(const std::string& key, const std::string& name, ExtractionJob* job) const;
    // Stops the extractions of the search `key` (of every search when empty) and waits for them.
    void stop_extractions(const std::string& key);
};

WebServer::WebServer(ServeOptions options) : state_(std::make_unique<State>(std::move(options))) {
    auto& options_ = state_->options;
    // A server made off the loopback without a token gets a random one here too, whoever
    // constructs it.
    if (!IsLoopback(options_.host) && options_.token.empty()) options_.token = NewToken();
    std::error_code error;
    // A missing or unreadable page folder ends the walk quietly, which leaves no pages and only
    // the API.
    for (auto it = fs::recursive_directory_iterator(options_.web_folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
        {
            // Built by appending: GCC 12 warns falsely on a literal + a temporary string.
            std::string name = "/";
            // The path is relative to the page folder with forward slashes, so web/js/app.js is
            // served at "/js/app.js".
            name.append(fs::relative(it->path(), options_.web_folder).generic_string());
            state_->pages[name] = it->path().string();
        }
    // The bare "/" serves index.html, and the OpenAPI document is also reachable under /api.
    if (state_->pages.count("/index.html")) state_->pages["/"] = state_->pages["/index.html"];
    if (state_->pages.count("/openapi.json")) state_->pages["/api/openapi.json"] = state_->pages["/openapi.json"];
    state_->routes();
}

WebServer::~WebServer() = default;

int WebServer::bind() {
    auto& state = *state_;
    // With port 0 the system picks the port, and bind_to_any_port returns it. Otherwise state.port
    // is set only when binding succeeds, so a failure returns -1.
    if (state.options.port == 0) state.port = state.server.bind_to_any_port(state.options.host);
    else if (state.server.bind_to_port(state.options.host, state.options.port)) state.port = state.options.port;
    return state.port;
}

// Blocks, serving until stop is called. It returns false when listening fails.
bool WebServer::run() { return state_->server.listen_after_bind(); }

void WebServer::stop() { state_->server.stop(); }

// The checks every request passes before its route: the Host header names this server (against
// DNS rebinding), an Origin header is this server's own (against cross-site requests), and the
// token is given when one is asked for.
bool WebServer::State::allowed(const httplib::Request& req, httplib::Response& res) const {
    const std::string host = req.get_header_value("Host");
    if (IsLoopback(options.host)) {
        const std::string port_text = ":" + std::to_string(port);
        const bool known = host == "127.0.0.1" + port_text || host == "localhost" + port_text ||
                           host == "[::1]" + port_text || host == options.host + port_text;
        if (!known) {
            SendError(res, 403, "Host", "this server answers only to its own loopback address, not '" + host + "'");
            return false;
        }
    }
    const std::string origin = req.get_header_value("Origin");
    if (!origin.empty() && origin != "http://" + host) {
        SendError(res, 403, "Origin", "requests from '" + origin + "' are not accepted");
        return false;
    }
    // Without a token only the Host and Origin checks apply.
    if (options.token.empty()) return true;
    std::string given;
    const std::string authorization = req.get_header_value("Authorization");
    // The token is taken from the first source present: a Bearer header (the 7 skips "Bearer "),
    // then the token query parameter, then the cookie.
    if (authorization.rfind("Bearer ", 0) == 0) given = authorization.substr(7);
    else if (req.has_param("token")) given = req.get_param_value("token");
    else given = CookieValue(req.get_header_value("Cookie"), kTokenCookie);
    if (!SameSecret(given, options.token)) {
        SendError(res, 401, "token", given.empty() ? "this server asks for its token (printed when it started)"
                                                   : "the token is not this server's");
        return false;
    }
    // The page keeps the token as a cookie, so that its own requests carry it.
    if (req.has_param("token"))
        res.set_header("Set-Cookie", std::string(kTokenCookie) + "=" + options.token + "; Path=/; HttpOnly; SameSite=Strict");
    return true;
}

std::optional<std::string> WebServer::State::search_key(const httplib::Request& req, httplib::Response& res) const {
    // The first capture group of the route's pattern, which is one path segment.
    const std::string key = req.matches[1];
    // The key's form is checked before it is used to look anything up in the work folder.
    if (!suite::IsSearchKey(key)) {
        SendError(res, 400, "key", "a search key is 1 to 8 upper-case letters and digits");
        return std::nullopt;
    }
    if (!work.has_search(key)) {
        SendError(res, 404, "key", "no search " + key + " in the work folder");
        return std::nullopt;
    }
    return key;
}

std::string WebServer::State::database_of(const std::string& key) const {
    try {
        // On any failure to read or parse, database_of returns an empty string.
        const Json request = Json::parse(ReadAll(work.request(key)));
        return request.value("database", "");
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<std::string> WebServer::State::inventory_of(const std::string& key) {
    const auto entry = catalogue.find(database_of(key));
    if (!entry) return std::nullopt;
    // The code is padded with spaces to six characters: code "AB12" in its folder gives "AB12
    // .inv".
    return entry->folder + entry->code + std::string(6 - entry->code.size(), ' ') + ".inv";
}

// Searches this run knows take their state from the runner. Others are "ended" when a finish file
// exists and "unfinished" when not. The export names are listed whenever the search ended with END
// and has results, because exports are made on demand when first asked for.
Json WebServer::State::search_json(const std::string& key, bool with_summary) {
    Json body = {{"key", key}};
    Json request = Json::object();
    try {
        // A missing or malformed request file leaves an empty object, so title and database read
        // as "".
        request = Json::parse(ReadAll(work.request(key)));
    } catch (const std::exception&) {
    }
    body["request"] = request;
    body["title"] = request.value("title", "");
    body["database"] = request.value("database", "");
    std::optional<suite::Finish> finish;
    if (const auto progress = runner.progress(key)) {
        body["state"] = suite::StateName(progress->state);
        if (progress->state == suite::SearchState::Queued) body["queue_position"] = progress->queue_position;
        if (!progress->failure.empty()) body["failure"] = progress->failure;
        finish = progress->finish;
    } else {
        finish = suite::ReadFinishFile(work.finish_file(key));
        body["state"] = finish ? "ended" : "unfinished";
    }
    body["finish"] = finish ? Json{{"ending", finish->ending == suite::Ending::End ? "END" : "ERROR"},
                                   {"message", finish->message}}
                            : Json(nullptr);
    Json files = Json::array();
    for (const auto& file : work.files(key, ExtractionNames(key))) files.push_back(file.name);
    if (finish && finish->ending == suite::Ending::End && fs::is_regular_file(work.results(key)))
        for (const auto& name : ExportNames(key)) files.push_back(name);
    body["files"] = files;
    // Only with with_summary, and only after END. A summary that cannot be read is reported in
    // summary_problem instead of failing the whole answer.
    if (with_summary && finish && finish->ending == suite::Ending::End) {
        try {
            body["summary"] = SummaryJson(
                suite::ReadListSummary(ReadAll(work.complete_list(key)), ReadAll(work.concise_list(key))),
                FamilyOf(body["database"].get<std::string>()));
        } catch (const std::exception& error) {
            body["summary_problem"] = error.what();
        }
    }
    return body;
}

void WebServer::State::create_search(const httplib::Request& req, httplib::Response& res) {
    const std::optional<Json> read = JsonBody(req, res, "a search request", options.max_body);
    if (!read) return;
    const Json& body = *read;
    std::vector<suite::FieldError> errors;
    suite::SearchRequest request = RequestFromJson(body, errors);
    // Validation runs only when the conversion from JSON found no errors.
    if (errors.empty()) errors = suite::Validate(request);
    if (!errors.empty()) {
        SendJson(res, 400, ErrorsJson(errors));
        return;
    }
    const auto entry = catalogue.find(request.database);
    if (!entry) {
        SendError(res, 400, "database", "no data base '" + request.database + "' in the inventory folders");
        return;
    }
    if (!request.subset.empty() && !work.has_results(request.subset)) {
        SendError(res, 400, "subset", "no search " + request.subset + " with results in the work folder");
        return;
    }
    std::string key;
    {
        // Holding work_mutex makes the queue and capacity checks, the new key and its files one
        // step against other creations and deletions.
        std::lock_guard lock(work_mutex);
        // The full-queue answer is 503 with Retry-After: 10.
        if (runner.waiting() >= options.max_waiting) {
            SendError(res, 503, "queue", "the queue is full: " + std::to_string(runner.waiting()) + " searches wait");
            res.set_header("Retry-After", "10");
            return;
        }
        if (work.keys().size() >= options.max_searches) {
            SendError(res, 507, "work", "the work folder holds " + std::to_string(options.max_searches) +
                                            " searches already; delete some first");
            return;
        }
        try {
            key = work.new_key();
            std::ofstream criteria(work.criteria(key), std::ios::binary);
            for (const auto& line : suite::CriteriaLines(request, key, suite::FamilyName(entry->family)))
                criteria << line << "\n";
            std::ofstream(work.request(key), std::ios::binary) << RequestToJson(request).dump(2) << "\n";
            // The criteria are flushed and checked before submit, so a search is not queued on a
            // criteria file that failed to write.
            if (!criteria.flush()) throw std::runtime_error("cannot write " + work.criteria(key));
            runner.submit({key, request.database, entry->folder, work.path()});
        } catch (const suite::QueueFull& error) {
            // When submit reports a full queue, the new key's folder is removed.
            work.remove(key);
            SendError(res, 503, "queue", error.what());
            return;
        }
    }
    // The answer is 202 with the new search's address, and its body is the same shape as GET of
    // that search.
    res.set_header("Location", "/api/searches/" + key);
    SendJson(res, 202, search_json(key, false));
}

void WebServer::State::search_events(const std::string& key, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    // Per-connection progress, shared through a shared_ptr by the repeated provider calls.
    struct Stream {
        std::size_t offset = 0;
        std::string last_state;
        bool sent_old = false;
    };
    auto stream = std::make_shared<Stream>();
    // httplib calls this again and again while it returns true and done has not been called. Each
    // call waits at most a second for new window text.
    res.set_chunked_content_provider("text/event-stream", [this, key, stream](std::size_t, httplib::DataSink& sink) {
        // The runner knows only searches of this run. Any other search sends its stored window and
        // its end at once, then closes the stream.
        if (!runner.progress(key)) {
            // A search of an earlier run of the server: its window as it was kept, then its end.
            const std::string text = EventText("window", ReadAll(work.window(key))) +
                                     EventText("end", search_json(key, false).dump());
            sink.write(text.data(), text.size());
            sink.done();
            return true;
        }
        const auto piece = runner.window(key, stream->offset, std::chrono::milliseconds(1000));
        // next_offset carries the position forward, so each window text is sent once.
        stream->offset = piece.next_offset;
        std::string text;
        const auto progress = runner.progress(key);
        const Json state = {{"state", progress ? suite::StateName(progress->state) : "ended"},
                            {"queue_position", progress ? progress->queue_position : 0}};
        // A state event goes only when the state or queue position differs from the last one sent;
        // the dumped JSON text is what is compared.
        if (state.dump() != stream->last_state) {
            stream->last_state = state.dump();
            text += EventText("state", state.dump());
        }
        if (!piece.text.empty()) text += EventText("window", piece.text);
        if (piece.over) text += EventText("end", search_json(key, false).dump());
        if (text.empty()) text = ": waiting\n\n";  // keeps the connection and finds a closed one
        // A failed write means the client left, and returning false ends the stream.
        if (!sink.write(text.data(), text.size())) return false;
        if (piece.over) sink.done();
        return true;
    });
}

// The allowed names are the exports and extractions of this key. An export that is missing and
// asked for is made first, under work_mutex, and then looked up again.
void WebServer::State::search_file(const std::string& key, const std::string& name, httplib::Response& res) {
    const auto exports = ExportNames(key);
    std::vector<std::string> names = exports;
    for (auto& extracted : ExtractionNames(key)) names.push_back(std::move(extracted));
    auto file = work.file(key, name, names);
    if (!file && std::find(exports.begin(), exports.end(), name) != exports.end()) {
        const auto finish = suite::ReadFinishFile(work.finish_file(key));
        const auto inventory = inventory_of(key);
        // Exports need a search that ended with END, its results file, and the inventory of its
        // data base; otherwise the answer is 409.
        if (!finish || finish->ending != suite::Ending::End || !fs::is_regular_file(work.results(key)) || !inventory) {
            SendError(res, 409, "name", name + " is made from the results of a search that ended, with its inventory");
            return;
        }
        try {
            // Serialises the making of exports, so two requests for the same download do not make
            // it at once.
            std::lock_guard lock(work_mutex);
            Json request = Json::parse(ReadAll(work.request(key)));
            MakeExport(work, key, name, *inventory, request.value("title", ""));
        } catch (const std::exception& error) {
            SendError(res, 500, "name", std::string("cannot make ") + name + ": " + error.what());
            return;
        }
        file = work.file(key, name, names);
    }
    if (!file) {
        SendError(res, 404, "name", "the search " + key + " has no file '" + name + "'");
        return;
    }
    // The stored name is sent in quotes as the download's file name.
    res.set_header("Content-Disposition", "attachment; filename=\"" + file->name + "\"");
    SendFile(res, file->path);
}

void WebServer::State::delete_search(const std::string& key, httplib::Response& res) {
    // Extractions are stopped first because they write into the search folder. Then the run is
    // cancelled and waited for, at most ten seconds, before the folder is removed and the runner
    // drops its record.
    stop_extractions(key);
    runner.cancel(key);
    runner.wait_until_over(key, std::chrono::seconds(10));
    std::lock_guard lock(work_mutex);
    work.remove(key);
    runner.forget(key);
    SendJson(res, 200, {{"deleted", key}});
}

Json WebServer::State::extraction_json(const std::string& key, const std::string& name, ExtractionJob* job) const {
    Json body = {{"name", name}, {"file", "/api/searches/" + key + "/files/" + name}};
    // No job in memory means only the finished file is there, for example from an earlier run of
    // the server, so it is reported as done.
    if (!job) {
        body["state"] = "done";
        return body;
    }
    std::lock_guard lock(job->mutex);
    body["state"] = job->state;
    body["read"] = job->read.load();
    body["total"] = job->total.load();
    if (!job->summary.empty()) body["summary"] = job->summary;
    if (!job->error.empty()) body["error"] = job->error;
    return body;
}

void WebServer::State::start_extraction(const std::string& key, const httplib::Request& req, httplib::Response& res) {
    const std::optional<Json> read = JsonBody(req, res, "an extraction request", options.max_body);
    if (!read) return;
    const Json& body = *read;
    // The body must be an object with a string format, and inside, when given, must be a boolean;
    // it defaults to false.
    if (!body.is_object() || !body.contains("format") || !body["format"].is_string()) {
        SendError(res, 400, "format", "give the format: mgd77t, csv, gpkg or geojson");
        return;
    }
    const auto format = record_store::OutputFormatNamed(body["format"].get<std::string>());
    if (!format) {
        SendError(res, 400, "format", "the format is mgd77t, csv, gpkg or geojson, not '" +
                                          body["format"].get<std::string>() + "'");
        return;
    }
    if (body.contains("inside") && !body["inside"].is_boolean()) {
        SendError(res, 400, "inside", "inside is true or false");
        return;
    }
    const bool inside = body.value("inside", false);
    const auto finish = suite::ReadFinishFile(work.finish_file(key));
    const auto inventory = inventory_of(key);
    if (!finish || finish->ending != suite::Ending::End || !fs::is_regular_file(work.results(key)) || !inventory) {
        SendError(res, 409, "key", "records are extracted from the results of a search that ended, with its inventory");
        return;
    }
    const std::string store = StorePathOf(*inventory);
    if (!fs::is_regular_file(store)) {
        SendError(res, 409, "store", "the data base " + database_of(key) + " has no record store " +
                                         fs::path(store).filename().string() + ": import it with import_tracks");
        return;
    }
    // The file name depends on the key, the format and inside, so every combination is its own
    // extraction.
    const std::string name = ExtractionName(key, *format, inside);
    const std::string path = work.search_folder(key) + name;
    // Held for the rest of the method, so two requests cannot both start the same name. The worker
    // takes only its job's mutex, so taking a job mutex inside this lock cannot deadlock with it.
    std::lock_guard lock(extraction_mutex);
    const auto found = extractions.find(key + "/" + name);
    // A running job with this name is answered with 202 again, not started twice.
    if (found != extractions.end()) {
        std::lock_guard job_lock(found->second->mutex);
        if (found->second->state == "running") {
            res.set_header("Location", "/api/searches/" + key + "/extractions/" + name);
            SendJson(res, 202, {{"name", name}, {"state", "running"}});
            return;
        }
    }
    // A finished file is never made again. With its job still in the map, the answer includes the
    // job's summary.
    if (fs::is_regular_file(path)) {
        SendJson(res, 200, extraction_json(key, name, found == extractions.end() ? nullptr : found->second.get()));
        return;
    }
    std::size_t running = 0;
    for (const auto& entry : extractions) {
        std::lock_guard job_lock(entry.second->mutex);
        running += entry.second->state == "running";
    }
    // The limit counts running jobs of all searches together.
    if (running >= kMaxExtractions) {
        SendError(res, 503, "extractions", std::to_string(running) + " extractions are running; try again when one is done");
        res.set_header("Retry-After", "5");
        return;
    }
    if (found != extractions.end()) {
        // A job that stopped or failed is replaced. Its thread must be joined before the
        // std::thread is destroyed with the map entry, or the program terminates.
        if (found->second->thread.joinable()) found->second->thread.join();
        extractions.erase(found);
    }
    auto job = std::make_shared<ExtractionJob>();
    extractions[key + "/" + name] = job;
    DataExtraction extraction{key, store, format, inside};
    // Written under another name first, so that a download never gets half a file.
    const std::string partial = work.search_folder(key) + "making-" + name;
    // The worker captures job by shared_ptr, so the job outlives its map entry. It captures this,
    // so the State must outlive the worker, which the destructor's stop_extractions ensures.
    job->thread = std::thread([this, job, extraction, partial, path, name] {
        // Called during the extraction to publish progress. Its result becomes false once stop is
        // set.
        const auto progress = [&job](std::uint64_t read, std::uint64_t total) {
            job->read = read;
            job->total = total;
            return !job->stop;
        };
        std::string summary, error, state = "done";
        try {
            summary = ExtractSearchData(work, extraction, partial, false, name, progress);
            // The rename happens only after the extraction returned, so the final name appears
            // only with a complete file.
            fs::rename(partial, path);
        } catch (const record_store::ExtractionStopped&) {
            state = "stopped";
        } catch (const std::exception& what) {
            state = "failed";
            error = what.what();
            // The partial file's name means nothing to the user.
            for (auto at = error.find(partial); at != std::string::npos; at = error.find(partial))
                error.replace(at, partial.size(), name);
        }
        // A stopped or failed run leaves no partial file behind. A failure to remove it is
        // ignored.
        if (state != "done") {
            std::error_code ignored;
            fs::remove(partial, ignored);
        }
        // State, summary and error change together under the mutex, so a reader never sees "done"
        // without its summary.
        std::lock_guard job_lock(job->mutex);
        job->state = state;
        job->summary = summary;
        job->error = error;
    });
    res.set_header("Location", "/api/searches/" + key + "/extractions/" + name);
    SendJson(res, 202, {{"name", name}, {"state", "running"}});
}

void WebServer::State::extraction_state(const std::string& key, const std::string& name, httplib::Response& res) {
    // Only names that ExtractionNames gives for this key are accepted, so no other file in the
    // folder can be asked about.
    const auto names = ExtractionNames(key);
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        SendError(res, 404, "name", "the search " + key + " has no extraction '" + name + "'");
        return;
    }
    std::lock_guard lock(extraction_mutex);
    const auto found = extractions.find(key + "/" + name);
    if (found != extractions.end()) {
        SendJson(res, 200, extraction_json(key, name, found->second.get()));
        return;
    }
    if (fs::is_regular_file(work.search_folder(key) + name)) {
        SendJson(res, 200, extraction_json(key, name, nullptr));
        return;
    }
    SendError(res, 404, "name", "no extraction " + name + " was started");
}

void WebServer::State::stop_extractions(const std::string& key) {
    std::lock_guard lock(extraction_mutex);
    for (auto it = extractions.begin(); it != extractions.end();) {
        // Matching the prefix "KEY/" keeps the key "A" from stopping the jobs of "AB". An empty
        // key matches all.
        if (!key.empty() && it->first.rfind(key + "/", 0) != 0) {
            ++it;
            continue;
        }
        it->second->stop = true;
        // The join happens while extraction_mutex is held, which cannot block, because the worker
        // never takes that mutex.
        if (it->second->thread.joinable()) it->second->thread.join();
        it = extractions.erase(it);
    }
}

void WebServer::State::polygons_from_file(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.get_param_value("name");
    // The extension of the name parameter chooses the reader; the upload's own content is not
    // looked at for this.
    const std::string extension = fs::path(name).extension().string();
    static const std::vector<std::string> accepted = {".geojson", ".json", ".gpkg", ".kml", ".zip"};
    if (std::find(accepted.begin(), accepted.end(), extension) == accepted.end()) {
        SendError(res, 400, "name", "upload a .geojson, .json, .gpkg, .kml or zipped Shapefile (.zip), not '" + name + "'");
        return;
    }
    if (req.body.empty()) {
        SendError(res, 400, "file", "the upload is empty");
        return;
    }
    // mkdtemp replaces the XXXXXX in place, in the string's own buffer, and makes a folder only
    // this request uses.
    std::string folder = (fs::temp_directory_path() / "talven_upload_XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        SendError(res, 500, "file", "cannot make a folder for the upload");
        return;
    }
    const std::string path = folder + "/upload" + extension;
    std::ofstream(path, std::ios::binary) << req.body;
    try {
        std::ostringstream notes;
        // A zipped Shapefile is read inside the archive through a /vsizip/ path.
        const std::string source = extension == ".zip" ? "/vsizip/" + path : path;
        const auto polygons = vector_tools::CriteriaPolygons(vector_tools::ReadPolygonRings(source, {}, notes), notes);
        Json rings = Json::array();
        for (const auto& polygon : polygons) {
            Json ring = Json::array();
            // Each vertex goes as [lon, lat], longitude first as in GeoJSON.
            for (const auto& vertex : polygon.vertices) ring.push_back({vertex.lon, vertex.lat});
            rings.push_back(ring);
        }
        SendJson(res, 200, {{"polygons", rings}, {"notes", notes.str()}});
    } catch (const std::exception& error) {
        std::string message = error.what();
        // The upload's temporary name means nothing to the user.
        for (auto at = message.find(path); at != std::string::npos; at = message.find(path)) message.replace(at, path.size(), name);
        SendError(res, 400, "file", message);
    }
    // Reached after success and after a caught error alike, so the upload's folder is removed in
    // both cases.
    std::error_code error;
    fs::remove_all(folder, error);
}

void WebServer::State::routes() {
    // Requests are served by a pool of 24 threads. An event stream keeps its thread busy while its
    // provider keeps running.
    server.new_task_queue = [] { return new httplib::ThreadPool(24); };
    // This limit covers every body, uploads included. JSON bodies are also held to max_body in
    // JsonBody.
    server.set_payload_max_length(options.max_upload);
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Handled ends the request with the error that allowed has already written, and Unhandled
        // lets routing go on.
        return allowed(req, res) ? httplib::Server::HandlerResponse::Unhandled
                                 : httplib::Server::HandlerResponse::Handled;
    });
    server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        // Only empty bodies are filled, so a JSON error that a route already sent, such as a 404
        // for an unknown key, is kept.
        if (!res.body.empty()) return;
        if (res.status == 413) SendError(res, 413, "body", "the request is larger than this server takes");
        else if (res.status == 404) SendError(res, 404, "path", "nothing at " + req.path);
        else SendError(res, res.status, "request", "the request cannot be served");
    });
    // A thrown std::exception becomes a 500 with its message. Any other thrown value becomes
    // "internal error".
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
        std::string message = "internal error";
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& what) {
            message = what.what();
        } catch (...) {
        }
        SendError(res, 500, "server", message);
    });
    server.Get("/api/databases", [this](const httplib::Request&, httplib::Response& res) {
        Json list = Json::array();
        for (const auto& entry : catalogue.entries()) list.push_back(DataBaseJson(entry));
        SendJson(res, 200, {{"databases", list}});
    });
    server.Get("/api/searches", [this](const httplib::Request&, httplib::Response& res) {
        Json list = Json::array();
        for (const auto& key : work.keys()) list.push_back(search_json(key, false));
        SendJson(res, 200, {{"searches", list},
                            {"running", runner.running()},
                            {"waiting", runner.waiting()},
                            {"slots", options.slots}});
    });
    server.Post("/api/searches", [this](const httplib::Request& req, httplib::Response& res) { create_search(req, res); });
    // The patterns must match the whole path, so "/api/searches/AB/events" goes to the events
    // route, not this one.
    server.Get(R"(/api/searches/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        if (const auto key = search_key(req, res)) SendJson(res, 200, search_json(*key, true));
    });
    server.Delete(R"(/api/searches/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        if (const auto key = search_key(req, res)) delete_search(*key, res);
    });
    server.Get(R"(/api/searches/([^/]+)/events)", [this](const httplib::Request& req, httplib::Response& res) {
        if (const auto key = search_key(req, res)) search_events(*key, res);
    });
    server.Get(R"(/api/searches/([^/]+)/tracks)", [this](const httplib::Request& req, httplib::Response& res) {
        const auto key = search_key(req, res);
        if (!key) return;
        const auto inventory = inventory_of(*key);
        const auto finish = suite::ReadFinishFile(work.finish_file(*key));
        // The map's tracks need a search that ended with END, its results and its inventory;
        // anything else is 409.
        if (!inventory || !finish || finish->ending != suite::Ending::End || !fs::is_regular_file(work.results(*key))) {
            SendError(res, 409, "key", "the search " + *key + " has no results to draw");
            return;
        }
        SendJson(res, 200, SelectedTracksJson(work.results(*key), *inventory));
    });
    server.Get(R"(/api/searches/([^/]+)/files/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        if (const auto key = search_key(req, res)) search_file(*key, req.matches[2], res);
    });
    server.Post(R"(/api/searches/([^/]+)/extractions)", [this](const httplib::Request& req, httplib::Response& res) {
        if (const auto key = search_key(req, res)) start_extraction(*key, req, res);
    });
    server.Get(R"(/api/searches/([^/]+)/extractions/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        if (const auto key = search_key(req, res)) extraction_state(*key, req.matches[2], res);
    });
    server.Post("/api/polygons", [this](const httplib::Request& req, httplib::Response& res) { polygons_from_file(req, res); });
    // Last, since routes are tried in order: the page's own files, by name only.
    server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        // Paths are looked up exactly as listed when the server was made, so only the page's own
        // files are served; a query string is not part of req.path.
        const auto page = pages.find(req.path);
        if (page == pages.end()) {
            SendError(res, 404, "path", "nothing at " + req.path);
            return;
        }
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; "
                       "connect-src 'self'; frame-ancestors 'none'");
        // A page file is read whole into the body; large downloads go through SendFile instead.
        res.set_content(ReadAll(page->second), ContentTypeOf(page->second));
    });
}

}  // namespace talven
