/*
 * Keeps the list of colour themes and copies the chosen one into the Theme of the InterfaceSystem.
 * CheckLauncherSkin hands the saved number to SetSkin, which corrects it, records it, saves it and
 * ends in SetupSkin, where the colours are written.
 */
#include "game/menu/screens/launcher_skins.h"

#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "game/foundation/save_manager.h"
#include "game/menu/main_interface.h"

namespace hb {

void LauncherSkins::Skin::fields(RecordBuilder<Skin>& b) {
    b.field("name", &Skin::name)
        .field("fillColor", &Skin::fillColor)
        .field("deselectedMenuColor", &Skin::deselectedMenuColor)
        .field("selectedMenuColor", &Skin::selectedMenuColor);
}

void LauncherSkins::fields(RecordBuilder<LauncherSkins>& b) {
    b.field("skins", &LauncherSkins::skins).field("dropdown", &LauncherSkins::dropdown);
}

void LauncherSkins::CheckLauncherSkin() {
    if (dropdown) {
        dropdown->options.clear();
        for (const auto& s : skins) dropdown->options.push_back(s.name);
    }
    SetSkin(world().service<SaveManager>().GetInt(kSkinKey, 0, true));
}

void LauncherSkins::SetSkin(int id) {
    // With no themes it returns before the save, so the stored choice is left as it was.
    if (skins.empty()) return;
    // A stored id from a build with more themes falls back to the first.
    if (id < 0 || id >= static_cast<int>(skins.size())) id = 0;
    currentSkinId = id;
    if (dropdown) dropdown->setValueWithoutNotify(id);
    world().service<SaveManager>().SaveInt(kSkinKey, id, true);
    SetupSkin();
}

void LauncherSkins::SetupSkin() {
    const Skin* skin = current();
    auto* ui = world().services().find<InterfaceSystem>();
    if (!skin || !ui) return;
    Theme& theme = ui->theme();
    theme.panel = skin->fillColor;
    theme.surface = skin->deselectedMenuColor;
    theme.primary = skin->selectedMenuColor;
}

// Null when the list is empty or the number lies outside it; callers must check, as SetupSkin does
// by leaving the Theme untouched.
const LauncherSkins::Skin* LauncherSkins::current() const {
    if (currentSkinId < 0 || currentSkinId >= static_cast<int>(skins.size())) return nullptr;
    return &skins[currentSkinId];
}

}  // namespace hb
