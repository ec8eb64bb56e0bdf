/*
 * Shows one statistic's entries at a time and asks the backend for them when a tab is chosen.
 * OpenLeaderboard recolours the tabs and calls LoadLeaderboard, which subscribes through bind,
 * shows the waiting notice and sends the request; the answer comes back through a signal and ends
 * in SetLeaderboard or GEtLeaderboardError. The flag waiting_ ties the two halves together, as the
 * signals do not say who asked. A row fills itself from its entry and follows its avatar's loading
 * on its own.
 */
#include "game/menu/screens/leaderboard_screen.h"

#include "engine/scene/world.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/launcher_skins.h"
#include "game/menu/screens/profile_screen.h"
#include "game/services/avatar_manager.h"
#include "game/services/backend.h"

namespace hb {

HB_DEFINE_COMPONENT(LeaderboardListElement, "LeaderboardListElement") {
    t.field("background", &LeaderboardListElement::background)
        .field("leaderboardName", &LeaderboardListElement::leaderboardName)
        .field("statistic", &LeaderboardListElement::statistic)
        .field("header", &LeaderboardListElement::header);
}

void LeaderboardListElement::SetBackgroundColor(Color c) {
    if (background) background->color = c;
}

HB_DEFINE_COMPONENT(LeaderboardPlayersListElement, "LeaderboardPlayersListElement") {
    t.field("background", &LeaderboardPlayersListElement::background)
        .field("avatar", &LeaderboardPlayersListElement::avatar)
        .field("number", &LeaderboardPlayersListElement::number)
        .field("playerName", &LeaderboardPlayersListElement::playerName)
        .field("value", &LeaderboardPlayersListElement::value)
        .op("OpenProfile", &LeaderboardPlayersListElement::OpenProfile);
}

void LeaderboardPlayersListElement::Setup(const wire::LeaderboardEntry& entry) {
    backendId = entry.backendId;
    if (playerName) playerName->text = entry.displayName;
    // The backend counts places from 0; players count them from 1.
    if (number) number->text = placeText(entry.position);
    if (value) value->text = std::to_string(entry.value);
    LoadAvatar(entry.profile.avatarUrl);
}

// Rows are reused, so the old address, subscription and picture are replaced first; the empty
// avatar stands in until the new one is there. An empty address stops at that.
void LeaderboardPlayersListElement::LoadAvatar(const std::string& url) {
    url_ = url;
    loaded_ = {};
    auto* avatars = world().services().find<AvatarManager>();
    if (avatar) avatar->picture = avatars ? avatars->emptyAvatar : nullptr;
    if (url.empty() || !avatars) return;
    loaded_ = avatars->OnAvatarLoaded.subscribe([this] { refresh(); });
    avatars->LoadAvatar(url);
    // The manager may already hold the picture, so it is asked for at once and not only when the
    // signal comes.
    refresh();
}

// The signal does not say whose avatar arrived, so the row looks up its own address each time.
void LeaderboardPlayersListElement::refresh() {
    auto* avatars = world().services().find<AvatarManager>();
    if (avatars && avatar && !url_.empty()) avatar->picture = avatars->GetAvatar(url_);
}

void LeaderboardPlayersListElement::OpenProfile() {
    if (auto* menu = MainInterface::instance(world()); menu && !backendId.empty()) {
        menu->PlaySound("Menu Button");
        menu->profile().LoadFriendProfile(backendId);
    }
}

void LeaderboardScreen::fields(RecordBuilder<LeaderboardScreen>& b) {
    b.field("leaderboardEmpty", &LeaderboardScreen::leaderboardEmpty)
        .field("leaderboardLoading", &LeaderboardScreen::leaderboardLoading)
        .field("leaderboardError", &LeaderboardScreen::leaderboardError)
        .field("leaderboardElement", &LeaderboardScreen::leaderboardElement)
        .field("leaderboardRoot", &LeaderboardScreen::leaderboardRoot)
        .field("leaderboardHeader", &LeaderboardScreen::leaderboardHeader)
        .field("leaderboardHeadersList", &LeaderboardScreen::leaderboardHeadersList);
}

// Called on every load; bound_ keeps it to one pair of subscriptions and stays false while
// offline, so a later online load can still subscribe.
void LeaderboardScreen::bind() {
    if (bound_ || !menu_.online()) return;
    bound_ = true;
    Backend& b = menu_.backend();
    subscriptions_.push_back(b.OnCompleteLoadLeaderboard.subscribe([this] {
        if (!waiting_) return;
        waiting_ = false;
        const auto& r = menu_.backend().getLeaderboardResult;
        SetLeaderboard(r ? r->entries : std::vector<wire::LeaderboardEntry>{});
    }));
    subscriptions_.push_back(b.OnErrorLoadLeaderboard.subscribe([this] {
        if (!waiting_) return;
        waiting_ = false;
        GEtLeaderboardError();
    }));
}

// Choosing the current tab does nothing and sends no second request; ReloadLeaderboard is the way
// to ask again.
void LeaderboardScreen::OpenLeaderboard(int id) {
    if (id == currentLeaderboardId || id < 0 || id >= static_cast<int>(leaderboardHeadersList.size())) return;
    const LauncherSkins::Skin* skin = menu_.skins().current();
    // Holds the default colours of Skin for when no theme is available; it is declared outside the
    // test because skin may point to it until the end.
    LauncherSkins::Skin plain;
    if (!skin) skin = &plain;
    if (currentLeaderboardId >= 0 && currentLeaderboardId < static_cast<int>(leaderboardHeadersList.size()))
        if (auto& tab = leaderboardHeadersList[currentLeaderboardId])
            tab->SetBackgroundColor(skin->deselectedMenuColor);
    if (auto& tab = leaderboardHeadersList[id]) tab->SetBackgroundColor(skin->selectedMenuColor);
    currentLeaderboardId = id;
    LoadLeaderboard();
}

void LeaderboardScreen::ReloadLeaderboard() {
    if (currentLeaderboardId >= 0) LoadLeaderboard();
}

void LeaderboardScreen::LoadLeaderboard() {
    if (!menu_.online() || currentLeaderboardId < 0 ||
        currentLeaderboardId >= static_cast<int>(leaderboardHeadersList.size()))
        return;
    bind();
    SetLoadingLeaderboard(true);
    const auto& tab = leaderboardHeadersList[currentLeaderboardId];
    if (!tab) return;
    setText(leaderboardHeader, tr(tab->header));
    // Set before the call, so that an answer raised inside the backend's LoadLeaderboard itself
    // would not be dropped by the handlers in bind.
    waiting_ = true;
    menu_.backend().LoadLeaderboard(tab->GetStatisticName());
}

void LeaderboardScreen::ClearLeaderboard() {
    for (auto& row : leaderboardPlayersList) show(row, false);
}

// Row objects are pooled by index: all are hidden, then the first ones are shown and refilled.
// With 10 rows and 7 entries, rows 0 to 6 are reused and 7 to 9 stay hidden; with 12 entries two
// more are created.
void LeaderboardScreen::SetLeaderboard(const std::vector<wire::LeaderboardEntry>& entries) {
    show(leaderboardLoading, false);
    show(leaderboardError, false);
    ClearLeaderboard();
    show(leaderboardEmpty, entries.empty());
    if (!leaderboardRoot || leaderboardElement.empty()) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i >= leaderboardPlayersList.size() || !leaderboardPlayersList[i]) {
            Object* row =
                world().instantiate(leaderboardElement, Vec3(0), Quat(1, 0, 0, 0), leaderboardRoot.get());
            if (!row) return;
            // A slot whose object is gone is refilled in place; otherwise i equals the list's size
            // here, so the new row lands at index i.
            if (i < leaderboardPlayersList.size())
                leaderboardPlayersList[i] = row;
            else
                leaderboardPlayersList.emplace_back(row);
        }
        Object* row = leaderboardPlayersList[i].get();
        row->setActive(true);
        if (auto* e = row->get<LeaderboardPlayersListElement>()) e->Setup(entries[i]);
    }
}

void LeaderboardScreen::SetLoadingLeaderboard(bool loading) {
    show(leaderboardLoading, loading);
    if (loading) {
        show(leaderboardEmpty, false);
        show(leaderboardError, false);
    }
}

void LeaderboardScreen::GEtLeaderboardError() {
    show(leaderboardLoading, false);
    ClearLeaderboard();
    show(leaderboardEmpty, false);
    show(leaderboardError, true);
}

}  // namespace hb
