#include "engine/device/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace hb {

namespace {
constexpr size_t kMaxLinkLength = 4096;
constexpr const char* kOpener = "xdg-open";
}  // namespace

LinkOpener::LinkOpener(Log& log, Launcher launcher) : log_(log), launcher_(std::move(launcher)) {}

bool LinkOpener::acceptable(const std::string& url) {
    if (url.empty() || url.size() > kMaxLinkLength) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    // A leading "-" would read as an option of the opener.
    for (const char* scheme : {"https://", "http://", "mailto:"})
        if (url.rfind(scheme, 0) == 0) return url.size() > std::char_traits<char>::length(scheme);
    return false;
}

bool LinkOpener::open(const std::string& url) {
    if (!acceptable(url)) {
        log_.warning("links: refused to open '{}'", url.substr(0, 200));
        return false;
    }
    if (launcher_({kOpener, url})) return true;
    log_.warning("links: could not start {}", kOpener);
    return false;
}

bool LinkOpener::spawnDetached(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) return false;
    // The opener returns once the browser has the link; reap it off the main thread so no zombie stays.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace hb
