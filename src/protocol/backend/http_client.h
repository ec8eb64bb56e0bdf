// A small blocking HTTP/1.1 client over one keep-alive connection, for tests, the bench and tools
// that talk to the backend on this machine. It reconnects once when the server closed an idle
// connection. Not for the game's main thread: every call waits for its answer.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace hb {

struct HttpResponse {
    int status = 0;  // 0: no answer (connection refused, closed or timed out)
    std::string body;
};

class HttpClient {
  public:
    HttpClient(std::string host, uint16_t port, int timeoutMs = 10000);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResponse request(const std::string& method, const std::string& target, const std::string& body,
                         const std::string& extraHeaders = {});
    // Sends raw bytes and reads one answer: for tests of malformed requests.
    HttpResponse raw(const std::string& bytes);
    void close();

  private:
    bool connect();
    bool sendAll(const std::string& bytes);
    HttpResponse readResponse();

    std::string host_;
    uint16_t port_;
    int timeoutMs_;
    int fd_ = -1;
    std::string buffer_;
};

// Backend calls over an HttpClient: keeps the session ticket of the last login.
class BackendConnection {
  public:
    struct Answer {
        int status = 0;
        int error = 0;  // BackendError as a number, 0 on success
        nlohmann::json data;
        std::string message;
        bool ok() const { return status == 200 && error == 0; }
    };

    BackendConnection(std::string host, uint16_t port, int timeoutMs = 10000)
        : http_(std::move(host), port, timeoutMs) {}
    Answer call(const std::string& operation, const nlohmann::json& body);
    // ExecuteFunction with a name and an argument record; the answer's data is {"result": ...}.
    Answer function(const std::string& name, const nlohmann::json& args, bool playerEvent = false);
    // Login and registration keep the returned ticket for later calls.
    Answer login(const std::string& user, const std::string& password);
    Answer registerUser(const std::string& user, const std::string& email, const std::string& password);
    void setSession(std::string session) { session_ = std::move(session); }
    const std::string& session() const { return session_; }
    const std::string& backendId() const { return backendId_; }
    HttpClient& http() { return http_; }

  private:
    Answer keepTicket(Answer answer);
    HttpClient http_;
    std::string session_;
    std::string backendId_;
};

}  // namespace hb
