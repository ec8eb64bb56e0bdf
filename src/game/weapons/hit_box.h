// A body part of another player's copy that a shot can hit: the single rule by which a weapon's hit
// becomes damage with a label.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class HitTarget;

class HitBox final : public Component {
    HB_COMPONENT(HitBox)
  public:
    float maxDamage = 1;    // this part's multiplier
    std::string subString;  // added to the weapon's label for hits here

    // `controller` is the player that the part belongs to, a component of its object.
    void Setup(float damage, Component& controller, const std::string& adString);
    // The weapon's damage times the multiplier (truncated), labelled "weapon + part".
    void ApplyDamage(float damage, const std::string& weapon);

  private:
    Handle<Component> playerDamage_;
};

}  // namespace hb
