// One worker thread with a bounded queue, for slow work that must stay off the event loop
// (password hashing, sending mail). Each job's completion is handed to `post`, which runs it on the
// loop's thread, so results touch the service only from there. An inline worker has no thread: it
// does the work at once and still hands the completion to `post`, so a backend living inside a
// test or the playtest tool answers in one repeatable order.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace hb {

class BackgroundWorker {
  public:
    using Post = std::function<void(std::function<void()>)>;

    enum class Mode { Thread, Inline };
    BackgroundWorker(Post post, size_t maxQueued, Mode mode = Mode::Thread);
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Runs `work` on the worker, then `done` with its result on the loop. False (and nothing runs)
    // when the queue is full.
    template <class R>
    bool run(std::function<R()> work, std::function<void(R)> done) {
        return enqueue([work = std::move(work), done = std::move(done), this]() mutable {
            R result = work();
            post_(
                [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
        });
    }

  private:
    bool enqueue(std::function<void()> job);
    void loop();

    Post post_;
    size_t maxQueued_;
    Mode mode_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace hb
