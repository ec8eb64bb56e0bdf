/*
 * Sends backend calls as blocking HTTP/1.1 requests over one kept TCP connection and turns the
 * replies into answers. BackendConnection builds the JSON body and session header, HttpClient
 * connects on demand, sends and reads, and the reply is then unpacked into data or an error.
 * Status 0 stands for no usable response at every level. The socket and its receive buffer belong
 * together and are reset together, while the session ticket outlives any single connection.
 */
#include "protocol/backend/http_client.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "protocol/backend/backend_wire.h"

namespace hb {

HttpClient::HttpClient(std::string host, uint16_t port, int timeoutMs)
    : host_(std::move(host)), port_(port), timeoutMs_(timeoutMs) {}

HttpClient::~HttpClient() {
    close();
}

// Clearing the buffer keeps leftover bytes of the old connection from being parsed as the start of
// the next response. Calling it again is harmless.
void HttpClient::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
}

bool HttpClient::connect() {
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found) != 0) return false;
    // A host may resolve to several addresses, IPv6 and IPv4 among them; the first that accepts
    // the connection is kept.
    for (addrinfo* a = found; a; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            int one = 1;
            // Turns off Nagle's algorithm, so a small request is not held back waiting for an
            // acknowledgement.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            fd_ = fd;
            break;
        }
        ::close(fd);
    }
    freeaddrinfo(found);
    return fd_ >= 0;
}

bool HttpClient::sendAll(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer
        // an error return instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

HttpResponse HttpClient::readResponse() {
    auto fill = [&]() {
        pollfd p{fd_, POLLIN, 0};
        // The timeout bounds each wait for more bytes, not the response as a whole.
        if (poll(&p, 1, timeoutMs_) <= 0) return false;
        char chunk[16384];
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    };
    size_t headerEnd;
    while ((headerEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
        if (!fill()) return {};
    std::string head = buffer_.substr(0, headerEnd);
    HttpResponse response;
    // "HTTP/1.1 200" is 12 characters with the status starting at offset 9, so the length check
    // also covers the read below.
    if (head.size() < 12 || head.compare(0, 5, "HTTP/") != 0) return {};
    response.status = std::atoi(head.c_str() + 9);
    size_t length = 0;
    bool closeAfter = false;
    size_t pos = 0;
    while ((pos = head.find("\r\n", pos)) != std::string::npos) {
        pos += 2;
        // On the last header line find returns npos, and the huge count that results makes substr
        // take the rest of head.
        std::string line = head.substr(pos, head.find("\r\n", pos) - pos);
        std::string lower = line;
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.rfind("content-length:", 0) == 0) length = std::strtoul(line.c_str() + 15, nullptr, 10);
        if (lower.rfind("connection:", 0) == 0 && lower.find("close") != std::string::npos) closeAfter = true;
    }
    // With the headers ending at 100 and a length of 20, the body starts at 104 and reading goes
    // on until 124 bytes are buffered. Later bytes stay for the next response.
    size_t bodyStart = headerEnd + 4;
    while (buffer_.size() < bodyStart + length)
        if (!fill()) return {};
    response.body = buffer_.substr(bodyStart, length);
    buffer_.erase(0, bodyStart + length);
    if (closeAfter) close();
    return response;
}

HttpResponse HttpClient::request(const std::string& method, const std::string& target,
                                 const std::string& body, const std::string& extraHeaders) {
    // extraHeaders must be empty or end in CRLF, because the CRLF after it forms the blank line
    // that closes the headers.
    std::string bytes =
        method + " " + target + " HTTP/1.1\r\nHost: " + host_ +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
        extraHeaders + "\r\n" + body;
    // A kept connection may have been closed by the server while idle: try once more on a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Only a reused connection earns a second attempt. If it fails, it is closed, so the next
        // round has to connect and counts as fresh, and its result is final either way.
        bool fresh = fd_ < 0;
        if (fd_ < 0 && !connect()) return {};
        if (sendAll(bytes)) {
            HttpResponse r = readResponse();
            if (r.status != 0 || fresh) return r;
        } else if (fresh) {
            return {};
        }
        close();
    }
    return {};
}

// Sends the bytes exactly as given and, unlike request, does not retry on a stale connection.
HttpResponse HttpClient::raw(const std::string& bytes) {
    if (fd_ < 0 && !connect()) return {};
    if (!sendAll(bytes)) return {};
    return readResponse();
}

BackendConnection::Answer BackendConnection::call(const std::string& operation, const nlohmann::json& body) {
    std::string headers;
    if (!session_.empty())
        headers = std::string("Authorization: ") + wire::kSessionScheme + session_ + "\r\n";
    HttpResponse r = http_.request("POST", wire::kApiPrefix + operation, body.dump(), headers);
    Answer answer;
    answer.status = r.status;
    if (r.status == 0) {
        answer.error = static_cast<int>(BackendError::Internal);
        answer.message = "no answer";
        return answer;
    }
    // With exceptions off, malformed JSON gives a discarded value that is not an object, so it
    // ends up in the unreadable branch.
    auto parsed = nlohmann::json::parse(r.body, nullptr, false);
    if (parsed.is_object() && parsed.contains("data")) {
        answer.data = parsed["data"];
    } else if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_object()) {
        auto e = parsed["error"].get<wire::ErrorBody>();
        answer.error = e.code;
        answer.message = e.message;
    } else {
        answer.error = static_cast<int>(BackendError::Internal);
        answer.message = "unreadable answer";
    }
    return answer;
}

// The answer's data is still the {"result": value} record; the caller unwraps it.
BackendConnection::Answer BackendConnection::function(const std::string& name, const nlohmann::json& args,
                                                      bool playerEvent) {
    return call(wire::op::ExecuteFunction, wire::FunctionRequest{name, args, playerEvent});
}

// Only a successful answer replaces the stored ticket, so a failed login leaves an earlier session
// in place.
BackendConnection::Answer BackendConnection::keepTicket(Answer answer) {
    if (answer.ok()) {
        auto result = answer.data.get<wire::LoginResult>();
        session_ = result.session;
        backendId_ = result.backendId;
    }
    return answer;
}

BackendConnection::Answer BackendConnection::login(const std::string& user, const std::string& password) {
    return keepTicket(call(wire::op::Login, wire::LoginRequest{user, password, "hubbub"}));
}

BackendConnection::Answer BackendConnection::registerUser(const std::string& user, const std::string& email,
                                                          const std::string& password) {
    // The record is filled by position, titleId first, unlike LoginRequest where it comes last.
    // The user name doubles as the display name.
    return keepTicket(call(wire::op::Register, wire::RegisterRequest{"hubbub", user, user, email, password}));
}

}  // namespace hb
