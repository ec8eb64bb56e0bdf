// The real server program on ephemeral ports in a fresh data folder, for tests that talk to it over
// sockets as players would. Login limits are raised so one test address may log in many times.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "fresh_folder.h"

namespace hb::test {

// The shipped content with login limits raised.
inline std::filesystem::path burstContent(const std::filesystem::path& data) {
    auto content = data / "content";
    std::filesystem::copy(std::string(HB_SOURCE_DIR) + "/data/server", content);
    std::filesystem::copy(std::string(HB_SOURCE_DIR) + "/data/items",
                          data / "items");  // the catalogue beside it
    std::ifstream in(content / "limits.yaml");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    for (const char* key : {"loginBurstPerUser:", "loginBurstPerAddress:", "accountBurstPerAddress:"}) {
        auto at = text.find(key);
        text.replace(at, text.find('\n', at) - at, std::string(key) + " 1000");
    }
    std::ofstream(content / "limits.yaml") << text;
    return content;
}

class ServerProgram {
  public:
    // `everywhere`: listening on all addresses, where the backend speaks TLS only.
    explicit ServerProgram(const std::filesystem::path& data, bool everywhere = false) : data_(data) {
        auto content = burstContent(data);
        auto portFile = data / "ports";
        pid_ = fork();
        if (pid_ == 0) {
            if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
            execl(HB_SERVER_BINARY, HB_SERVER_BINARY, "--data", data.c_str(), "--content", content.c_str(),
                  "--port", "0", "--room-port", "0", "--chat-port", "0", "--port-file", portFile.c_str(),
                  "--address", everywhere ? "0.0.0.0" : "127.0.0.1", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && !std::filesystem::exists(portFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream(portFile) >> httpPort_ >> roomPort_ >> fingerprint_ >> chatPort_;
    }
    ~ServerProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    ServerProgram(const ServerProgram&) = delete;
    ServerProgram& operator=(const ServerProgram&) = delete;

    uint16_t httpPort() const { return httpPort_; }
    uint16_t roomPort() const { return roomPort_; }
    uint16_t chatPort() const { return chatPort_; }
    // The TLS certificate's SHA-256 ("-" when the backend speaks plain HTTP).
    const std::string& fingerprint() const { return fingerprint_; }

  private:
    std::filesystem::path data_;
    pid_t pid_ = -1;
    uint16_t httpPort_ = 0, roomPort_ = 0, chatPort_ = 0;
    std::string fingerprint_;
};

}  // namespace hb::test
