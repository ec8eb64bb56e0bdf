/*
 * Jobs wait in a deque guarded by one mutex until the thread running loop() takes them in order,
 * while inline mode uses neither thread nor queue.
 */
#include "server/backend/background_worker.h"

namespace hb {

BackgroundWorker::BackgroundWorker(Post post, size_t maxQueued, Mode mode)
    : post_(std::move(post)), maxQueued_(maxQueued), mode_(mode) {
    if (mode_ == Mode::Thread) thread_ = std::thread([this] { loop(); });
}

BackgroundWorker::~BackgroundWorker() {
    if (mode_ == Mode::Inline) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool BackgroundWorker::enqueue(std::function<void()> job) {
    if (mode_ == Mode::Inline) {
        job();
        return true;
    }
    {
        std::lock_guard lock(mutex_);
        // Only waiting jobs count: with maxQueued_ at 2, one may run while two wait.
        if (jobs_.size() >= maxQueued_) return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void BackgroundWorker::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;  // queued jobs are dropped: their callers are going away too
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The mutex is released here, so a slow job doesn't block enqueue().
        job();
    }
}

}  // namespace hb
