#include "magscan/inventory/matching_pool.h"

#include <utility>

namespace {

// Surveys that may wait per worker: enough that a worker seldom waits for the walk, few enough
// that memory does not grow with the inventory.
constexpr std::size_t kWaitingPerWorker = 8;
// An idle worker is woken once this many surveys wait to be started, and then matches them all
// before it sleeps again: a wake-up costs more than matching a short survey on a virtual machine.
// The walk wakes the workers whatever waits whenever it has to wait for them itself.
constexpr std::size_t kJobsPerWake = 4;

}  // namespace

MatchingPool::MatchingPool(const CriteriaSet& criteria, Family family, bool AreasRun, InventoryFile& inventory,
                           int threads)
    : inline_matcher_(criteria, family, AreasRun, inventory) {
    if (threads <= 1) return;
    most_waiting_ = kWaitingPerWorker * static_cast<std::size_t>(threads);
    if (criteria.PolygonCount() > 0) screen_.emplace(criteria.Polygons);
    for (int i = 0; i < threads; ++i) {
        auto worker = std::make_unique<Worker>();
        worker->reader = inventory.sibling();
        worker->matcher = std::make_unique<SurveyMatcher>(criteria, family, AreasRun, *worker->reader,
                                                          screen_ ? &*screen_ : nullptr);
        workers_.push_back(std::move(worker));
    }
    for (auto& worker : workers_) worker->thread = std::thread(&MatchingPool::run, this, std::ref(*worker));
}

MatchingPool::~MatchingPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (auto& worker : workers_)
        if (worker->thread.joinable()) worker->thread.join();
}

void MatchingPool::Match(SurveyMatcher& matcher, Job& job) {
    try {
        job.outcome.verdict =
            matcher.match(job.outcome.location, job.outcome.head, job.codes, job.ratio_slot, job.outcome.match);
    } catch (...) {
        job.error = std::current_exception();
    }
}

void MatchingPool::submit(std::int32_t location, const BlockHead& head, const ComponentCodes& codes,
                          std::int16_t ratio_slot, bool in_order, bool here) {
    Job job;
    job.outcome.location = location;
    job.outcome.head = head;
    job.codes = codes;
    job.ratio_slot = ratio_slot;
    job.in_order = in_order;
    if (workers_.empty() || here) {
        Match(inline_matcher_, job);
        job.done = true;
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        SkipFinished();
        return;
    }
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (idle_workers_ > 0 && unstarted() >= kJobsPerWake) work_.notify_one();
}

void MatchingPool::run(Worker& worker) {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_workers_;
        work_.wait(lock, [&] { return stopping_ || unstarted() > 0; });
        --idle_workers_;
        if (stopping_) return;
        Job& job = jobs_[started_ - taken_];
        ++started_;
        SkipFinished();
        // The job stays where it is, and only this worker touches it until it is done.
        lock.unlock();
        worker.reader->read_in_order(job.in_order);
        Match(*worker.matcher, job);
        lock.lock();
        job.done = true;
        if (walk_waits_ && &job == &jobs_.front()) done_.notify_one();
    }
}

// The workers take jobs in order from `started_`; a job matched on the walk's thread is passed over.
void MatchingPool::SkipFinished() {
    while (started_ < taken_ + jobs_.size() && jobs_[started_ - taken_].done) ++started_;
}

bool MatchingPool::take_front(const Consumer& consume, bool wait) {
    Job job;
    {
        std::unique_lock lock(mutex_);
        if (jobs_.empty()) return false;
        if (wait && !jobs_.front().done) {
            if (idle_workers_ > 0 && unstarted() > 0) work_.notify_all();
            walk_waits_ = true;
            done_.wait(lock, [&] { return jobs_.front().done; });
            walk_waits_ = false;
        }
        if (!jobs_.front().done) return false;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        ++taken_;
    }
    if (job.error) std::rethrow_exception(job.error);
    consume(job.outcome);
    return true;
}

void MatchingPool::take_ready(const Consumer& consume) {
    while (take_front(consume, false)) {
    }
    while (true) {
        {
            const std::lock_guard lock(mutex_);
            if (jobs_.size() < most_waiting_) return;
        }
        take_front(consume, true);
    }
}

void MatchingPool::take_all(const Consumer& consume) {
    while (take_front(consume, true)) {
    }
}
