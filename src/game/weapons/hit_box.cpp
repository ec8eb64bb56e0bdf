/*
 * Scales a weapon's hit by one body part's multiplier and passes the whole-number result, with a
 * label, to the player given in Setup.
 */
#include "game/weapons/hit_box.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/field_codec.h"
#include "game/weapons/weapon_hooks.h"

namespace hb {

HB_DEFINE_COMPONENT(HitBox, "HitBox") {
    t.field("maxDamage", &HitBox::maxDamage).field("subString", &HitBox::subString);
}

void HitBox::Setup(float damage, Component& controller, const std::string& adString) {
    maxDamage = damage;
    playerDamage_ = &controller;
    subString = adString;
}

void HitBox::ApplyDamage(float damage, const std::string& weapon) {
    auto* target = dynamic_cast<HitTarget*>(playerDamage_.get());
    if (!target || !std::isfinite(damage)) return;
    std::string label = subString.empty() ? weapon : weapon + " + " + subString;
    constexpr float kMostDamage = 1e6f;
    float amount = maxDamage * damage;
    if (!std::isfinite(amount)) return;
    // Clamped before the cast, because converting a float beyond int's range is undefined; damage
    // 25 with multiplier 1.5 gives 37.5 and arrives as 37.
    target->TotalDamage(static_cast<int>(std::clamp(amount, 0.0f, kMostDamage)), label);
}

}  // namespace hb
