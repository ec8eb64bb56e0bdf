// Run-time permissions that a phone asks the player for. A desktop grants them all: the system
// has already let the program run with the user's rights.
#pragma once

#include <functional>
#include <set>

namespace hb {

enum class Permission { Microphone };

class Permissions {
  public:
    virtual ~Permissions() = default;
    virtual bool granted(Permission p) const = 0;
    // Asks for the permission; `answer` receives the outcome (at once on a desktop).
    virtual void request(Permission p, std::function<void(bool granted)> answer) = 0;
};

class DesktopPermissions final : public Permissions {
  public:
    bool granted(Permission) const override { return true; }
    void request(Permission, std::function<void(bool)> answer) override {
        if (answer) answer(true);
    }
};

}  // namespace hb
