// Recovery mail through a configured SMTP relay: a small relay on loopback records what it is told
// and answers as told, so the mailer's dialogue, its dot-stuffing and its refusals are seen whole.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "server/backend/mailer.h"

namespace hb::test {
namespace {

// Serves a single connection on its own thread. The thread fills commands_ and data_ without a
// lock, so read them after finish().
class FakeRelay {
  public:
    // The zeroed address asks for port 0, so the system picks a free one and getsockname tells
    // which. The socket listens before the thread starts, so a client may connect as soon as the
    // constructor returns.
    explicit FakeRelay(int rcptCode) : rcptCode_(rcptCode) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(listen(listener_, 1), 0);
        socklen_t length = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeRelay() { finish(); }
    // Stops listening and waits for the conversation to end; what it recorded is then safe to read.
    void finish() {
        // Makes a second call harmless, as when the destructor follows a finish() made by the
        // test.
        if (!thread_.joinable()) return;
        // Wakes an accept() that is still waiting, without which the join would hang when no
        // client came. The descriptor is closed after the join, while nobody uses it any more.
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    uint16_t port() const { return port_; }
    const std::vector<std::string>& commands() const { return commands_; }
    const std::string& data() const { return data_; }

  private:
    void serve() {
        int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        say(fd, "220 relay ready");
        std::string buffer;
        bool inData = false;
        for (;;) {
            char chunk[512];
            ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            // TCP keeps no line borders: one recv may bring half a line or several, so the bytes
            // are gathered here first.
            buffer.append(chunk, static_cast<size_t>(n));
            if (inData) {
                auto end = buffer.find("\r\n.\r\n");
                if (end == std::string::npos) continue;
                // Keeps the line end of the last line but not the dot: for "hi\r\n.\r\n" end is 2,
                // data_ becomes "hi\r\n" and 2 + 5 bytes leave the buffer.
                data_ = buffer.substr(0, end + 2);
                buffer.erase(0, end + 5);
                inData = false;
                say(fd, "250 queued");
            }
            // The test of inData stops the loop right after DATA, so that message lines already in
            // the buffer aren't taken for commands.
            for (size_t eol; !inData && (eol = buffer.find("\r\n")) != std::string::npos;) {
                std::string line = buffer.substr(0, eol);
                buffer.erase(0, eol + 2);
                commands_.push_back(line);
                if (line.starts_with("RCPT")) {
                    say(fd, std::to_string(rcptCode_) + " recipient");
                } else if (line == "DATA") {
                    say(fd, "354 go on");
                    inData = true;
                } else if (line == "QUIT") {
                    say(fd, "221 bye");
                } else {
                    // The hyphen after the code says that more follows. A client that stops at the
                    // first line would take the second for the answer to its next command.
                    say(fd, "250-fine\r\n250 ok");  // a reply of two lines
                }
            }
        }
        close(fd);
    }
    // MSG_NOSIGNAL turns a write to a client that has hung up into an error; SIGPIPE would end the
    // whole test program.
    static void say(int fd, const std::string& line) {
        std::string text = line + "\r\n";
        ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    }

    int rcptCode_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::vector<std::string> commands_;
    std::string data_;
};

TEST(Mailer, SendsThroughTheRelayWithEveryLineIntact) {
    FakeRelay relay(250);
    Mailer mailer({"127.0.0.1", relay.port(), "no-reply@hubbub.test", ""});
    EXPECT_TRUE(mailer.send("alice@example.org", "Your new password", "Open the link:\r\n.\r\nthen sign in"));
    relay.finish();
    const auto& commands = relay.commands();
    const auto& data = relay.data();
    // A full SMTP dialogue has at least a greeting, MAIL, RCPT, DATA and QUIT. The check also
    // guards the indexing below, where entry 0 is the greeting.
    ASSERT_GE(commands.size(), 5u);
    EXPECT_EQ(commands[1], "MAIL FROM:<no-reply@hubbub.test>");
    EXPECT_EQ(commands[2], "RCPT TO:<alice@example.org>");
    EXPECT_NE(data.find("To: alice@example.org\r\n"), std::string::npos);
    EXPECT_NE(data.find("Subject: Your new password\r\n"), std::string::npos);
    // A line of a single dot would have ended the message early: it travels doubled.
    EXPECT_NE(data.find("Open the link:\r\n..\r\nthen sign in\r\n"), std::string::npos) << data;
}

// The relay serves one connection, which the first message uses up on its 550. The other two carry
// a line break in the recipient or the subject, and no answer of the relay stands behind their
// refusal.
TEST(Mailer, ARefusedRecipientOrAnInjectedHeaderIsNotSent) {
    FakeRelay relay(550);
    Mailer mailer({"127.0.0.1", relay.port(), "no-reply@hubbub.test", ""});
    EXPECT_FALSE(mailer.send("alice@example.org", "Your new password", "body"));
    EXPECT_FALSE(mailer.send("alice@example.org\r\nBcc: eve@example.org", "Hi", "body"));
    EXPECT_FALSE(mailer.send("alice@example.org", "Hi\r\nBcc: eve@example.org", "body"));
}

}  // namespace
}  // namespace hb::test
