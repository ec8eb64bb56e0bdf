// A weapon display for tests that are not about the display: it only says which camera aims.
#pragma once

#include "engine/core/math.h"
#include "game/weapons/weapon_hooks.h"

namespace hb::test {

struct AimDisplay final : WeaponDisplay {
    Object* camera = nullptr;
    void ActivateWeaponUI(bool) override {}
    void ActiveZoom(bool) override {}
    void UpdateReloadSprite(bool) override {}
    void CreateNewProjectile(Vec3, Quat) override {}
    Object* aimCamera() const override { return camera; }
};

}  // namespace hb::test
