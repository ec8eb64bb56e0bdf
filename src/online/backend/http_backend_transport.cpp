/*
 * Runs HTTP calls on one worker thread: send() and get() queue a job under the mutex and wake the
 * worker, and run() gives each job a libcurl easy handle and drives them all through one multi
 * handle. A finished transfer's reply goes to its Done on that same thread. With a pin set, a
 * callback on the TLS context takes over the certificate check. The destructor joins the worker
 * before it frees the multi handle.
 */
#include "online/backend/http_backend_transport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cctype>
#include <map>
#include <memory>

namespace hb::online {

namespace {

constexpr int kWaitMs = 1000;
constexpr size_t kSha256Bytes = 32;
constexpr const char* kLoopback = "localhost,127.0.0.1,::1";

// Owns what libcurl reaches through raw pointers: the POST body is not copied, and receive() gets
// the Transfer's own address. It is therefore held by unique_ptr, so that address stays the same,
// and must outlive its easy handle.
struct Transfer {
    BackendCall call;
    BackendTransport::Done done;
    std::string answer;
    std::string authorization;
    size_t maxBytes = 0;
    curl_slist* headers = nullptr;
    ~Transfer() { curl_slist_free_all(headers); }
};

// libcurl passes the body in pieces. The sum is tested before appending, so with maxBytes 1000 and
// 900 held, a piece of 101 bytes is refused and the transfer ends with a write error.
size_t receive(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->answer.size() + n > t->maxBytes) return 0;  // aborts the transfer
    t->answer.append(data, n);
    return n;
}

// The slot on each TLS context that holds the pin its verify callback compares against.
int pinSlot() {
    // One index for the whole process, taken on first use; installPin and verifyPinned must agree
    // on it to find the same pin.
    static const int slot = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return slot;
}

// High half first and lower case, the form normalisePin produces: byte 0xA7 gives "a7".
std::string hex(const unsigned char* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Accepts the chain exactly when the server's own certificate has the pinned fingerprint: the pin
// replaces the authorities and the host name check, so a self-signed server certificate works.
int verifyPinned(int /*preverified*/, X509_STORE_CTX* store) {
    // Depth 0 is the server's own certificate. Errors on those above it are cleared, so an unknown
    // issuer does not end the handshake before the pin is compared.
    if (X509_STORE_CTX_get_error_depth(store) > 0) {
        X509_STORE_CTX_set_error(store, X509_V_OK);
        return 1;
    }
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    if (!ssl) return 0;
    auto* pin = static_cast<const std::string*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), pinSlot()));
    X509* cert = X509_STORE_CTX_get_current_cert(store);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!pin || !cert || X509_digest(cert, EVP_sha256(), digest, &length) != 1) return 0;
    if (hex(digest, length) != *pin) {
        X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
        return 0;
    }
    // Clears what OpenSSL's own check found, such as a self-signed certificate, so the verify
    // result is also good when read after the handshake.
    X509_STORE_CTX_set_error(store, X509_V_OK);
    return 1;
}

// The context keeps only the pointer to the pin, so pin_ must stay unchanged and outlive every
// connection; the destructor's body ends them before the members go.
CURLcode installPin(CURL*, void* sslContext, void* pin) {
    auto* ctx = static_cast<SSL_CTX*>(sslContext);
    SSL_CTX_set_ex_data(ctx, pinSlot(), pin);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, verifyPinned);
    return CURLE_OK;
}

}  // namespace

// A character other than a hex digit, colon or space rejects the text, and so does any length but
// 32 * 2 = 64 digits: "AB:0C" becomes "ab0c" and fails on its 4 digits.
std::string HttpBackendTransport::normalisePin(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == ':' || ch == ' ') continue;
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return {};
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out.size() == kSha256Bytes * 2 ? out : std::string();
}

