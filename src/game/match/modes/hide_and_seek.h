// Hide and seek: the hiders (team 1) run and hide while the seekers (team 2) wait out the pre-round;
// then a seeker catches a hider just by looking at him from close enough, and the caught hider turns
// seeker. Running draws on a stamina bar that refills at rest. The seekers win when no hider is left,
// the hiders when the time runs out. Counters show how many are on each side.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/match/mode_rules.h"

namespace hb {

class AudioSource;
class Object;
class Slider;
class Text;
class UiImage;

// The mode's authored parts, on the match controller's object.
class HideAndSeekSettings final : public Component {
    HB_COMPONENT(HideAndSeekSettings)
  public:
    std::vector<Handle<Object>> playerRolesHideAndSeekPanels;  // by team index: 0 none, 1 hider, 2 seeker
    Handle<Slider> runSlider;                                  // the stamina bar
    Handle<UiImage> runBarHNS;                                 // its fill
    Color currentColor{1, 1, 1, 1};                            // the fill while running is allowed
    Color unableColor{0.6f, 0.6f, 0.6f, 1};                    // and while it is not
    Handle<AudioSource> runSoundSource;
    Handle<Text> hidersLeft, seakersLeft;
    Handle<Object> hnsWinPanel;
    Handle<Text> playerInfo;  // the name of the player in front of the camera
    bool canGetInfo = true;
    float catchRaycastLength = 2.5f;
    float infoRaycastLength = 30;
};

class HideAndSeekRules final : public ModeRules {
  public:
    // Stamina: a full bar runs about 3.3 s; an empty one allows running again above 0.45.
    static constexpr float kDrainPerSecond = 0.3f;
    static constexpr float kRefillPerSecond = 0.1f;
    static constexpr float kRunAgainAbove = 0.45f;
    static constexpr float kEmptyAt = 0.002f;
    static constexpr int kCatchDamage = 1000;

    using ModeRules::ModeRules;

    void spawned() override { OnPlayerCreatedHNS(); }
    void frame(float dt) override { UpdateHideAndSeek(dt); }
    void waiting() override { OnWaitHNS(); }
    void beforeRound() override;
    void spectating() override { OnSpectateHNS(); }
    void roleApplied(PlayerNetworkController& player) override;

    void OnPlayerCreatedHNS();
    void UpdateHideAndSeek(float dt);
    void CheckRun(float dt);
    void GetInfoRay();
    void UpdateDamageRay();
    void OnWaitHNS();
    void OnSpectateHNS();
    void OnUpdatePlayersCount();

    float stamina() const;

  private:
    HideAndSeekSettings* settings() const;
    PlayerNetworkController* me() const;
    void showStaminaBar(bool shown);
    void setFill(Color color);
};

}  // namespace hb
