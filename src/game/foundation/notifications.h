// Notices for the player (friend requests, gifts, deals) collected during a run. One per client.
#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace hb {

class Notifications {
  public:
    enum class Type { Friendship, Gift, Case, Ad, Deal, Invite, Subscriber };
    struct Notification {
        std::string text;
        Type type = Type::Friendship;
        bool shown = false;
    };

    void Add(Type type, const std::string& text) {
        notificationsList_.push_back({text, type, false});
        OnNotificationAdd.raise(notificationsList_.back());
    }
    std::vector<Notification> GetNotifications() const { return notificationsList_; }

    Signal<const Notification&> OnNotificationAdd;

  private:
    std::vector<Notification> notificationsList_;
};

}  // namespace hb
