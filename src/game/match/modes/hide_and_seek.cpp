/*
 * Runs hide and seek for the local player: prepares his screen at spawn, then each frame moves the
 * stamina bar, names the player in view and lets a seeker catch by looking. OnPlayerCreatedHNS
 * sets canCatch from the team, and UpdateDamageRay tests that flag later, so the spawn step has to
 * come first. A role change goes through roleApplied, which dresses the player and recounts both
 * sides. The authored parts are looked up through settings() at each use, and without that
 * component the per-frame steps do nothing.
 */
#include "game/match/modes/hide_and_seek.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/match/display/match_display.h"
#include "game/match/display/status_feed.h"
#include "game/match/modes/look_ray.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/player/seekers_player_state.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/player/input_controls.h"

namespace hb {

namespace {
// These are team ids and also indices into currentGameSettings.teams, so the order of the teams
// there has to match.
constexpr int kHiders = 1;
constexpr int kSeekers = 2;
constexpr float kRunAndHideSeconds = 5;
}  // namespace

HB_DEFINE_COMPONENT(HideAndSeekSettings, "HideAndSeekSettings") {
    using H = HideAndSeekSettings;
    t.field("playerRolesHideAndSeekPanels", &H::playerRolesHideAndSeekPanels)
        .field("runSlider", &H::runSlider)
        .field("runBarHNS", &H::runBarHNS)
        .field("currentColor", &H::currentColor)
        .field("unableColor", &H::unableColor)
        .field("runSoundSource", &H::runSoundSource)
        .field("hidersLeft", &H::hidersLeft)
        .field("seakersLeft", &H::seakersLeft)
        .field("hnsWinPanel", &H::hnsWinPanel)
        .field("playerInfo", &H::playerInfo)
        .field("canGetInfo", &H::canGetInfo)
        .field("catchRaycastLength", &H::catchRaycastLength)
        .field("infoRaycastLength", &H::infoRaycastLength);
}

HideAndSeekSettings* HideAndSeekRules::settings() const {
    return menu.object().get<HideAndSeekSettings>();
}

// Null while the menu has no local player, which is what ends CheckRun and UpdateDamageRay early.
PlayerNetworkController* HideAndSeekRules::me() const {
    return menu.Player ? menu.Player->get<PlayerNetworkController>() : nullptr;
}

// A missing bar reads as 0, so a caller cannot tell it from an empty one.
float HideAndSeekRules::stamina() const {
    HideAndSeekSettings* s = settings();
    return s && s->runSlider ? s->runSlider->value : 0;
}

void HideAndSeekRules::showStaminaBar(bool shown) {
    if (HideAndSeekSettings* s = settings(); s && s->runSlider) s->runSlider->object().setActive(shown);
}

void HideAndSeekRules::setFill(Color color) {
    if (HideAndSeekSettings* s = settings(); s && s->runBarHNS) s->runBarHNS->color = color;
}

// Team 0 has no role: it gets only its panel, and the bar, colours and catching are left as they
// were.
void HideAndSeekRules::OnPlayerCreatedHNS() {
    HideAndSeekSettings* s = settings();
    if (!s) return;
    int team = menu.playerTeamId;
    if (team != 0) {
        menu.display().SetPlayerInterface();
        showStaminaBar(true);
        if (s->hnsWinPanel) s->hnsWinPanel->setActive(false);
        game::InputControls::of(menu.world()).canRun = true;
        // Written for hiders too, so that someone who was a seeker before loses the catch when he
        // spawns as a hider.
        if (PlayerNetworkController* p = me())
            if (auto* state = SeekersPlayerState::of(*p)) state->canCatch = team == kSeekers;
        // The authored currentColor stays when the team has no entry in the list.
        const auto& teams = menu.currentGameSettings.teams;
        if (team > 0 && static_cast<size_t>(team) < teams.size())
            s->currentColor = teams[static_cast<size_t>(team)].teamColor;
        setFill(s->currentColor);
        if (s->runSlider) s->runSlider->setValueWithoutNotify(s->runSlider->maxValue);
    }
    // At most one panel is left on. A negative team counts as 0 here, and a team past the end of
    // the list turns them all off.
    auto& panels = s->playerRolesHideAndSeekPanels;
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i]) panels[i]->setActive(static_cast<int>(i) == std::max(team, 0));
}

void HideAndSeekRules::beforeRound() {
    menu.feed().ShowMainStatus(menu.GetTranslate("RUN AND HIDE!"), kRunAndHideSeconds);
}

void HideAndSeekRules::UpdateHideAndSeek(float dt) {
    CheckRun(dt);
    GetInfoRay();
    UpdateDamageRay();
}

