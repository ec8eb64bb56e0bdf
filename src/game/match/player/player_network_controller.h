// The network component of a player object. Its owner makes it when it first spawns in a match and
// every client holds a copy; the owner's copy is the local one. Every copy runs the same calls, so the
// role and hit points look alike everywhere, while input, cameras and the decision about its own death
// stay with the owner. Its parts: the player's health (damage, death, kill credit, respawn), weapons
// (carried, held, seen in the hands, heard), appearance (clothes, hat, team clothes, weapon skins) and
// the steps the others hear. Its animator's parameters travel with its pose (RoomNetwork).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "game/match/game_settings.h"
#include "game/match/network/remote_calls.h"
#include "game/match/player/murder_player_state.h"
#include "game/match/player/player_appearance.h"
#include "game/match/player/player_weapons.h"
#include "game/match/player/prop_hunt_player_state.h"
#include "game/weapons/weapon_hooks.h"

namespace hb {

class AudioSource;
class Camera;
class CameraLook;
class CharacterController;
class Collider;
class InputManager;
class NetworkView;
class Object;
class PlayerController;
class PlayerHealth;
class PlayerSteps;
class RoomMultiplayerMenu;

class PlayerNetworkController : public Component,
                                public RemoteReceiver,
                                public HitTarget,
                                public WeaponOwner {
    HB_COMPONENT(PlayerNetworkController)
  public:
    // A body part that shots hit: its collider, how much a hit there counts, and what the kill line adds.
    struct HitBoxes {
        Handle<Collider> box;
        float damage = 1;
        std::string substring;
        static void fields(RecordBuilder<HitBoxes>& b);
    };

    PlayerNetworkController();
    ~PlayerNetworkController() override;

    // Authored on the template.
    Handle<Object> unkillableHighlighter;                         // shown while the spawn protection is on
    std::vector<Handle<Object>> remoteObjectsToDeactivate;        // destroyed on other players' copies
    std::vector<Handle<Object>> localObjectsToDeactivate;         // made inactive on the owner's copy
    std::vector<Handle<Component>> remoteComponentsToDeactivate;  // destroyed on other players' copies
    Handle<Object> thirdPersonModels;                             // the body others see
    // The body's parts: on the owner's copy on layer "LocalPlayer", which its own camera does not draw.
    std::vector<Handle<Object>> playerClothes;
    Handle<Object> mainCamera;
    // Draws the first-person weapons over the eye's view at a field of view of its own, so that a
    // zoom narrows the world and leaves the weapon in hand as it is.
    Handle<Camera> weaponCamera;
    std::vector<HitBoxes> hitBoxes;
    std::vector<WeaponItem> allWeapons;   // every weapon of the game; index = weapon id
    Handle<AudioSource> weaponAudio;      // the held weapon's shots
    int timeBeforeRespawn = 3;            // seconds of the respawn count-down
    Customizations customizations;        // the character's dressable parts and hats
    Handle<Object> handsSkin;             // the first-person view: its boxes named "Hand" take the skin tone
    Material hidersMaterial;              // team clothes of the first side (team 1)
    Material seakersMaterial;             // and of the second (team 2)
    std::vector<std::string> walkSounds;  // the steps the others hear
    Vec2 walkRandomPitch{1, 1.5f};
    Handle<AudioSource> playerAudio;  // where they hear them
    Material murderMaterial;          // the disguise's clothes, tinted by its colour
    Handle<Object> highlightEffect;   // the outline that partners of the second side see

    // State.
    Role currentRole;  // the role of the last set-up
    std::string cachedRoleName;
    Color playerColor;
    bool activeControl = true;
    bool IsUnkillable = false;  // spawn protection; written only by "NetSetUnkillable"

    // The owner's copy.
    bool isMine() const;
    int owner() const;
    PlayerHealth& health() { return *health_; }
    const PlayerHealth& health() const { return *health_; }
    PlayerWeapons& weapons() { return *weapons_; }
    PlayerAppearance& appearance() { return *appearance_; }
    PlayerSteps& steps() { return *steps_; }
    PropHuntPlayerState& propHunt() { return propHunt_; }
    MurderPlayerState& murder() { return *murder_; }

    // Tells every copy to take the role.
    void SetupPlayer(const std::string& roleName);
    void NetSetupPlayer(const std::string& roleName);
    void SetSpawnPosition(const Object& point);
    void SpectatePlayer();
    void FirstPerson();
    void SetThirdPerson(bool active);
    void AllowControlPlayer(bool canControl);
    void SetUnkillable(bool state);
    void NetSetUnkillable(bool state);
    // A hit from this client's weapon, by the mode's rules.
    void TotalDamage(int damage, const std::string& weapon) override;
    // The held weapon's animator flags and its shot, heard on every copy.
    void OnShoot() override { setFlag("Shoot", true); }
    void OffShoot() override { setFlag("Shoot", false); }
    void OnReload() override { setFlag("Reload", true); }
    void OffReload() override { setFlag("Reload", false); }
    void PlayShotSound() override;

    // Raised on the copy where it shows: the owner's hit points changed (hurt, or set at a spawn).
    Signal<int> HealthShown;
    // The owner was hurt (the pain flash).
    Signal<> Hurt;
    // This client's own hit on another player, for the damage number.
    Signal<int> DamageDealt;
    // The owner's kill popup: the killer's name, the weapon, the seconds to respawn; and its closing.
    Signal<const std::string&, const std::string&, int> KillPopupOpened;
    Signal<> KillPopupClosed;

    RoomMultiplayerMenu* match() const;
    NetworkView& view() const;

    void awake() override;
    void onEnable() override;
    void update() override;
    const RemoteCallTable& remoteCalls() const override;

  private:
    void setUpLocal();
    void setUpRemote();
    void findComponents();
    void setFlag(const char* name, bool value);
    std::unique_ptr<PlayerHealth> health_;
    std::unique_ptr<PlayerWeapons> weapons_;
    std::unique_ptr<PlayerAppearance> appearance_;
    std::unique_ptr<PlayerSteps> steps_;
    PropHuntPlayerState propHunt_{*this};
    std::unique_ptr<MurderPlayerState> murder_;
    Handle<CameraLook> playerCamera_;
    Handle<InputManager> input_;
    Handle<PlayerController> playerController_;
    bool setUp_ = false;
};

}  // namespace hb
