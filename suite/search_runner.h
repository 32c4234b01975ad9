#pragma once
// Runs searches as the suite's main program does: for each, `magscan` started as a child process
// with its four arguments (never through a shell), its window text kept as it comes, a time
// limit, and the finish file read at the end. At most `slots` searches run at once; the others
// wait in a queue, in the order they came.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "suite/search_outputs.h"

namespace suite {

struct RunnerOptions {
    std::string magscan;     // path of the search program
    std::size_t slots = 1;   // searches running at once
    std::size_t max_waiting = 64;  // searches queued beyond those running
    std::chrono::seconds time_limit{600};
    std::map<std::string, std::string> environment;  // for each search, on top of the caller's
};

// One search to run: the criteria file is written already.
struct SearchJob {
    std::string key;
    std::string database;
    std::string inventory_folder;
    std::string work_folder;
};

enum class SearchState { Queued, Running, Ended, Failed, Cancelled };
const char* StateName(SearchState state);

struct SearchProgress {
    SearchState state = SearchState::Queued;
    std::size_t queue_position = 0;  // 1 for the next to start, while queued
    std::optional<Finish> finish;    // once ended
    std::string failure;             // why it failed: could not start, time limit, no finish file
    std::size_t window_size = 0;     // characters of window text so far
};

// A piece of a search's window text.
struct WindowPiece {
    std::string text;
    std::size_t next_offset = 0;
    bool over = false;  // the search has ended, failed or was cancelled, and nothing more will come
};

struct QueueFull : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SearchRunner {
public:
    explicit SearchRunner(RunnerOptions options);
    // Kills the searches still running; those waiting are dropped.
    ~SearchRunner();
    SearchRunner(const SearchRunner&) = delete;
    SearchRunner& operator=(const SearchRunner&) = delete;

    // Queues the search. Throws QueueFull when `max_waiting` searches wait already.
    void submit(const SearchJob& job);
    // What the runner knows of the search; none when it never ran here.
    std::optional<SearchProgress> progress(const std::string& key) const;
    // Window text from `offset` on, waiting at most `wait` when there is none yet.
    WindowPiece window(const std::string& key, std::size_t offset, std::chrono::milliseconds wait) const;
    // Waits until the search is over, at most `wait`; true when it is.
    bool wait_until_over(const std::string& key, std::chrono::milliseconds wait) const;
    // Takes a waiting search out of the queue, or ends a running one. False for a search that is
    // over or unknown.
    bool cancel(const std::string& key);
    // Forgets a search that is over (after its files were removed).
    void forget(const std::string& key);

    std::size_t running() const;
    std::size_t waiting() const;

private:
    struct Search;
    void work();
    void run(Search& search);
    bool over(const Search& search) const;

    RunnerOptions options_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, std::shared_ptr<Search>> searches_;
    std::deque<std::shared_ptr<Search>> queue_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace suite
