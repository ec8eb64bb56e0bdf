// Notices for the player (friend requests, gifts, deals) collected during a run. One per client.
#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace hb {

class Notifications {
  public:
    enum class Type { Frindship, Gift, Case, Ad, Deal, Invite, Subscriber };
    struct Notification {
        std::string text;
        Type type = Type::Frindship;
        bool shown = false;
    };

    void add(Type type, const std::string& text) {
        notificationsList_.push_back({text, type, false});
        onNotificationAdd.raise(notificationsList_.back());
    }
    std::vector<Notification> getNotifications() const { return notificationsList_; }

    Signal<const Notification&> onNotificationAdd;

  private:
    std::vector<Notification> notificationsList_;
};

}  // namespace hb
