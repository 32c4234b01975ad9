#pragma once
// `talven serve`: the web page and its JSON API over HTTP, for one work folder and the data bases
// of some inventory folders. Safe by default: it listens on the loopback address, asks for a token
// when it listens anywhere else, checks the Host and Origin headers, takes JSON bodies only with
// their content type, caps bodies, uploads and queued searches, and serves a search's files only by
// the names of what the search wrote.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace talven {

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 8077;  // 0: any free port
    std::vector<std::string> inventories;
    std::string work;
    std::string web_folder;  // the built page
    std::string magscan;
    std::size_t slots = 1;
    std::size_t max_waiting = 16;
    std::chrono::seconds time_limit{3600};
    std::string token;  // asked for in every request when not empty
    std::size_t max_body = 1 << 20;    // a JSON request
    std::size_t max_upload = 16 << 20;  // an uploaded polygon file
    std::size_t max_searches = 1000;    // searches kept in the work folder
};

// A random token of 32 hexadecimal digits.
std::string NewToken();

// Whether the address is a loopback address ("127.x.x.x", "::1", "localhost").
bool IsLoopback(const std::string& host);

class WebServer {
public:
    explicit WebServer(ServeOptions options);
    ~WebServer();
    // Binds the address; returns the port, or -1 when the address cannot be bound.
    int bind();
    // Serves until stop(); false when it could not.
    bool run();
    void stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace talven
