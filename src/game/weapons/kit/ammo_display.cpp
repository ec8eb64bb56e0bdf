/*
 * Copies the selected weapon's ammunition counts at each update and draws them as a text box near
 * the lower right corner; AmmoDeactivator only looks up the weapon on its own object.
 */
#include "game/weapons/kit/ammo_display.h"

#include <fmt/format.h>

#include "engine/scene/object.h"
#include "game/weapons/kit/weapon_manager.h"
#include "game/weapons/weapon_script.h"

namespace hb::kit {

namespace {
constexpr float kBoxWidth = 100, kBoxHeight = 45, kRightEdge = 110, kBottomEdge = 55, kAlpha = 0.9f;
}

HB_DEFINE_COMPONENT(AmmoDisplay, "AmmoDisplay") {
    t.field("guiStyle", &AmmoDisplay::guiStyle).field("display", &AmmoDisplay::display);
}

void AmmoDisplay::awake() {
    weaponManager = object().get<WeaponManager>();
}

void AmmoDisplay::update() {
    // With nothing selected the last weapon stays, so the box goes on showing it.
    if (weaponManager && weaponManager->SelectedWeapon) weaponscript = weaponManager->SelectedWeapon;
    WeaponScript* w = weaponscript.get();
    if (w && w->gunType != GunType::KNIFE) {
        bulletsLeft = w->GetBulletsCount();
        clips = static_cast<float>(w->clips());
    }
}

std::string AmmoDisplay::shownText() const {
    const WeaponScript* w = weaponscript.get();
    if (!w) return {};
    if (w->gunType == GunType::KNIFE) return "\u221e";
    return fmt::format("{} | {}", bulletsLeft, clips);
}

void AmmoDisplay::onGui(Gui& gui) {
    if (!display || !weaponscript) return;
    Vec2 screen = gui.screenSize();
    gui.color = {1, 1, 1, kAlpha};
    gui.box({screen.x - kRightEdge, screen.y - kBottomEdge, kBoxWidth, kBoxHeight}, shownText(), &guiStyle);
    // Back to opaque white, so that the box's 0.9 alpha does not carry over to later drawing.
    gui.color = {1, 1, 1, 1};
}

HB_DEFINE_COMPONENT(AmmoDeactivator, "AmmoDeactivator") {
    t.field("objectsToDeactivate", &AmmoDeactivator::objectsToDeactivate);
}

void AmmoDeactivator::onEnable() {
    // A weapon that is already set is kept; otherwise the object's own is taken.
    if (!weapScript) weapScript = object().get<WeaponScript>();
}

}  // namespace hb::kit
