#include "engine/core/log.h"

#include <cstdio>

namespace hb {

namespace {
constexpr size_t kRecentLines = 64;
}

Log::Log(std::string owner) : owner_(std::move(owner)) {}

void Log::write(LogLevel level, std::string_view text) {
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::string line =
        owner_.empty() ? fmt::format("[{}] {}", tag, text) : fmt::format("[{}] {}: {}", tag, owner_, text);
    if (recent_.size() >= kRecentLines) recent_.erase(recent_.begin());
    recent_.push_back(line);
    if (sink_) {
        sink_(level, line);
    } else if (!quiet_ || level != LogLevel::Info) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace hb
