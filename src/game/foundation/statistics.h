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

    void Initialize() { client_.initialize(); }
    void PurchaseComplete(const std::string& currency, int amount, const std::string& itemType,
                          const std::string& itemId, const std::string& cartType) {
        client_.businessEvent(currency, amount, itemType, itemId, cartType);
    }

    void Login() {}
    void Registration() {}
    void BackToMenu() {}
    void ShowRewardedAd(int) {}
    void OpenShop() {}
    void PurchaseForVC(const std::string&, const std::string&) {}
    void ReferralCodeEntered() {}
    void ReferralCodeShared() {}
    void OpenGame(const std::string&) {}
    void JoinRoom(bool, const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&, const std::string&) {}
    void ConnectedToFriendServer() {}
    void SendFriendRequestFromLauncher() {}
    void DeleteFriend() {}
    void SendFriendRequestFromServer() {}
    void AcceptFriendship() {}
    void DeclineFriendship() {}
    void StartRound() {}
    void FinishRound() {}
    void Win() {}
    void Lose() {}
    void SendReport(const std::string&) {}
    void SendReport(const std::string&, const std::map<std::string, std::string>&) {}

  private:
    AnalyticsClient& client_;
};

}  // namespace hb
