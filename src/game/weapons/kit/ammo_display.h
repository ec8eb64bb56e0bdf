// The kit's ammunition box in the lower right corner: the held weapon's magazine and reserve, or
// the infinity sign for a knife. And a weapon's list of objects to switch off, which the kit's
// weapons carry.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "engine/ui/gui.h"

namespace hb {

class WeaponScript;

namespace kit {

class WeaponManager;

class AmmoDisplay final : public Component {
    HB_COMPONENT(AmmoDisplay)
  public:
    GuiStyle guiStyle;
    bool display = true;
    int bulletsLeft = 0;
    float clips = 0;
    Handle<WeaponScript> weaponscript;
    Handle<WeaponManager> weaponManager;  // the object's own

    void awake() override;
    void update() override;
    void onGui(Gui& gui) override;
    // What the box reads.
    std::string shownText() const;
};

class AmmoDeactivator final : public Component {
    HB_COMPONENT(AmmoDeactivator)
  public:
    std::vector<Handle<Object>> objectsToDeactivate;
    Handle<WeaponScript> weapScript;
    void onEnable() override;
};

}  // namespace kit
}  // namespace hb
