/*
 * Builds a plain-text mail and either delivers it in one SMTP conversation or stores it as a file.
 * send() joins headers and body into one text with CRLF line ends and picks the route by whether
 * an SMTP host is set. The SMTP route connects and then alternates sendText() and readReply(), so
 * that no command goes out before the last one was answered. Network and file errors come back as
 * false.
 */
#include "server/backend/mailer.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace hb {

namespace {
constexpr int kSmtpTimeoutMs = 10000;

// Reads one SMTP reply (possibly multi-line) and returns its code, 0 on failure.
int readReply(int fd) {
    // Text gathers over several recv calls, because a reply may arrive in pieces. With
    // "250-a\r\n250 OK\r\n" the last line break is at 13 and the one before it at 5, so start is
    // 7, text[10] is a blank and the result is 250.
    std::string text;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kSmtpTimeoutMs) <= 0) return 0;
        char chunk[1024];
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return 0;
        text.append(chunk, static_cast<size_t>(n));
        // The last line of a reply has a blank after its code ("250 OK"), earlier ones a dash.
        size_t end = text.rfind("\r\n");
        if (end == std::string::npos) continue;
        size_t start = text.rfind("\r\n", end - 1);
        start = start == std::string::npos ? 0 : start + 2;
        if (end - start >= 4 && text[start + 3] == ' ') return std::atoi(text.c_str() + start);
    }
}

bool sendText(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // One call may take only part of the text, hence the loop. MSG_NOSIGNAL makes a connection
        // closed by the peer an error return instead of a SIGPIPE, which would end the process.
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool Mailer::send(const std::string& to, const std::string& subject, const std::string& body) const {
    // Header injection: an address or subject with a line break would add headers of its own.
    if (to.find_first_of("\r\n") != std::string::npos || subject.find_first_of("\r\n") != std::string::npos)
        return false;
    std::string message = "From: " + settings_.from + "\r\nTo: " + to + "\r\nSubject: " + subject +
                          "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n";
    return settings_.smtpHost.empty() ? writeOutbox(message) : sendSmtp(message, to);
}

bool Mailer::writeOutbox(const std::string& message) const {
    std::error_code ec;
    std::filesystem::create_directories(settings_.outbox, ec);
    auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    std::string name = settings_.outbox + "/" + std::to_string(stamp) + "-" + std::to_string(counter_++);
    {
        // The block closes the stream before the rename, so a name ending in .eml stands for a
        // finished message. A folder that could not be created shows up as a failed flush.
        std::ofstream out(name + ".tmp", std::ios::binary);
        out << message;
        if (!out.flush()) return false;
    }
    std::filesystem::rename(name + ".tmp", name + ".eml", ec);
    return !ec;
}

bool Mailer::sendSmtp(const std::string& message, const std::string& to) const {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(settings_.smtpHost.c_str(), std::to_string(settings_.smtpPort).c_str(), &hints, &found) !=
        0)
        return false;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) return false;
    // Lines starting with a dot are doubled so that the body cannot end the message early.
    std::string data;
    size_t pos = 0;
    while (pos < message.size()) {
        size_t end = message.find("\r\n", pos);
        std::string line = message.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!line.empty() && line[0] == '.') data += '.';
        data += line + "\r\n";
        pos = end == std::string::npos ? message.size() : end + 2;
    }
    // The chain stops at the first unexpected reply. Dividing by 10 accepts 250 and 251 for the
    // recipient, while 550 gives 55 and fails. The message counts as sent only after the 250 that
    // follows the final dot.
    bool ok = readReply(fd) == 220 && sendText(fd, "HELO hubbub\r\n") && readReply(fd) == 250 &&
              sendText(fd, "MAIL FROM:<" + settings_.from + ">\r\n") && readReply(fd) == 250 &&
              sendText(fd, "RCPT TO:<" + to + ">\r\n") && readReply(fd) / 10 == 25 &&
              sendText(fd, "DATA\r\n") && readReply(fd) == 354 && sendText(fd, data + ".\r\n") &&
              readReply(fd) == 250;
    sendText(fd, "QUIT\r\n");
    close(fd);
    return ok;
}

}  // namespace hb
