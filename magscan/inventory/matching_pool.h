#pragma once
// Surveys matched on a pool of worker threads, while the walk goes on reading block heads and
// running the pre-filters. The outcomes are taken in walk order, one survey after another, so a
// search selects, writes and adds up exactly what it would on one thread; an error a survey's
// matching meets is thrown where that survey's outcome is taken, after every survey before it.
// Each worker reads through a reader of its own (InventoryFile::sibling). With one thread the
// surveys are matched at once, on the walk's thread and through the walk's own reader.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "magscan/criteria/criteria_set.h"
#include "magscan/format/family.h"
#include "magscan/geometry/polygon_screen.h"
#include "magscan/inventory/header_matching.h"
#include "magscan/inventory/inventory_file.h"
#include "magscan/inventory/pre_filters.h"

class MatchingPool {
public:
    struct Outcome {
        std::int32_t location = 0;
        BlockHead head;
        SurveyVerdict verdict = SurveyVerdict::Reject;
        SurveyMatch match;
    };
    using Consumer = std::function<void(const Outcome&)>;

    // `threads` workers; one or fewer matches on the calling thread. The criteria and the
    // inventory must outlive the pool.
    MatchingPool(const CriteriaSet& criteria, Family family, bool AreasRun, InventoryFile& inventory, int threads);
    ~MatchingPool();
    MatchingPool(const MatchingPool&) = delete;
    MatchingPool& operator=(const MatchingPool&) = delete;

    // Hands over a survey that passed the pre-filters (SurveyMatcher::match's arguments), whose
    // track is read in order, through the map, when `in_order`. When `here` it is matched at once
    // on the calling thread, through the walk's reader.
    void submit(std::int32_t location, const BlockHead& head, const ComponentCodes& codes, std::int16_t ratio_slot,
                bool in_order, bool here = false);
    // Hands the outcomes that are ready at the front to `consume`, in walk order; while as many
    // surveys wait as the pool holds, waits for the oldest.
    void take_ready(const Consumer& consume);
    // Hands over every outcome, waiting for each.
    void take_all(const Consumer& consume);
    int threads() const { return static_cast<int>(workers_.size()); }

private:
    struct Job {
        Outcome outcome;
        ComponentCodes codes{};
        std::int16_t ratio_slot = 1;
        bool in_order = false;
        bool done = false;
        std::exception_ptr error;
    };
    struct Worker {
        std::unique_ptr<InventoryFile> reader;
        std::unique_ptr<SurveyMatcher> matcher;
        std::thread thread;
    };
    static void Match(SurveyMatcher& matcher, Job& job);
    void run(Worker& worker);
    // Takes the oldest job, waiting for it; false when there is none.
    bool take_front(const Consumer& consume, bool wait);
    void SkipFinished();  // with the lock held
    std::size_t unstarted() const { return taken_ + jobs_.size() - started_; }  // with the lock held

    SurveyMatcher inline_matcher_;
    std::optional<PolygonScreen> screen_;  // the workers' one screen, when the search has polygons
    std::vector<std::unique_ptr<Worker>> workers_;
    std::size_t most_waiting_ = 1;

    std::mutex mutex_;
    std::condition_variable work_;   // a job to start, or stopping
    std::condition_variable done_;   // a job finished
    std::deque<Job> jobs_;           // oldest first; a deque keeps them in place as it grows
    std::size_t taken_ = 0;          // jobs taken so far: jobs_[0] is job number taken_
    std::size_t started_ = 0;        // jobs started so far
    std::size_t idle_workers_ = 0;   // workers waiting for a job
    bool walk_waits_ = false;        // for the oldest job to be done
    bool stopping_ = false;
};
