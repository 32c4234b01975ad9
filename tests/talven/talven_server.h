/*
 * Starts the talven binary's serve command as a child process on port 0, reads its output until
 * the announcement line shows the address, port and optional token, and then hands out HTTP
 * clients aimed at that port. The constructor blocks for up to 20 seconds and throws with all
 * collected output if the line never appears or the child's output ends first. The destructor
 * kills the child and waits at most five seconds for it to exit. A test therefore holds one object
 * for the server's lifetime and asks it for clients.
 */
#pragma once
// `talven serve` started for a test on a free port, with an HTTP client that talks to it.
#include <httplib.h>

#include <chrono>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace talven_test {

class TalvenServer {
public:
    // Starts the server with these options after "serve --listen HOST:0 --web ...".
    TalvenServer(const std::vector<std::string>& options, const std::string& host = "127.0.0.1") {
        // Port 0 lets the server pick its own port, which is then learned from the announcement
        // line rather than chosen here.
        std::vector<std::string> args = {"serve", "--listen", host + ":0", "--web", TALVEN_WEB_BUILD_DIR};
        args.insert(args.end(), options.begin(), options.end());
        child_ = platform::StartChild(std::string(TALVEN_BIN_DIR) + "/talven", args);
        const std::regex serving("talven: serving (http://[^/]+:([0-9]+)/)(\\?token=([0-9a-f]+))?\n");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string chunk;
        while (std::chrono::steady_clock::now() < until) {
            const auto got = child_->read_output(chunk, std::chrono::milliseconds(200));
            // An ended child cannot announce any more, so the loop stops early and the error below
            // carries what it printed.
            if (got == platform::ChildProcess::Output::Ended) break;
            // Output is accumulated rather than matched chunk by chunk, so an announcement split
            // across two reads still matches.
            output_ += chunk;
            std::smatch match;
            if (std::regex_search(output_, match, serving)) {
                address_ = match[1];
                port_ = std::stoi(match[2]);
                token_ = match[4];
                return;
            }
        }
        throw std::runtime_error("talven serve did not start: " + output_);
    }
    ~TalvenServer() {
        child_->kill();
        child_->wait_for_exit(std::chrono::seconds(5));
    }

    int port() const { return port_; }
    const std::string& token() const { return token_; }
    const std::string& address() const { return address_; }
    std::string host_header() const { return "127.0.0.1:" + std::to_string(port_); }
    std::unique_ptr<httplib::Client> client() const {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
        // Reads wait up to 30 seconds before the client gives up on a response.
        client->set_read_timeout(30, 0);
        return client;
    }

private:
    std::unique_ptr<platform::ChildProcess> child_;
    std::string output_, address_, token_;
    int port_ = 0;
};

}  // namespace talven_test
