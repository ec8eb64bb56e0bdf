// The local player's screen in a match, outside any one mode: hit points, the pain flash, damage
// numbers, the kill popup with its respawn count-down, the movement and weapon buttons, the zoom with
// scope and collimator views, the screen fade, the spectator panel, the loading screen and the
// in-match menu with its pages. It is the display that the weapons talk to, and follows the local
// player's own signals.
#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "game/match/display/element_pool.h"
#include "game/player/ui_controller.h"
#include "game/weapons/weapon_hooks.h"

namespace hb {

class CanvasGroup;
class Object;
class PlayerNetworkController;
class RoomMultiplayerMenu;
class Slider;
class Text;
class TouchButton;
class UiImage;

class MatchDisplay : public WeaponDisplay {
  public:
    explicit MatchDisplay(RoomMultiplayerMenu& menu) : menu_(menu) {}

    // Authored in the scene.
    Handle<Text> health;
    Handle<Object> healthPanel;
    Handle<UiImage> pane;  // the pain flash
    std::string damageElement;
    Handle<Object> damageParent;
    Handle<Object> killerInfoPanel;
    Handle<Text> killer, killerWeapon, timeBeforeRespawn;
    Handle<Object> crouchButton, runButton, jumpButton, joystick;
    Handle<Object> fireButton, fireButton2, reloadButton, changeNewWeaponButton;
    std::string reloadSprite = "refresh", viewSprite = "visibility";  // icons of the reload button
    Handle<Object> zoomButton, croshair, scope;
    // The touch-control layout of the match: the player's arrangement for this game mode.
    Handle<UIController> gameUIController;
    Handle<CanvasGroup> screenFader;
    float fadeDuration = 0.3f;
    Handle<Object> spectateAnotherPanel;
    Handle<Text> nowSpectateName;
    Handle<Object> menu;
    std::vector<Handle<Object>> menuPanels;  // 0 room, 1 players, 2 settings, 3 and 4 votes, 5 rules
    std::vector<Handle<UiImage>> menuTabs;   // the tab of each page, in the pages' order
    Handle<Text> serverName, serverGame, rules;
    Handle<Slider> sensitivity, sound, music, voiceChat;
    Handle<CanvasGroup> initializationPanel, initializationFader;
    Handle<UiImage> initializationMapImage;
    Handle<Text> initializationMapName;
    static void fields(RecordBuilder<MatchDisplay>& b);

    static constexpr float kDamageLife = 0.55f;  // seconds
    static constexpr Color kChosenTab{0.18f, 0.56f, 1, 1}, kOtherTab{0.22f, 0.25f, 0.34f, 1};
    static constexpr float kDamageStep = 70;  // canvas units between numbers that overlap in time
    static constexpr int kDamageSteps = 3;
    static constexpr float kScopeFieldOfView = 18, kCollimatorFieldOfView = 38;
    static constexpr float kScopeSensitivity = 2.5f, kCollimatorSensitivity = 1.5f;  // divisors

    bool zoom = false;
    ElementPool damagePool;

    // The match has begun on this client: it becomes the weapons' display and follows the spectator.
    void start();
    void stop();
    void frame(float dt);
    // The local player (re)spawned: all movement controls, its signals followed.
    void playerSpawned();
    // Every player copy that this client builds: this client's hits on it show as damage numbers.
    void follow(PlayerNetworkController& player);

    void UpdateHealthUI(int value);
    void ActivePainScreen();
    void SendDamagePopup(int damage);
    void OpenKillPopup(const std::string& killerName, const std::string& weaponName, int respawnTime,
                       bool findKiller);
    void CloseKillPopup();
    void ActiveControl(bool run, bool crouch, bool jump, bool joystic);
    void SetPlayerInterface() { ActiveControl(true, true, true, true); }
    void SetActiveWeaponChange(bool active);
    void ZoomButton();
    void EnableScope();
    void DisableScope();
    void ChangeWeaponButton();
    void FadeScreen(bool active, const std::string& status);
    void SetActiveSpectatorPanel(bool active);
    void OnSpectatePlayer(const std::string& name);
    void SpectateNext();
    void OpenInitializationScreen();
    void OpenQuitFader();

    void ActiveMenu(bool active);
    void ActivePanel(int id);
    void ActiveMenuPanel();
    void ActiveSettingsPanel();
    void ActiveRulesPanel();
    void LoadSettings();
    void SaveSettings();
    void SetMusic();
    void SetVoiceChatVolume();

    // The weapons' side.
    void ActivateWeaponUI(bool active) override;
    void ActiveZoom(bool active) override;
    void UpdateReloadSprite(bool reload) override;
    void CreateNewProjectile(Vec3 position, Quat rotation) override;
    Object* aimCamera() const override;

  private:
    double now() const;
    PlayerNetworkController* localPlayer() const;
    void setEyeFieldOfView(float fieldOfView);
    RoomMultiplayerMenu& menu_;
    Handle<PlayerNetworkController> followed_;
    std::vector<Subscription> subscriptions_;
    std::vector<int> countdown_;  // the kill popup's timers
    double painStart_ = -1;
    // Numbers that come while earlier ones still rise start higher and on alternate sides.
    double lastDamageAt_ = -1e9;
    int damageStack_ = 0;
    bool spectatorShown_ = false;
    float normalFieldOfView_ = 0;  // the camera's own, restored when the zoom ends
};

}  // namespace hb
