/*
 * Builds one line from level, owner and text, and sends it to the sink if one is set, otherwise to
 * stderr; quiet drops Info on stderr only.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace hb {

Log::Log(std::string owner) : owner_(std::move(owner)) {}

void Log::write(LogLevel level, std::string_view text) {
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::string line =
        owner_.empty() ? fmt::format("[{}] {}", tag, text) : fmt::format("[{}] {}: {}", tag, owner_, text);
    if (sink_) {
        sink_(level, line);
    } else if (!quiet_ || level != LogLevel::Info) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace hb
