// The menu's colour themes: each names the colours of the panels, of the controls and of what is
// chosen. Applying one recolours the whole interface at once; the choice is kept for the account.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/ui/dropdown.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class LauncherSkins : public MenuPart {
  public:
    using MenuPart::MenuPart;

    struct Skin {
        std::string name;                                   // a translation key, shown in the chooser
        Color fillColor{0.13f, 0.15f, 0.22f, 0.92f};        // panels
        Color deselectedMenuColor{0.22f, 0.25f, 0.34f, 1};  // controls and rows
        Color selectedMenuColor{0.18f, 0.56f, 1, 1};        // what is chosen, the main buttons
        static void fields(RecordBuilder<Skin>& b);
    };

    std::vector<Skin> skins;
    Handle<Dropdown> dropdown;
    static void fields(RecordBuilder<LauncherSkins>& b);

    static constexpr const char* kSkinKey = "LauncherSkin";
    int currentSkinId = 0;

    // Applies the account's theme (the first one until the player picks another).
    void CheckLauncherSkin();
    void SetSkin(int id);
    void SetupSkin();
    const Skin* current() const;
};

}  // namespace hb
