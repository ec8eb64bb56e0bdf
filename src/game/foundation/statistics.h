// The game's analytics hooks. Only start-up and completed purchases reach the analytics client;
// every other hook is a named place to report from later and sends nothing today.
#pragma once

#include <map>
#include <string>

#include "engine/device/analytics.h"

namespace hb {

class Statistics {
  public:
    explicit Statistics(AnalyticsClient& client) : client_(client) {}

    void initialize() { client_.initialize(); }
    void purchaseComplete(const std::string& currency, int amount, const std::string& itemType,
                          const std::string& itemId, const std::string& cartType) {
        client_.businessEvent(currency, amount, itemType, itemId, cartType);
    }

    void login() {}
    void registaration() {}
    void registarationFailed(const std::string&) {}
    void backToMenu() {}
    void showRewardedAd(int) {}
    void openShop() {}
    void purchaseForVC(const std::string&, const std::string&) {}
    void referralCodeEntered() {}
    void referralCodeShared() {}
    void openGame(const std::string&) {}
    void joinRoom(bool, const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&, const std::string&) {}
    void contectedToFriendServer() {}
    void sendFriendRequestFromLauncher() {}
    void deleteFriend() {}
    void sendFriendRequestFromServer() {}
    void acceptFriendship() {}
    void declineFriendship() {}
    void startRound() {}
    void finishRound() {}
    void win() {}
    void lose() {}
    void sendReport(const std::string&) {}
    void sendReport(const std::string&, const std::map<std::string, std::string>&) {}

  private:
    AnalyticsClient& client_;
};

}  // namespace hb
