// Prop hunt: the hiders (team 1) wear a prop of the room instead of a body and may turn into any prop
// they look at; the seekers (team 2) come in after the hiding time and shoot what looks out of place.
// A shot at a worn prop hurts its wearer; a shot at the furniture hurts nobody. The seekers win when
// no hider is left, the hiders when the time runs out.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/match/mode_rules.h"

namespace hb {

class Object;

// One prop: a piece of the room's furniture (in the scene) or a worn copy made from a prop template.
class Prop final : public Component {
    HB_COMPONENT(Prop)
  public:
    std::string name;
    float offset = 0;  // height above the wearer's origin
    bool isPlayer = false;
    int id = 0;  // its template's index in the props controller's list

    int GetId() const { return id; }
    void Active(bool active);
    void SetPlayer(bool player);
    // A hit by an explosion: a worn prop passes it to its wearer; the room's furniture ignores it.
    void ApplyDamage(int damage);
};

// The props a hider can become, by id (template names), one controller per prop-hunt scene.
class PropsController final : public Component {
    HB_COMPONENT(PropsController)
  public:
    std::vector<std::string> props;
    int currentProp = 0;

    static PropsController* instance(World& world);
    int GetRandomPropId() const;
    bool valid(int id) const { return id >= 0 && static_cast<size_t>(id) < props.size(); }
};

// The prop hunt's authored parts, on the match controller's object.
class PropHuntSettings final : public Component {
    HB_COMPONENT(PropHuntSettings)
  public:
    Handle<Object> changePropButton;
    std::string propTag = "Prop";
    float propHuntRayLength = 20;
    void ChangeProp();
};

class PropHuntRules final : public ModeRules {
  public:
    using ModeRules::ModeRules;

    void frame(float dt) override;
    void roleApplied(PlayerNetworkController& player) override;
    void spectating() override { hideButton(); }
    void localPlayerDied() override { hideButton(); }

    void UpdatePropHunt();
    void ChangeProp();

    int propToChange = -1;

  private:
    PropHuntSettings* settings() const;
    void hideButton();
    bool buttonShown() const;
};

}  // namespace hb
