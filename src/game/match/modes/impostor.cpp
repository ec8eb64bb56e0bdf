#include "game/match/modes/impostor.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/match/modes/look_ray.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/player/seekers_player_state.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/spawning.h"

namespace hb {

namespace {
constexpr const char* kScanRoutine = "UpdateImpostor";
constexpr const char* kCooldownRoutine = "KillButtonCooldown";
constexpr float kScanInterval = 1;  // seconds between two looks, the first one after the spawn
constexpr int kCrew = 1;
constexpr int kImpostors = 2;

ImpostorRules* rulesOf(World& world) {
    RoomMultiplayerMenu* menu = RoomMultiplayerMenu::instance(world);
    return menu ? dynamic_cast<ImpostorRules*>(&menu->mode()) : nullptr;
}
}  // namespace

HB_DEFINE_COMPONENT(ImpostorSettings, "ImpostorSettings") {
    using I = ImpostorSettings;
    t.field("impostorRoles", &I::impostorRoles)
        .field("killButton", &I::killButton)
        .field("reportPanel", &I::reportPanel)
        .field("playerName", &I::playerName)
        .field("playerNameBackground", &I::playerNameBackground)
        .field("otherPlayerName", &I::otherPlayerName)
        .field("otherPlayerRaycastLength", &I::otherPlayerRaycastLength)
        .field("killDistance", &I::killDistance)
        .field("killCooldown", &I::killCooldown)
        .field("fakeColors", &I::fakeColors)
        .field("highlightedColor", &I::highlightedColor)
        .field("disabledColor", &I::disabledColor)
        .field("normalColor", &I::normalColor)
        .op("ImpostorKillButton", &I::ImpostorKillButton)
        .op("ReportDead", &I::ReportDead);
}

void ImpostorSettings::ImpostorKillButton() {
    if (auto* rules = rulesOf(world())) rules->ImpostorKillButton();
}

ImpostorSettings* ImpostorRules::settings() const {
    return menu.object().get<ImpostorSettings>();
}

PlayerNetworkController* ImpostorRules::me() const {
    return menu.Player ? menu.Player->get<PlayerNetworkController>() : nullptr;
}

const Color* ImpostorRules::colorOf(int player) const {
    ImpostorSettings* s = settings();
    int id = menu.players().GetColorId(player);
    if (!s || id < 0 || static_cast<size_t>(id) >= s->fakeColors.size()) return nullptr;
    return &s->fakeColors[static_cast<size_t>(id)];
}

void ImpostorRules::SetPlayersColor(const std::vector<int>& players) {
    ImpostorSettings* s = settings();
    if (!s || s->fakeColors.empty()) return;
    std::vector<int> order = menu.spawning().GetRandomPointsNumber(static_cast<int>(s->fakeColors.size()));
    for (size_t i = 0; i < players.size() && i < order.size(); ++i)
        menu.players().SetColorId(players[i], order[i]);
}

void ImpostorRules::roleApplied(PlayerNetworkController& player) {
    auto* state = SeekersPlayerState::of(player);
    if (const Color* color = colorOf(player.owner()); state && color) state->SetCustomColor(player, *color);
}

void ImpostorRules::OnPlayerCreatedImpostor() {
    ImpostorSettings* s = settings();
    PlayerNetworkController* p = me();
    if (!s || !p) return;
    if (s->playerName) {
        s->playerName->text = menu.players().GetDisplayName(menu.localPlayer());
        s->playerName->richText = false;
        s->playerName->object().setActive(true);
    }
    if (s->playerNameBackground) {
        if (const Color* color = colorOf(menu.localPlayer())) s->playerNameBackground->color = *color;
        s->playerNameBackground->object().setActive(true);
    }
    menu.stopRoutine(kScanRoutine);
    int team = p->currentRole.teamId;
    if (team == kImpostors) ActiveImpostorButton(true);
    if (team == kCrew) ActiveImpostorButton(false);
    for (size_t i = 0; i < s->impostorRoles.size(); ++i)
        if (s->impostorRoles[i]) s->impostorRoles[i]->setActive(team != 0 && static_cast<int>(i) == team - 1);
    menu.startRoutine(scan(), kScanRoutine);
}

Routine ImpostorRules::scan() {
    for (;;) {
        co_await wait(kScanInterval);
        UpdateImpostor();
    }
}

void ImpostorRules::highlightFor(float distance) {
    ImpostorSettings* s = settings();
    if (!s) return;
    HighlightKillButton(impostorButtonAvailable && distance < s->killDistance ? ButtonState::Highlighted
                                                                              : ButtonState::Normal);
}

void ImpostorRules::UpdateImpostor() {
    ImpostorSettings* s = settings();
    if (!s) return;
    LookedAtPlayer look = lookedAtPlayer(menu, s->otherPlayerRaycastLength);
    if (!look.cameraExists) return;
    if (!look.player) {
        HighlightKillButton(ButtonState::Normal);
        if (s->reportPanel) s->reportPanel->setActive(false);
        if (s->otherPlayerName) s->otherPlayerName->text.clear();
        otherPlayer = nullptr;
        return;
    }
    PlayerNetworkController& target = *look.player;
    if (otherPlayer.get() == &target) {
        // The same player: the green look follows his distance.
        if (!target.health().IsDead()) highlightFor(look.distance);
        return;
    }
    otherPlayer = &target;
    otherPlayerNetworkController = &target;
    if (s->otherPlayerName) {
        s->otherPlayerName->text = target.object().name();
        s->otherPlayerName->richText = false;
        if (auto* state = SeekersPlayerState::of(target))
            s->otherPlayerName->color = state->playerCurrentCustomColor;
    }
    if (target.health().IsDead()) {
        if (s->reportPanel) s->reportPanel->setActive(true);
        return;
    }
    highlightFor(look.distance);
    if (s->reportPanel) s->reportPanel->setActive(false);
}

void ImpostorRules::HighlightKillButton(ButtonState state) {
    ImpostorSettings* s = settings();
    auto* image = s && s->killButton ? s->killButton->object().get<UiImage>() : nullptr;
    if (!image) return;
    switch (state) {
        case ButtonState::Highlighted:
            if (impostorButtonAvailable) image->color = s->highlightedColor;
            break;
        case ButtonState::Disabled:
            image->color = s->disabledColor;
            break;
        case ButtonState::Normal:
            if (impostorButtonAvailable) image->color = s->normalColor;
            break;
    }
}

void ImpostorRules::ImpostorKillButton() {
    ImpostorSettings* s = settings();
    PlayerNetworkController* target = otherPlayerNetworkController.get();
    if (!s || !impostorButtonAvailable || !target || target->health().IsDead()) return;
    // The victim must stand within reach at the press, not only when the scan last saw him.
    LookedAtPlayer look = lookedAtPlayer(menu, s->killDistance);
    if (look.player != target) return;
    target->health().TotalDamage(kKillDamage, menu.localPlayer(), "");
    menu.stopRoutine(kCooldownRoutine);
    menu.startRoutine(killButtonCooldown(), kCooldownRoutine);
}

Routine ImpostorRules::killButtonCooldown() {
    SetKillButton(false);
    HighlightKillButton(ButtonState::Disabled);
    ImpostorSettings* s = settings();
    co_await wait(s ? s->killCooldown : 0);
    SetKillButton(true);
    HighlightKillButton(ButtonState::Normal);
}

void ImpostorRules::ActiveImpostorButton(bool active) {
    menu.stopRoutine(kCooldownRoutine);
    ImpostorSettings* s = settings();
    if (s && s->killButton) s->killButton->object().setActive(active);
    SetKillButton(active);
}

void ImpostorRules::SetKillButton(bool active) {
    impostorButtonAvailable = active;
    ImpostorSettings* s = settings();
    if (s && s->killButton) s->killButton->setInteractable(active);
}

void ImpostorRules::DisablePlayerName() {
    ImpostorSettings* s = settings();
    if (s && s->playerName) s->playerName->object().setActive(false);
    if (s && s->playerNameBackground) s->playerNameBackground->object().setActive(false);
}

}  // namespace hb
