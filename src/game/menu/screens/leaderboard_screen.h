// The leaderboards: a tab per backend statistic, and its top entries, each with its place, the
// player's name, the value and the avatar. A failed request ends the waiting and says so.
#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/image.h"
#include "game/menu/screens/menu_part.h"
#include "protocol/backend/backend_wire.h"

namespace hb {

// One tab, authored in the scene: its caption, the statistic it lists and the header over the list.
class LeaderboardListElement : public Component {
    HB_COMPONENT(LeaderboardListElement)
  public:
    Handle<UiImage> background;
    Handle<Text> leaderboardName;
    std::string statistic;  // the backend statistic's name
    std::string header;     // a translation key
    std::string GetStatisticName() const { return statistic; }
    void SetBackgroundColor(Color c);
};

// One entry row of the list.
class LeaderboardPlayersListElement : public Component {
    HB_COMPONENT(LeaderboardPlayersListElement)
  public:
    Handle<UiImage> background, avatar;
    Handle<Text> number, playerName, value;
    std::string backendId;
    void Setup(const wire::LeaderboardEntry& entry);
    // The place as players count it, from the backend's position (which counts from 0).
    static std::string placeText(int position) { return "#" + std::to_string(position + 1); }
    void LoadAvatar(const std::string& url);
    void OpenProfile();

  private:
    void refresh();
    std::string url_;
    Subscription loaded_;
};

class LeaderboardScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    Handle<Object> leaderboardEmpty, leaderboardLoading, leaderboardError;
    std::string leaderboardElement;  // the template of a row
    Handle<Object> leaderboardRoot;
    Handle<Text> leaderboardHeader;
    std::vector<Handle<LeaderboardListElement>> leaderboardHeadersList;
    static void fields(RecordBuilder<LeaderboardScreen>& b);

    std::vector<Handle<Object>> leaderboardPlayersList;
    int currentLeaderboardId = -1;

    void OpenLeaderboard(int id);
    void LoadLeaderboard();
    void SetLeaderboard(const std::vector<wire::LeaderboardEntry>& entries);
    void ClearLeaderboard();
    void SetLoadingLeaderboard(bool loading);
    void GEtLeaderboardError();
    // Asks again for the tab shown (after a failure).
    void ReloadLeaderboard();

  private:
    void bind();
    std::vector<Subscription> subscriptions_;
    bool bound_ = false;
    bool waiting_ = false;
};

}  // namespace hb
