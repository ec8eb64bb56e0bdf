// Plain-line log at three levels. Each client owns one; lines carry the client's name so that ten
// clients in one process stay readable.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    explicit Log(std::string owner = {});
    // Replaces the standard-error sink (tests capture lines this way).
    void setSink(Sink sink) { sink_ = std::move(sink); }
    void setQuiet(bool quiet) { quiet_ = quiet; }

    void write(LogLevel level, std::string_view text);
    template <class... A>
    void info(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void warning(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void error(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

  private:
    std::string owner_;
    Sink sink_;
    bool quiet_ = false;
};

}  // namespace hb
