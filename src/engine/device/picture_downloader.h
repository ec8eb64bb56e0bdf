// Downloads pictures (avatars, previews) without blocking the frame. Transfers run on one helper
// thread; each finished download is handed back on the main thread through World::post, so the
// callback runs at the start of a frame like any other game code. Loopback addresses never go
// through a proxy, so tests and a local server are reached directly.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hb {

class World;

struct Download {
    std::string url;
    bool ok = false;
    long status = 0;             // HTTP status, 0 when none
    std::string error;           // why it failed
    std::vector<uint8_t> bytes;  // the picture file as received
};

class PictureDownloader {
  public:
    using Done = std::function<void(const Download&)>;

    explicit PictureDownloader(World& world);
    ~PictureDownloader();
    PictureDownloader(const PictureDownloader&) = delete;

    void fetch(const std::string& url, Done done);
    // Downloads still running or waiting.
    int pending() const { return pending_; }

    // Only http and https addresses are fetched, also after a redirect.
    static constexpr long kTimeoutSeconds = 20;
    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr size_t kMaxBytes = 8 << 20;  // larger is not a picture we show

  private:
    struct Job {
        std::string url;
        Done done;
    };
    void run();

    World& world_;
    std::mutex mutex_;
    std::deque<Job> queue_;
    std::atomic<bool> stop_{false};
    std::atomic<int> pending_{0};
    void* multi_ = nullptr;
    std::thread thread_;
};

}  // namespace hb
