// Opens a web link in the player's browser. Only http, https and mailto links with no control
// characters are opened, and the opener program is started directly, never through a shell, so a
// link cannot run a command.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace hb {

class LinkOpener {
  public:
    // Starts a program with its arguments and does not wait; false when it could not start.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    explicit LinkOpener(Log& log, Launcher launcher = spawnDetached);
    // False when the link is refused or the opener did not start.
    bool open(const std::string& url);

    static bool acceptable(const std::string& url);
    static bool spawnDetached(const std::vector<std::string>& argv);

  private:
    Log& log_;
    Launcher launcher_;
};

}  // namespace hb
