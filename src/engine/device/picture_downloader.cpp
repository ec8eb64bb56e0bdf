/*
 * Runs transfers on one helper thread through libcurl's multi interface. fetch puts a job in the
 * queue guarded by the mutex and wakes the thread; run turns each job into an easy handle and
 * drives them all together. A finished result is posted to the world, where the pending count
 * drops and the callback runs.
 */
#include "engine/device/picture_downloader.h"

#include <curl/curl.h>

#include <map>
#include <memory>

#include "engine/scene/world.h"

namespace hb {

namespace {

struct Transfer {
    Download result;
    PictureDownloader::Done done;
    char error[CURL_ERROR_SIZE] = {};
};

size_t receive(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Counts the bytes that really arrive, so the limit holds even when the server announces no
    // length.
    if (t->result.bytes.size() + n > PictureDownloader::kMaxBytes) return 0;  // aborts the transfer
    t->result.bytes.insert(t->result.bytes.end(), data, data + n);
    return n;
}

}  // namespace

PictureDownloader::PictureDownloader(World& world) : world_(world) {
    curl_global_init(CURL_GLOBAL_DEFAULT);  // counted by libcurl, safe to repeat
    // Must exist before the thread starts, because run reads multi_ once at its beginning.
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
}

PictureDownloader::~PictureDownloader() {
    // The order matters: the flag is set before the wakeup so the loop sees it on leaving its
    // poll, and the thread is joined before the multi handle it uses is freed.
    stop_ = true;
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void PictureDownloader::fetch(const std::string& url, Done done) {
    // Counted before the job is queued, so the matching decrement cannot come first.
    pending_++;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({url, std::move(done)});
    }
    // Without this a new job could wait up to kWaitMs for the poll to end.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void PictureDownloader::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    constexpr int kWaitMs = 1000;
    while (!stop_) {
        std::deque<Job> jobs;
        {
            std::lock_guard lock(mutex_);
            // Taking the whole queue at once keeps the lock short, so fetch does not wait for
            // network work.
            jobs.swap(queue_);
        }
        for (auto& job : jobs) {
            auto t = std::make_unique<Transfer>();
            t->result.url = job.url;
            t->done = std::move(job.done);
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
            curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
            // Addresses come from other players: the web and nothing else, bounded in time and size.
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBytes));
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, kTimeoutSeconds);
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
            // libcurl keeps this pointer and the error buffer. Moving the unique_ptr into
            // `running` leaves the Transfer at the same address, and it must live until the handle
            // is done.
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
            curl_multi_add_handle(multi, easy);
            running[easy] = std::move(t);
        }
        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            auto it = running.find(easy);
            if (it == running.end()) continue;
            // Shared ownership lets the posted lambda be copied.
            std::shared_ptr<Transfer> t(std::move(it->second));
            running.erase(it);
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t->result.status);
            // Read now, since `msg` is no longer valid once the handle is removed below.
            CURLcode code = msg->data.result;
            // A reply such as 404 still ends with CURLE_OK, so the status is checked too.
            t->result.ok = code == CURLE_OK &&
                           (t->result.status == 0 || (t->result.status >= 200 && t->result.status < 300));
            if (code != CURLE_OK)
                t->result.error = t->error[0] ? t->error : curl_easy_strerror(code);
            else if (!t->result.ok)
                t->result.error = "HTTP status " + std::to_string(t->result.status);
            // A failed download hands over no partial file or error page.
            if (!t->result.ok) t->result.bytes.clear();
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            world_.post([this, t] {
                pending_--;
                if (t->done) t->done(t->result);
            });
        }
        // Sleeps until there is socket activity, a wakeup or the time limit, then the loop checks
        // stop_ and the queue again.
        curl_multi_poll(multi, nullptr, 0, kWaitMs, nullptr);
    }
    // Transfers still running at the stop end without their callback; their handles must leave the
    // multi handle before the destructor frees it.
    for (auto& [easy, t] : running) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
}

}  // namespace hb
