/*
 * Runs queued searches on a fixed pool of worker threads, each of which starts the search program
 * as a child process and streams its output into shared state. submit puts a Search into both the
 * key map and the first-in-first-out queue; a worker pops it, marks it Running and calls run,
 * which starts the child, appends each chunk of output to the search's window and finally records
 * Ended, Failed or Cancelled. One mutex guards the map, the queue, the counters and every Search's
 * fields. One condition variable wakes workers, window readers and waiters whenever any of these
 * changes. Searches are held by shared_ptr, so a worker or a waiting reader keeps one alive after
 * forget drops it from the map.
 */
#include "suite/search_runner.h"

#include <algorithm>
#include <fstream>

#include "platform/child_process.h"

namespace suite {

// The state of one submitted search. The window holds all child output received so far. The child
// pointer is set by run and points into the process that run owns; it is cleared when run records
// the outcome.
struct SearchRunner::Search {
    SearchJob job;
    SearchProgress progress;
    std::string window;
    platform::ChildProcess* child = nullptr;  // while running
    bool cancel_asked = false;
};

// Lower-case names of the states; "unknown" only for a value outside the five listed.
const char* StateName(SearchState state) {
    switch (state) {
    case SearchState::Queued: return "queued";
    case SearchState::Running: return "running";
    case SearchState::Ended: return "ended";
    case SearchState::Failed: return "failed";
    case SearchState::Cancelled: return "cancelled";
    }
    return "unknown";
}

SearchRunner::SearchRunner(RunnerOptions options) : options_(std::move(options)) {
    // A slot count of 0 is raised to 1, so there is at least one worker and queued searches can
    // start.
    options_.slots = std::max<std::size_t>(1, options_.slots);
    // Each worker loops in work() until the destructor sets stopping_; the threads capture this,
    // so the runner must outlive them, which the destructor's join ensures.
    for (std::size_t i = 0; i < options_.slots; ++i) workers_.emplace_back([this] { work(); });
}

SearchRunner::~SearchRunner() {
    {
        std::lock_guard lock(mutex_);
        // Queued searches are dropped without a state change. Running children are killed, so each
        // run() sees its child end, returns, and its worker then sees stopping_ and exits.
        stopping_ = true;
        queue_.clear();
        for (auto& [key, search] : searches_)
            if (search->child) search->child->kill();
    }
    // Wakes idle workers and every window or wait_until_over caller before join, or join could
    // block on a worker sleeping in wait.
    changed_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void SearchRunner::submit(const SearchJob& job) {
    {
        std::lock_guard lock(mutex_);
        // Only waiting searches count, not running ones: with max_waiting 64 and 64 queued, the
        // next submit throws.
        if (queue_.size() >= options_.max_waiting)
            throw QueueFull("the queue is full: " + std::to_string(queue_.size()) + " searches wait already");
        auto search = std::make_shared<Search>();
        search->job = job;
        // A key submitted again replaces the map entry that progress, window and cancel look up;
        // the earlier Search stays in the queue.
        searches_[job.key] = search;
        queue_.push_back(search);
    }
    changed_.notify_all();
}

bool SearchRunner::over(const Search& search) const {
    // Over means Ended, Failed or Cancelled: no further state change and no more window text.
    return search.progress.state != SearchState::Queued && search.progress.state != SearchState::Running;
}

std::optional<SearchProgress> SearchRunner::progress(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = searches_.find(key);
    if (found == searches_.end()) return std::nullopt;
    SearchProgress progress = found->second->progress;
    if (progress.state == SearchState::Queued) {
        const auto at = std::find(queue_.begin(), queue_.end(), found->second);
        // The position is 1-based: the search at the front of the queue reports 1, the one behind
        // it 2.
        progress.queue_position = static_cast<std::size_t>(at - queue_.begin()) + 1;
    }
    progress.window_size = found->second->window.size();
    return progress;
}

WindowPiece SearchRunner::window(const std::string& key, std::size_t offset, std::chrono::milliseconds wait) const {
    std::unique_lock lock(mutex_);
    const auto found = searches_.find(key);
    // An unknown key answers with empty text, the same offset and over set, so a polling client
    // stops instead of waiting forever.
    if (found == searches_.end()) return {{}, offset, true};
    // A copy of the shared_ptr, so the Search survives a forget while this call sleeps in wait_for
    // with the lock released.
    const auto search = found->second;
    // Returns early when text beyond offset has arrived, the search is over or the runner is
    // stopping; otherwise after wait with whatever exists.
    changed_.wait_for(lock, wait, [&] { return stopping_ || search->window.size() > offset || over(*search); });
    WindowPiece piece;
    if (offset < search->window.size()) piece.text = search->window.substr(offset);
    // The next offset never goes backwards: offset 50 against a 30-character window gives empty
    // text and next_offset 50.
    piece.next_offset = std::max(offset, search->window.size());
    // Over is reported only once the caller has read to the end, so text that came just before the
    // end is never lost.
    piece.over = over(*search) && piece.next_offset >= search->window.size();
    return piece;
}

bool SearchRunner::wait_until_over(const std::string& key, std::chrono::milliseconds wait) const {
    std::unique_lock lock(mutex_);
    const auto found = searches_.find(key);
    // An unknown key counts as over, so the caller does not wait.
    if (found == searches_.end()) return true;
    const auto search = found->second;
    return changed_.wait_for(lock, wait, [&] { return over(*search); });
}

bool SearchRunner::cancel(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto found = searches_.find(key);
    if (found == searches_.end() || over(*found->second)) return false;
    const auto search = found->second;
    // Set before either branch so that run(), which may be between popping the search and starting
    // its child, kills the child as soon as it is published and reports Cancelled.
    search->cancel_asked = true;
    // A queued search is cancelled at once. A running one only gets its child killed; run() then
    // turns the ending into Cancelled through cancel_asked.
    if (search->progress.state == SearchState::Queued) {
        queue_.erase(std::find(queue_.begin(), queue_.end(), search));
        search->progress.state = SearchState::Cancelled;
        changed_.notify_all();
    } else if (search->child) {
        search->child->kill();
    }
    return true;
}

void SearchRunner::forget(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto found = searches_.find(key);
    // Only searches that are over are erased, so a running search keeps its entry and its progress
    // stays visible.
    if (found != searches_.end() && over(*found->second)) searches_.erase(found);
}

std::size_t SearchRunner::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::size_t SearchRunner::waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void SearchRunner::work() {
    for (;;) {
        std::shared_ptr<Search> search;
        {
            std::unique_lock lock(mutex_);
            // Stopping is checked first, so a worker exits even when the queue still holds
            // searches.
            changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            search = queue_.front();
            queue_.pop_front();
            // Set under the same lock as the pop, so cancel never sees a search that is neither
            // queued nor marked Running.
            search->progress.state = SearchState::Running;
            ++running_;
        }
        changed_.notify_all();
        // Runs without the lock; run() takes it for each shared update so readers are not blocked
        // while the child runs.
        run(*search);
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        changed_.notify_all();
    }
}

void SearchRunner::run(Search& search) {
    const SearchJob& job = search.job;
    const std::string search_folder = job.work_folder + job.key + "/";
    std::unique_ptr<platform::ChildProcess> child;
    // Records a failure under the lock and drops the child pointer so that cancel and the
    // destructor no longer reach it. A cancel that was asked turns any failure into Cancelled,
    // with the message kept as the reason.
    auto fail = [&](std::string why) {
        std::lock_guard lock(mutex_);
        search.child = nullptr;
        search.progress.state = search.cancel_asked ? SearchState::Cancelled : SearchState::Failed;
        search.progress.failure = std::move(why);
    };
    try {
        platform::ChildOptions child_options;
        child_options.environment = options_.environment;
        // A search of the suite is never a developer run that waits for answers.
        child_options.unset_environment = {"TALVEN_ANSWERS"};
        // The four arguments go to StartChild as separate strings; a start failure is caught and
        // reported as Failed with the exception's text.
        child = platform::StartChild(options_.magscan, {job.database, job.key, job.inventory_folder, job.work_folder},
                                     child_options);
    } catch (const std::exception& error) {
        fail(error.what());
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Published under the lock so that cancel and the destructor can kill it. A cancel or
        // shutdown that came between the pop and this point is honoured here by killing the child
        // at once.
        search.child = child.get();
        if (search.cancel_asked || stopping_) child->kill();
    }
    // The time limit counts from the child's start, not from submission, so queue time is not
    // charged.
    const auto deadline = std::chrono::steady_clock::now() + options_.time_limit;
    bool timed_out = false;
    std::string chunk;
    for (;;) {
        // The 200 ms read timeout lets the deadline be checked even when the child writes nothing.
        const auto result = child->read_output(chunk, std::chrono::milliseconds(200));
        if (result == platform::ChildProcess::Output::Ended) break;
        if (result == platform::ChildProcess::Output::Text) {
            {
                std::lock_guard lock(mutex_);
                search.window += chunk;
            }
            changed_.notify_all();
        }
        // After a timeout the loop keeps reading until the child's output ends, killing it again
        // on each pass.
        if (std::chrono::steady_clock::now() > deadline) {
            timed_out = true;
            child->kill();
        }
    }
    // No status is known when the child has not exited within 10 seconds; the message then says
    // "unknown".
    const auto status = child->wait_for_exit(std::chrono::seconds(10));
    {
        std::lock_guard lock(mutex_);
        // The window is saved whatever the outcome, before failures are recorded, so a failed
        // search still leaves its text.
        std::ofstream(search_folder + "window.txt", std::ios::binary) << search.window;
    }
    // The time limit is checked before cancellation, so a search both timed out and cancelled
    // keeps the time-limit message, though fail() sets its state to Cancelled.
    if (timed_out) {
        fail("the search took longer than the time limit of " + std::to_string(options_.time_limit.count()) + " s");
        return;
    }
    if (search.cancel_asked) {
        fail("cancelled");
        return;
    }
    // A search counts as Ended only when its finish file can be read; the exit status alone does
    // not decide it.
    const auto finish = ReadFinishFile(search_folder + "SEARCH.FIN");
    if (!finish) {
        fail("the search wrote no finish file (exit status " + (status ? std::to_string(*status) : "unknown") + ")");
        return;
    }
    // Held until return, so state and finish become visible together.
    std::lock_guard lock(mutex_);
    search.child = nullptr;
    search.progress.state = SearchState::Ended;
    search.progress.finish = finish;
}

}  // namespace suite