// Moves the bar by frame time, so the rates hold at any frame rate. Holding the control drains it,
// releasing it refills it, and holding it on an empty bar does neither.
void HideAndSeekRules::CheckRun(float dt) {
    HideAndSeekSettings* s = settings();
    if (!me() || !s || !s->runSlider) return;
    auto controls = game::InputControls::of(menu.world());
    bool held = controls.Run();
    Slider& bar = *s->runSlider;
    Object* runButton = menu.display().runButton.get();
    if (s->runSoundSource) {
        if (held && controls.canRun) {
            if (!s->runSoundSource->isPlaying()) s->runSoundSource->play();
        } else if (s->runSoundSource->isPlaying()) {
            s->runSoundSource->stop();
        }
    }
    // Running is holding the run control: standing still with it held drains the bar too.
    if (!held) {
        // From 0.002 the bar needs (0.45 - 0.002) / 0.1, about 4.5 s of rest, before the fill
        // regains its colour and the button returns. The test looks only at the level: letting go
        // at 0.40 also greys the fill, for about half a second.
        if (bar.value < bar.maxValue) {
            bar.setValueWithoutNotify(std::min(bar.maxValue, bar.value + kRefillPerSecond * dt));
            if (bar.value > kRunAgainAbove) {
                setFill(s->currentColor);
                controls.canRun = true;
                if (runButton) runButton->setActive(true);
            } else {
                setFill(s->unableColor);
                if (runButton) runButton->setActive(false);
                controls.canRun = false;
            }
        }
        // A full bar is hidden at rest, so the one shown at spawn disappears on the first frame
        // without the control held.
        if (bar.value >= bar.maxValue) bar.object().setActive(false);
    } else if (controls.canRun) {
        bar.object().setActive(true);
        bar.setValueWithoutNotify(std::max(bar.minValue, bar.value - kDrainPerSecond * dt));
        if (bar.value <= kEmptyAt) {
            controls.canRun = false;
            setFill(s->unableColor);
        }
    }
}

// Without a camera the last name stays on screen; with a camera but nobody in view it is cleared.
void HideAndSeekRules::GetInfoRay() {
    HideAndSeekSettings* s = settings();
    if (!s || !s->canGetInfo || !s->playerInfo) return;
    LookedAtPlayer look = lookedAtPlayer(menu, s->infoRaycastLength);
    if (!look.cameraExists) return;
    if (!look.player) {
        s->playerInfo->text.clear();
        return;
    }
    s->playerInfo->text = look.player->object().name();
    s->playerInfo->color = look.player->playerColor;
    s->playerInfo->richText = false;  // a name shows as it is, never as markup
}

// Runs each frame with no button involved. The target's role is checked as well as the seeker's
// flag, so seekers cannot catch each other.
void HideAndSeekRules::UpdateDamageRay() {
    HideAndSeekSettings* s = settings();
    PlayerNetworkController* p = me();
    if (!s || !p) return;
    auto* state = SeekersPlayerState::of(*p);
    if (!state || !state->canCatch) return;
    LookedAtPlayer look = lookedAtPlayer(menu, s->catchRaycastLength);
    if (!look.player || look.player->currentRole.teamId != kHiders) return;
    look.player->health().TotalDamage(kCatchDamage, menu.localPlayer(), menu.GetTranslate("caught"));
}

void HideAndSeekRules::OnWaitHNS() {
    HideAndSeekSettings* s = settings();
    if (!s) return;
    showStaminaBar(false);
    if (s->hnsWinPanel) s->hnsWinPanel->setActive(false);
    if (s->hidersLeft) s->hidersLeft->text.clear();
    if (s->seakersLeft) s->seakersLeft->text.clear();
}

// Unlike OnWaitHNS this leaves the two counters alone, so a spectator still sees how many are on
// each side.
void HideAndSeekRules::OnSpectateHNS() {
    HideAndSeekSettings* s = settings();
    if (!s) return;
    showStaminaBar(false);
    if (s->hnsWinPanel) s->hnsWinPanel->setActive(false);
    menu.display().ActiveControl(false, false, false, false);
}

void HideAndSeekRules::roleApplied(PlayerNetworkController& player) {
    if (auto* state = SeekersPlayerState::of(player)) state->SetHideAndSeekClothes(player);
    OnUpdatePlayersCount();
}

// Recounts the whole room from the players' team names instead of adjusting the old totals, so
// repeated calls do no harm. A player whose team name is not in the list is not counted.
void HideAndSeekRules::OnUpdatePlayersCount() {
    HideAndSeekSettings* s = settings();
    if (!s) return;
    const auto& teams = menu.currentGameSettings.teams;
    std::vector<int> playersCount(teams.size(), 0);
    for (int p : menu.roomPlayers()) {
        std::string team = menu.players().GetTeam(p);
        for (size_t t = 0; t < teams.size(); ++t)
            if (teams[t].teamName == team) ++playersCount[t];
    }
    // With fewer than three teams configured, the missing side shows 0 instead of reading past the
    // end.
    auto count = [&](size_t t) { return t < playersCount.size() ? playersCount[t] : 0; };
    if (s->hidersLeft) s->hidersLeft->text = std::to_string(count(kHiders));
    if (s->seakersLeft) s->seakersLeft->text = std::to_string(count(kSeekers));
}

}  // namespace hb
