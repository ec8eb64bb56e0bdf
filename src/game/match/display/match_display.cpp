/*
 * Runs this client's in-match interface: health, pain flash, damage numbers, kill popup, touch
 * controls, zoom, spectator panel, loading screen and the in-game menu. After start() registers it
 * as the world's weapon display and hides what needs a player, playerSpawned connects the local
 * player's signals to the methods that draw them. Timed effects run either in frame(), from a
 * stored start time, or on timers and tweens of the room controller. Preferences are read from and
 * written to the Settings service, and zooming changes the sensitivity there without saving it.
 */
#include "game/match/display/match_display.h"

#include <cstdio>

#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_controls.h"
#include "game/foundation/settings.h"
#include "game/match/display/status_feed.h"
#include "game/match/map_settings.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/voice/voice_manager.h"
#include "game/player/orbit_camera.h"
#include "game/weapons/weapon_script.h"
#include "online/rooms/room_client.h"

namespace hb {

namespace {
// The pain flash: up to full over 0.2 s, held to 0.3 s, down over 0.3 s, gone at 0.7 s.
constexpr float kPainRise = 0.2f, kPainHold = 0.3f, kPainFall = 0.3f, kPainEnd = 0.7f, kPainAlpha = 0.8f;
// The loading screen: the map shows after 0.1 s over 0.4 s; the screen goes 2.4 s later over 0.5 s.
constexpr float kMapDelay = 0.1f, kMapFade = 0.4f, kLoadingHold = 2.4f, kLoadingFade = 0.5f;
constexpr float kQuitFade = 0.15f;
constexpr float kDamageRise = 90;  // canvas units over a damage number's life
// Indices into `menuPanels`, so they must follow the order of the pages in the scene.
constexpr int kSettingsPage = 2, kRulesPage = 5, kRoomPage = 0;

// An empty handle is skipped, so a scene may leave out elements it does not use.
void show(const Handle<Object>& o, bool active) {
    if (o) o->setActive(active);
}
}  // namespace

void MatchDisplay::fields(RecordBuilder<MatchDisplay>& b) {
    using D = MatchDisplay;
    b.field("health", &D::health)
        .field("healthPanel", &D::healthPanel)
        .field("pane", &D::pane)
        .field("gameUIController", &D::gameUIController)
        .field("damageElement", &D::damageElement)
        .field("damageParent", &D::damageParent)
        .field("killerInfoPanel", &D::killerInfoPanel)
        .field("killer", &D::killer)
        .field("killerWeapon", &D::killerWeapon)
        .field("timeBeforeRespawn", &D::timeBeforeRespawn)
        .field("crouchButton", &D::crouchButton)
        .field("runButton", &D::runButton)
        .field("jumpButton", &D::jumpButton)
        .field("joystick", &D::joystick)
        .field("fireButton", &D::fireButton)
        .field("fireButton2", &D::fireButton2)
        .field("reloadButton", &D::reloadButton)
        .field("changeNewWeaponButton", &D::changeNewWeaponButton)
        .field("reloadSprite", &D::reloadSprite)
        .field("viewSprite", &D::viewSprite)
        .field("zoomButton", &D::zoomButton)
        .field("croshair", &D::croshair)
        .field("scope", &D::scope)
        .field("screenFader", &D::screenFader)
        .field("fadeDuration", &D::fadeDuration)
        .field("spectateAnotherPanel", &D::spectateAnotherPanel)
        .field("nowSpectateName", &D::nowSpectateName)
        .field("menu", &D::menu)
        .field("menuPanels", &D::menuPanels)
        .field("menuTabs", &D::menuTabs)
        .field("serverName", &D::serverName)
        .field("serverGame", &D::serverGame)
        .field("rules", &D::rules)
        .field("sensitivity", &D::sensitivity)
        .field("sound", &D::sound)
        .field("music", &D::music)
        .field("voiceChat", &D::voiceChat)
        .field("initializationPanel", &D::initializationPanel)
        .field("initializationFader", &D::initializationFader)
        .field("initializationMapImage", &D::initializationMapImage)
        .field("initializationMapName", &D::initializationMapName);
}

double MatchDisplay::now() const {
    return menu_.world().time();
}

// Null until this client has a player, so callers have to check it.
PlayerNetworkController* MatchDisplay::localPlayer() const {
    return menu_.Player ? menu_.Player->get<PlayerNetworkController>() : nullptr;
}

void MatchDisplay::start() {
    WeaponDisplay::install(menu_.world(), this);
    if (menu_.spectator)
        subscriptions_.push_back(menu_.spectator->OnSpectatePlayer.subscribe(
            [this](const std::string& name) { OnSpectatePlayer(name); }));
    if (pane) pane->object().setActive(false);
    show(killerInfoPanel, false);
    show(menu, false);
    show(scope, false);
    show(zoomButton, false);
    ActivateWeaponUI(false);
    ActiveControl(false, false, false, false);
    // There is normally no local player yet, in which case this hides the health panel and the 0
    // is not drawn.
    UpdateHealthUI(0);
    SetActiveSpectatorPanel(false);
    LoadSettings();
    OpenInitializationScreen();
}

void MatchDisplay::stop() {
    // Clears the registration only if it is still this display's, so that one installed since is
    // left in place.
    if (WeaponDisplay::of(menu_.world()) == this) WeaponDisplay::install(menu_.world(), nullptr);
    // The handlers capture `this`, so they must not stay connected after the display stops.
    subscriptions_.clear();
}

void MatchDisplay::frame(float) {
    // A negative start time means that no flash is running.
    if (pane && painStart_ >= 0) {
        float t = static_cast<float>(now() - painStart_);
        // At 0.1 s the alpha is 0.8 * 0.1 / 0.2 = 0.4, at 0.25 s it is 0.8, and at 0.45 s, halfway
        // down, 0.4 again. From 0.6 s it is 0 until the pane is switched off.
        float a = t < kPainRise               ? kPainAlpha * t / kPainRise
                  : t < kPainHold             ? kPainAlpha
                  : t < kPainHold + kPainFall ? kPainAlpha * (1 - (t - kPainHold) / kPainFall)
                                              : 0;
        pane->color.a = a;
        if (t >= kPainEnd) {
            pane->object().setActive(false);
            painStart_ = -1;
        }
    }
    bool spectating = menu_.spectator && menu_.spectator->object().activeInHierarchy();
    // Acts only on a change. Calling it every frame would keep switching the controls off while
    // spectating.
    if (spectating != spectatorShown_) SetActiveSpectatorPanel(spectating);
}

void MatchDisplay::playerSpawned() {
    PlayerNetworkController* player = localPlayer();
    // A respawn that keeps the same player object must not subscribe again, or each hit and popup
    // would be handled twice.
    if (player && followed_.get() != player) {
        followed_ = player;
        follow(*player);
        subscriptions_.push_back(player->HealthShown.subscribe([this](int hp) { UpdateHealthUI(hp); }));
        subscriptions_.push_back(player->Hurt.subscribe([this] { ActivePainScreen(); }));
        subscriptions_.push_back(player->KillPopupOpened.subscribe(
            [this](const std::string& k, const std::string& w, int t) { OpenKillPopup(k, w, t, true); }));
        subscriptions_.push_back(player->KillPopupClosed.subscribe([this] { CloseKillPopup(); }));
    }
    // Draws the present health at once instead of waiting for the next HealthShown.
    if (player) UpdateHealthUI(player->health().currentHp);
    SetPlayerInterface();
}

void MatchDisplay::follow(PlayerNetworkController& player) {
    // Raised only on another player's copy, when this client's own shot hurt it.
    subscriptions_.push_back(player.DamageDealt.subscribe([this](int damage) { SendDamagePopup(damage); }));
}

// The panel needs both a mode with a health bar and a local player. Health below zero, such as -15
// after a heavy hit, is drawn as 0.
void MatchDisplay::UpdateHealthUI(int value) {
    bool shown = menu_.currentGameSettings.enableHealthBar && localPlayer();
    if (shown && health) health->text = std::to_string(std::max(0, value));
    show(healthPanel, shown);
}

// Only starts the flash; frame() moves the alpha. A hit during a flash restarts it from clear.
void MatchDisplay::ActivePainScreen() {
    if (!pane) return;
    painStart_ = now();
    pane->color.a = 0;
    pane->object().setActive(true);
}

// Takes a number from the pool, places it, lets it rise and gives it back after kDamageLife. Since
// a pooled popup still has its last text and position, both are set anew each time.
void MatchDisplay::SendDamagePopup(int damage) {
    Object* popup = damagePool.take(menu_, damageElement, damageParent.get());
    if (!popup) return;
    // An index past the end makes this the last sibling, after the numbers already on show.
    popup->setSiblingIndex(static_cast<size_t>(-1));
    char name[32];
    std::snprintf(name, sizeof name, "Damage_%.3f", now());
    popup->setName(name);
    if (auto* label = popup->getInChildren<Text>(true)) label->text = std::to_string(damage);
    Handle<RectTransform> rect = popup->get<RectTransform>();
    if (rect) {
        // Each number starts a little to one side of the crosshair and drifts up; one that comes
        // while the last still rises starts a step higher, on the other side, so both can be read.
        double t = now();
        // The first number takes step 0 and a positive x. One that follows within kDamageLife
        // takes step 1, so a negative x and one kDamageStep higher. After kDamageSteps numbers in
        // quick succession the step wraps to 0, and so does a pause of kDamageLife or longer.
        damageStack_ = t - lastDamageAt_ < kDamageLife ? (damageStack_ + 1) % kDamageSteps : 0;
        lastDamageAt_ = t;
        float side = damageStack_ % 2 == 0 ? 1.0f : -1.0f;
        float x = side * static_cast<float>(menu_.world().random().range(20, 70));
        float y = kDamageStep * static_cast<float>(damageStack_);
        rect->anchoredPosition = Vec2(x, y);
        // The start point is captured by value and each update is computed from it, so the rise
        // does not add up: at p = 0.5 the number is 45 units above y. The handle is tested because
        // the popup may be gone before the tween ends.
        menu_.tween(kDamageLife, [rect, x, y](float p) {
            if (rect) rect->anchoredPosition = Vec2(x, y + kDamageRise * p);
        });
    }
    Handle<Object> h = popup;
    menu_.after(kDamageLife, [this, h] {
        if (h) damagePool.giveBack(*h);
    });
}

// Shows who killed the player and counts down to the respawn. The names are escaped for the
// labels, but the spectator has to search for the killer by the plain name.
void MatchDisplay::OpenKillPopup(const std::string& killerName, const std::string& weaponName,
                                 int respawnTime, bool findKiller) {
    // Timers left from an earlier popup would write their old numbers into the new countdown.
    for (int id : countdown_) menu_.cancelTimer(id);
    countdown_.clear();
    show(killerInfoPanel, true);
    show(spectateAnotherPanel, false);
    if (killer) killer->text = escapeMarkup(killerName);
    if (killerWeapon)
        killerWeapon->text = menu_.GetTranslate("Kill from") + " <b>" + escapeMarkup(weaponName) + "</b>";
    if (timeBeforeRespawn) timeBeforeRespawn->text = respawnTime > 0 ? std::to_string(respawnTime) : "";
    Handle<Text> label = timeBeforeRespawn;
    // All the steps are scheduled at once. For a time of 5 the label shows 5 now, then 4, 3, 2 and
    // 1 after 1, 2, 3 and 4 seconds. Nothing writes 0, and a time of 1 or less schedules nothing.
    for (int left = respawnTime - 1; left >= 1; --left)
        countdown_.push_back(menu_.after(static_cast<float>(respawnTime - left), [label, left] {
            if (label) label->text = std::to_string(left);
        }));
    if (findKiller && menu_.spectator) menu_.spectator->FindTarget(killerName);
}

void MatchDisplay::CloseKillPopup() {
    for (int id : countdown_) menu_.cancelTimer(id);
    countdown_.clear();
    show(killerInfoPanel, false);
}

// `run` is only a request, since the mode can forbid running. The joystick is disabled as a
// component and its object stays active, while the buttons are hidden.
void MatchDisplay::ActiveControl(bool run, bool crouch, bool jump, bool joystic) {
    show(crouchButton, crouch);
    show(runButton, run && menu_.currentGameSettings.enableRun);
    show(jumpButton, jump);
    if (joystick)
        if (auto* stick = joystick->get<TouchJoystick>()) stick->setEnabled(joystic);
}

void MatchDisplay::ActivateWeaponUI(bool active) {
    // In Murder the reload button keeps whatever state it had.
    if (menu_.gameType() != GameType::Murder) show(reloadButton, active);
    bool easy = menu_.room().GetGameMode() == "Easy";  // the firing aid shoots instead
    show(fireButton, active && !easy);
    show(fireButton2, active && !easy);
    PlayerNetworkController* player = localPlayer();
    // Changing needs something to change to, so the button waits for a second weapon.
    show(changeNewWeaponButton, active && player && player->weapons().playerWeapons.size() >= 2);
}

void MatchDisplay::SetActiveWeaponChange(bool active) {
    show(changeNewWeaponButton, active);
}

// Only the icon changes here: the reload picture when `reload` is true, otherwise the view
// picture.
void MatchDisplay::UpdateReloadSprite(bool reload) {
    if (!reloadButton) return;
    if (auto* button = reloadButton->get<TouchButton>()) button->icon = reload ? reloadSprite : viewSprite;
}

void MatchDisplay::ActiveZoom(bool active) {
    show(zoomButton, active);
    // Without this the player could be left zoomed in with no button to leave the zoom.
    if (!active && zoom) DisableScope();
}

void MatchDisplay::ZoomButton() {
    if (zoom)
        DisableScope();
    else
        EnableScope();
}

// Does nothing while there is no player or the eye has no Camera.
void MatchDisplay::setEyeFieldOfView(float fieldOfView) {
    if (auto* camera = aimCamera() ? aimCamera()->get<Camera>() : nullptr) camera->fieldOfView = fieldOfView;
}

// Applies the zoom of the weapon in hand: slower look, narrower view and, for a real scope, the
// overlay in place of the crosshair and the weapon model. DisableScope undoes each of these, so a
// new effect here needs its reverse there.
void MatchDisplay::EnableScope() {
    PlayerNetworkController* player = localPlayer();
    const WeaponItem* held = player ? player->weapons().held() : nullptr;
    WeaponScript* weapon = held ? held->script.get() : nullptr;
    if (weapon && weapon->zoomType != ZoomType::Disabled) {
        bool scoped = weapon->zoomType == ZoomType::Scope;
        auto* settings = menu_.world().services().find<Settings>();
        if (settings) {
            // The saved value is loaded before it is divided, so calling this twice does not
            // divide twice. Passing false keeps the reduced value out of the save.
            settings->LoadSensitivity();
            settings->SetSensitivity(
                settings->GetSensitivity() / (scoped ? kScopeSensitivity : kCollimatorSensitivity), false);
        }
        // Taken only when not yet zoomed; otherwise the narrowed angle would be remembered as the
        // normal one and the view would never widen again.
        if (auto* camera = aimCamera() ? aimCamera()->get<Camera>() : nullptr; camera && !zoom)
            normalFieldOfView_ = camera->fieldOfView;
        show(croshair, !scoped);
        show(scope, scoped);
        if (scoped) weapon->EnableWeaponModels(false);
        // The eye narrows; the weapon camera keeps the weapon in hand as it was.
        setEyeFieldOfView(scoped ? kScopeFieldOfView : kCollimatorFieldOfView);
    }
    zoom = true;
}

void MatchDisplay::DisableScope() {
    show(croshair, true);
    show(scope, false);
    PlayerNetworkController* player = localPlayer();
    // Zero or less means that no normal angle was taken yet, so there is nothing to restore.
    if (normalFieldOfView_ > 0) {
        setEyeFieldOfView(normalFieldOfView_);
        if (Camera* weapon = player ? player->weaponCamera.get() : nullptr)
            weapon->fieldOfView = normalFieldOfView_;
    }
    if (const WeaponItem* held = player ? player->weapons().held() : nullptr; held && held->script)
        held->script->EnableWeaponModels(true);
    zoom = false;
    // Reading the saved value again removes the reduction that EnableScope made.
    if (auto* settings = menu_.world().services().find<Settings>()) settings->LoadSensitivity();
}

void MatchDisplay::ChangeWeaponButton() {
    if (PlayerNetworkController* player = localPlayer()) player->weapons().PlusWeapon();
}

void MatchDisplay::FadeScreen(bool active, const std::string& status) {
    if (screenFader) {
        if (active) {
            screenFader->object().setActive(true);
            screenFader->fade(1, fadeDuration);
        } else if (screenFader->object().activeSelf()) {
            screenFader->fade(0, fadeDuration, true);
        }
    }
    // The status is set in both directions and even without a fader, so an empty string clears the
    // text.
    menu_.feed().SetMidleStatusText(status);
}

void MatchDisplay::SetActiveSpectatorPanel(bool active) {
    // Remembered before anything else, because frame() compares against it to find the next
    // change.
    spectatorShown_ = active;
    // The switch between players is for those who watch others, not for a fallen player waiting
    // for the respawn.
    bool waiting = killerInfoPanel && killerInfoPanel->activeSelf();
    // An open killer panel marks a player who waits for the respawn, which is why OpenKillPopup
    // hides the same switch.
    show(spectateAnotherPanel,
         active && !waiting && menu_.currentGameSettings.spectateType == SpectateType::Change);
    // Leaving does not bring back the controls or the health panel here; playerSpawned redraws the
    // health for the new life.
    if (!active) return;
    // Nothing to steer or heal while watching.
    ActiveControl(false, false, false, false);
    show(healthPanel, false);
}

void MatchDisplay::OnSpectatePlayer(const std::string& name) {
    if (nowSpectateName) nowSpectateName->text = escapeMarkup(name);
}

void MatchDisplay::SpectateNext() {
    if (menu_.spectator) menu_.spectator->FindTarget();
}

// Covers the view while the match starts, then shows the map and clears away. It begins opaque,
// with the inner fader over the picture as well.
void MatchDisplay::OpenInitializationScreen() {
    if (!initializationPanel) return;
    initializationPanel->alpha = 1;
    initializationPanel->object().setActive(true);
    if (initializationFader) initializationFader->alpha = 1;
    // The timers get their own handles and test them, since these elements may be gone by the time
    // a timer fires.
    Handle<CanvasGroup> panel = initializationPanel, fader = initializationFader;
    Handle<UiImage> picture = initializationMapImage;
    Handle<Text> name = initializationMapName;
    menu_.after(kMapDelay, [this, panel, fader, picture, name] {
        // The map is looked up when the timer fires, not when the screen opens. Without one, the
        // name and picture stay as the scene set them.
        if (MapSettings* map = MapSettings::instance(menu_.world())) {
            if (name) name->text = menu_.GetTranslate(map->mapName);
            if (picture && !map->mapSprite.empty()) picture->sprite = map->mapSprite;
        }
        if (fader) fader->fade(0, kMapFade);
        // Started inside the first timer, so the delays add up: the screen starts to fade 0.1 +
        // 2.4 = 2.5 s after opening and is clear at about 3 s.
        menu_.after(kLoadingHold, [panel] {
            if (panel) panel->fade(0, kLoadingFade, true);
        });
    });
}

// Reuses the loading screen as a plain cover for leaving: the map's name and picture are hidden
// and the inner fader closes over the panel.
void MatchDisplay::OpenQuitFader() {
    if (!initializationPanel) return;
    initializationPanel->alpha = 1;
    initializationPanel->object().setActive(true);
    if (initializationMapName) initializationMapName->object().setActive(false);
    if (initializationMapImage) initializationMapImage->object().setActive(false);
    if (initializationFader) initializationFader->fade(1, kQuitFade);
}

// Closing the menu is what saves the sliders, sensitivity included, which has no handler of its
// own here.
void MatchDisplay::ActiveMenu(bool active) {
    show(menu, active);
    if (active)
        ActiveMenuPanel();
    else
        SaveSettings();
}

// Shows one page and hides the others. An id outside the list hides every page and leaves no tab
// filled.
void MatchDisplay::ActivePanel(int id) {
    for (size_t i = 0; i < menuPanels.size(); ++i) show(menuPanels[i], static_cast<int>(i) == id);
    // The tab of the page on show is filled; both vote pages share one tab.
    const UiImage* chosen =
        id >= 0 && id < static_cast<int>(menuTabs.size()) ? menuTabs[static_cast<size_t>(id)].get() : nullptr;
    for (auto& tab : menuTabs) {
        if (!tab) continue;
        // Tabs are compared by object and not by index because one tab can stand in the list
        // twice. If entries 3 and 4 were the same tab and page 3 was open, an index test would
        // fill it at 3 and clear it again at 4.
        bool on = tab.get() == chosen;
        tab->color = on ? kChosenTab : kOtherTab;
        tab->themeRole = on ? ThemeRole::Primary : ThemeRole::Surface;
    }
}

// The menu opens on the room page, with a line such as "TDM | 7/12 players" in the player's
// language. The count is read only now and does not follow players who join while the page is
// open.
void MatchDisplay::ActiveMenuPanel() {
    ActivePanel(kRoomPage);
    auto& rooms = menu_.rooms();
    if (serverGame)
        serverGame->text = menu_.GetTranslate(std::string(enumName(menu_.gameType()))) + " | " +
                           std::to_string(menu_.playerCount()) + "/" + std::to_string(rooms.maxPlayers()) +
                           " " + menu_.GetTranslate("players");
    if (serverName) serverName->text = escapeMarkup(rooms.roomName());
}

void MatchDisplay::ActiveSettingsPanel() {
    ActivePanel(kSettingsPage);
}

void MatchDisplay::ActiveRulesPanel() {
    ActivePanel(kRulesPage);
    // The translation key is the mode's name followed by "Rules", as in "TDMRules", so a new mode
    // needs a text under such a key.
    if (rules) rules->text = menu_.GetTranslate(std::string(enumName(menu_.gameType())) + "Rules");
}

// The sliders are set without notifying, so that filling them in does not run their change
// handlers and store the values again.
void MatchDisplay::LoadSettings() {
    auto* settings = menu_.world().services().find<Settings>();
    if (!settings) return;
    if (voiceChat) voiceChat->setValueWithoutNotify(settings->GetVoiceChatVolume());
    if (music) music->setValueWithoutNotify(settings->GetMusicVolume());
    if (sound) sound->setValueWithoutNotify(settings->GetSoundsVolume());
    if (sensitivity) sensitivity->setValueWithoutNotify(settings->GetSensitivity());
    if (gameUIController) gameUIController->SetUI(std::string(enumName(menu_.gameType())));
}

// A slider missing from the scene leaves its stored value alone. The sensitivity is saved with
// true, which makes it the value that leaving a scope returns to.
void MatchDisplay::SaveSettings() {
    auto* settings = menu_.world().services().find<Settings>();
    if (!settings) return;
    if (voiceChat) settings->SetVoiceChatVolume(voiceChat->value);
    if (sensitivity) settings->SetSensitivity(sensitivity->value, true);
    if (sound) settings->SetSoundsVolume(sound->value);
    if (music) settings->SetMusicVolume(music->value);
}

// Stores the value as the slider moves; the signal raised by SetMusicVolume lets listeners follow
// at once.
void MatchDisplay::SetMusic() {
    if (auto* settings = menu_.world().services().find<Settings>(); settings && music)
        settings->SetMusicVolume(music->value);
}

void MatchDisplay::SetVoiceChatVolume() {
    if (auto* settings = menu_.world().services().find<Settings>(); settings && voiceChat)
        settings->SetVoiceChatVolume(voiceChat->value);
    // Settings raises no signal for the voice volume, so the running voice chat has to be told
    // directly.
    if (auto* voice = VoiceManager::instance(menu_.world()); voice && voiceChat)
        voice->SetVolume(voiceChat->value);
}

void MatchDisplay::CreateNewProjectile(Vec3 position, Quat rotation) {
    menu_.feed().CreateNewProjectile(position, rotation);
}

// The object whose camera is narrowed by zooming: the player's main camera if set, otherwise a
// Camera found among the player's children. It is null without a player or a camera, and callers
// test for that.
Object* MatchDisplay::aimCamera() const {
    PlayerNetworkController* player = localPlayer();
    if (!player) return nullptr;
    if (player->mainCamera) return player->mainCamera.get();
    if (auto* camera = player->object().getInChildren<Camera>(true)) return &camera->object();
    return nullptr;
}

}  // namespace hb