HttpBackendTransport::HttpBackendTransport(HttpBackendOptions options) : options_(std::move(options)) {
    if (!options_.pinnedSha256.empty()) {
        pin_ = normalisePin(options_.pinnedSha256);
        // A pin that cannot match anything must not quietly turn into "no pin".
        if (pin_.empty()) pin_ = "invalid";
    }
    while (!options_.baseUrl.empty() && options_.baseUrl.back() == '/') options_.baseUrl.pop_back();
    curl_global_init(CURL_GLOBAL_DEFAULT);  // counted by libcurl, safe to repeat
    multi_ = curl_multi_init();
    // Started last, because run() reads options_, pin_ and multi_ without a lock and relies on
    // their being set by now.
    thread_ = std::thread([this] { run(); });
}

HttpBackendTransport::~HttpBackendTransport() {
    // Set before the wakeup, so the worker leaves its poll and sees it at the loop test; without
    // the wakeup the join could wait up to a second.
    stop_ = true;
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpBackendTransport::send(BackendCall call, Done done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(call), std::move(done), {}});
    }
    // This multi call may come from another thread, and a wakeup sent before the worker reaches
    // its poll makes that poll return at once.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpBackendTransport::get(std::string path, Done done) {
    // Ensures a non-empty getPath, which is how run() tells a GET from a POST: "" becomes "/" and
    // "health" becomes "/health".
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({{}, std::move(done), std::move(path)});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpBackendTransport::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    while (!stop_) {
        std::deque<Job> jobs;
        {
            std::lock_guard lock(mutex_);
            // Taking the whole queue keeps the lock off the libcurl work and the Done callbacks,
            // which may call send() themselves.
            jobs.swap(queue_);
        }
        for (auto& job : jobs) {
            auto t = std::make_unique<Transfer>();
            t->call = std::move(job.call);
            t->done = std::move(job.done);
            t->maxBytes = options_.maxAnswerBytes;
            bool get = !job.getPath.empty();
            std::string url =
                get ? options_.baseUrl + job.getPath : options_.baseUrl + "/api/" + t->call.operation;
            if (!get) t->headers = curl_slist_append(t->headers, "Content-Type: application/json");
            // An empty Expect header stops libcurl from asking for "100 Continue" and waiting for
            // it before a larger body.
            t->headers = curl_slist_append(t->headers, "Expect:");
            if (!t->call.session.empty()) {
                t->authorization = "Authorization: Session " + t->call.session;
                t->headers = curl_slist_append(t->headers, t->authorization.c_str());
            }
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_NOPROXY, kLoopback);
            if (get) {
                curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            } else {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->call.body.c_str());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->call.body.size()));
            }
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeoutSeconds * 1000));
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(options_.connectTimeoutSeconds * 1000));
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            // A redirect reaches Done as its plain 3xx status, so the session header and body go
            // to the configured address only.
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
            if (!pin_.empty()) {
                curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
                curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
                curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, installPin);
                curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &pin_);
            }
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
            // Taken out of the map but kept alive until the end of this pass, past the cleanup of
            // the handle that points into it.
            std::unique_ptr<Transfer> t = std::move(it->second);
            running.erase(it);
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            BackendReply reply;
            // CURLE_OK means the exchange finished, whatever the HTTP status, 404 and 500
            // included. On any other result a partial answer is discarded.
            if (msg->data.result == CURLE_OK) {
                reply.status = static_cast<int>(status);
                reply.body = std::move(t->answer);
            } else {
                reply.body = curl_easy_strerror(msg->data.result);  // status 0: the reason, for the log
            }
            // msg must not be read after this call, so the result was taken above.
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            if (t->done) t->done(std::move(reply));
        }
        // Sleeps until a socket is ready, a wakeup arrives or the wait runs out; libcurl's own
        // timers can shorten it.
        curl_multi_poll(multi, nullptr, 0, kWaitMs, nullptr);
    }
    // Handles go first, while the transfers they point into still exist; those are freed with the
    // map.
    for (auto& [easy, t] : running) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
}

}  // namespace hb::online
