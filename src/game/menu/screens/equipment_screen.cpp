/*
 * Fills the weapon panel of the menu: a list of rows, a turntable model, stat bars and the knife
 * choice. The same rows serve two lists, the weapons of one type or the skins of one weapon, and
 * skinSelection says which, so it also decides what a row's id means. A click goes from the row to
 * SetupWeapon or SkinPreview, which update the model, the texts and the highlight. The chosen skin
 * is saved under the weapon's name and the chosen knife under kKnifeKey. LoadWeapons has to fill
 * weaponsToLoad before a weapon can be shown or its skins listed, since currentWeapon reads that
 * list.
 */
#include "game/menu/screens/equipment_screen.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_library.h"
#include "engine/scene/world.h"
#include "game/foundation/save_manager.h"
#include "game/menu/item_icons.h"
#include "game/menu/main_interface.h"
#include "game/menu/object_rotator.h"
#include "game/menu/screens/customization_screen.h"
#include "game/menu/screens/launcher_skins.h"

namespace hb {

namespace {
constexpr int kWeapons = static_cast<int>(ItemClass::Weapons);
constexpr float kHighlightShade = 0.5f;  // a highlighted row: its quality colour, darkened for its text

Color shaded(Color c) {
    return {c.r * kHighlightShade, c.g * kHighlightShade, c.b * kHighlightShade, 1};
}
constexpr float kShownLength = 0.7f;  // metres: the length every weapon is shown at on the turntable
// The weapon types' names in the player's language, by type.
constexpr const char* kTypeNames[] = {"equipmentPistols", "equipmentRifles", "equipmentKnives",
                                      "equipmentShotguns"};
// Guards the index into kTypeNames, so it must grow with that array; types from here on take their
// header from the database.
constexpr int kNamedTypes = 4;
}  // namespace

HB_DEFINE_COMPONENT(EquipmentListElement, "EquipmentListElement") {
    using E = EquipmentListElement;
    t.field("icon", &E::icon)
        .field("quality", &E::quality)
        .field("background", &E::background)
        .field("fade", &E::fade)
        .field("elementName", &E::elementName)
        .field("lockedPanel", &E::lockedPanel)
        .op("SelectItem", &E::SelectItem);
}

// The id is a position in weaponsToLoad or in the weapon's skins, depending on the list being
// built. Availability is kept as well as shown, because SelectItem chooses its path by it.
void EquipmentListElement::Setup(int id, bool available) {
    currentId = id;
    isAvailable = available;
    if (lockedPanel) lockedPanel->setActive(!available);
}

// An available row may change what is saved, while a locked one only goes to the preview. Without
// a menu in this world the click does nothing.
void EquipmentListElement::SelectItem() {
    MainInterface* menu = MainInterface::instance(world());
    if (!menu) return;
    menu->PlaySound("Menu Button");
    if (isAvailable)
        menu->equipment().SetupWeapon(currentId);
    else
        menu->equipment().SkinPreview(currentId);
}

void EquipmentScreen::fields(RecordBuilder<EquipmentScreen>& b) {
    using E = EquipmentScreen;
    b.field("equipmentElement", &E::equipmentElement)
        .field("equipmentRoot", &E::equipmentRoot)
        .field("weaponsModel", &E::weaponsModel)
        .field("weaponsRotator", &E::weaponsRotator)
        .field("weaponName", &E::weaponName)
        .field("weaponClass", &E::weaponClass)
        .field("weaponSkin", &E::weaponSkin)
        .field("weaponSkinQuality", &E::weaponSkinQuality)
        .field("equipmentStatsImages", &E::equipmentStatsImages)
        .field("equipmentStatsTexts", &E::equipmentStatsTexts)
        .field("openSkinsButton", &E::openSkinsButton)
        .field("openWeaponsListButton", &E::openWeaponsListButton)
        .field("weaponTypeTexts", &E::weaponTypeTexts)
        .field("selectedWeaponSkinsHeader", &E::selectedWeaponSkinsHeader)
        .field("selectKnifeButton", &E::selectKnifeButton)
        .field("selectedKnifeButton", &E::selectedKnifeButton)
        .field("typeColor", &E::typeColor);
}

// Null when the list is empty or the id is out of range, which callers test before use. The
// pointer leads into the item database and not into weaponsToLoad, so clearing the list doesn't
// invalidate it.
const WeaponsItem* EquipmentScreen::currentWeapon() const {
    if (currentWeaponId < 0 || currentWeaponId >= static_cast<int>(weaponsToLoad.size())) return nullptr;
    return weaponsToLoad[static_cast<size_t>(currentWeaponId)];
}

// The weapon's name is the save key, and also the key of its model and tint. Renaming a weapon
// loses its saved skin, and two weapons of one name would share it.
int EquipmentScreen::storedSkin(const WeaponsItem& weapon) const {
    return world().service<SaveManager>().GetInt(weapon.name, 0, true);
}

// An index outside the skins counts as not owned, so a saved value can be passed in unchecked.
bool EquipmentScreen::owns(const WeaponsItem& weapon, int skin) const {
    return skin >= 0 && skin < static_cast<int>(weapon.skins.size()) &&
           weapon.skins[static_cast<size_t>(skin)].available;
}

// Returns the saved skin if it is owned, otherwise saves and returns the first owned one. With a
// saved 0 and only skins 2 and 3 owned, it writes 2. When none is owned it settles on 0, so the
// result can still fail owns and callers must ask again.
int EquipmentScreen::repairedSkin(const WeaponsItem& weapon) {
    int skin = storedSkin(weapon);
    if (owns(weapon, skin)) return skin;
    int first = 0;
    for (size_t k = 0; k < weapon.skins.size(); ++k)
        if (weapon.skins[k].available) {
            first = static_cast<int>(k);
            break;
        }
    world().service<SaveManager>().SaveInt(weapon.name, first, true);
    return first;
}

void EquipmentScreen::OpenEquipmentPanel() {
    CustomizationScreen& wardrobe = menu_.customization();
    wardrobe.MoveCamera(CustomizationScreen::kEquipmentPose);
    if (ObjectRotator* r = weaponsRotator.get()) r->ResetRotation();
    show(wardrobe.inventoryPlayer, false);
    // The turntable goes active before LoadWeapons, because modelOf measures only renderers that
    // are active in the hierarchy.
    show(weaponsModel, true);
    currentWeaponType = 0;
    currentWeaponId = 0;
    SetKnifeButtons(kDisabled);
    LoadWeapons();
}

// Rows and built models are left in place; the next opening rebuilds the rows and finds the models
// again by name.
void EquipmentScreen::CloseEquipment() {
    CustomizationScreen& wardrobe = menu_.customization();
    wardrobe.MoveCamera(CustomizationScreen::kNeutralPose);
    show(weaponsModel, false);
    show(wardrobe.inventoryPlayer, true);
}

void EquipmentScreen::SetWeaponsType(int id) {
    if (id < 0 || id >= static_cast<int>(menu_.itemsDatabase.weapons.size())) return;
    currentWeaponType = id;
    // Knives open on the saved choice, the other types on their first weapon. The saved id isn't
    // checked here, as LoadWeapons brings it back into range.
    if (id == kKnifeType) {
        currentWeaponId = world().service<SaveManager>().GetInt(kKnifeKey, 0, true);
    } else {
        currentWeaponId = 0;
        SetKnifeButtons(kDisabled);
    }
    LoadWeapons();
}

// Resets the selection along with the rows, since currentSelectedItem is an index into them.
// currentWeaponId is left alone, which LoadSkins depends on.
void EquipmentScreen::ClearWeaponsList() {
    currentSelectedItem = -1;
    weaponsToLoad.clear();
    for (auto& row : eqipmentList)
        if (row) world().destroy(row->object());
    eqipmentList.clear();
}

// The id is what a click sends back, while weapon and skin only pick the icon and the quality
// colour. Returns null and adds nothing when the root, the template or its EquipmentListElement is
// missing, so a row's place in the list need not equal its id.
Object* EquipmentScreen::addRow(int id, const std::string& name, int weapon, int skin, bool available) {
    if (!equipmentRoot || equipmentElement.empty()) return nullptr;
    Object* row = world().instantiate(equipmentElement, Vec3(0), Quat(1, 0, 0, 0), equipmentRoot.get());
    if (!row) return nullptr;
    row->transform().setLocalScale(Vec3(1));
    row->setName(name);
    auto* element = row->get<EquipmentListElement>();
    if (!element) {
        world().destroy(*row);
        return nullptr;
    }
    const ItemDatabase& db = menu_.itemsDatabase;
    SerializedItem shown{kWeapons, currentWeaponType, weapon, skin};
    Color colour = db.GetItemQualityColor(shown);
    if (element->icon) element->icon->picture = menu_.itemIcons().icon(shown);
    if (element->fade) element->fade->color = colour;
    if (element->quality) element->quality->color = colour;
    if (element->elementName) element->elementName->text = name;
    element->Setup(id, available);
    eqipmentList.emplace_back(element);
    return row;
}

void EquipmentScreen::LoadWeapons() {
    // Cleared first, so that the SetupWeapon call at the end takes its id as a weapon and not as a
    // skin.
    skinSelection = false;
    ClearWeaponsList();
    HighlightWeaponType(currentWeaponType);
    show(openSkinsButton, true);
    show(openWeaponsListButton, false);
    const auto& types = menu_.itemsDatabase.weapons;
    if (currentWeaponType < 0 || currentWeaponType >= static_cast<int>(types.size())) return;
    const WeaponsType& type = types[static_cast<size_t>(currentWeaponType)];
    // A type beyond the named ones shows its database name without the first four characters:
    // "abcdefg" becomes "efg". A name of four characters or fewer stays whole, so the header isn't
    // cut down to nothing.
    setText(selectedWeaponSkinsHeader, currentWeaponType < kNamedTypes
                                           ? tr(kTypeNames[currentWeaponType])
                                           : (type.type.size() > 4 ? type.type.substr(4) : type.type));
    for (const WeaponsItem& w : type.items) weaponsToLoad.push_back(&w);
    for (size_t i = 0; i < weaponsToLoad.size(); ++i) {
        const WeaponsItem& w = *weaponsToLoad[i];
        // Repaired before the row is made, so that its icon, colour and lock all describe the skin
        // that will be shown.
        int skin = repairedSkin(w);
        addRow(static_cast<int>(i), w.name, static_cast<int>(i), skin, owns(w, skin));
    }
    if (weaponsToLoad.empty()) return;
    // A stored knife past the list counts as one whose skin is not owned: the first is shown.
    if (currentWeaponId < 0 || currentWeaponId >= static_cast<int>(weaponsToLoad.size())) currentWeaponId = 0;
    SetupWeapon(currentWeaponId);
}

void EquipmentScreen::LoadSkins() {
    const WeaponsItem* weapon = currentWeapon();
    if (!weapon) return;
    int weaponId = currentWeaponId;
    // Copied because ClearWeaponsList empties weaponsToLoad, and currentWeapon must still find
    // this weapon when a skin is clicked.
    std::vector<const WeaponsItem*> listed = weaponsToLoad;
    ClearWeaponsList();
    // The weapon stays the one shown while its skins are listed.
    weaponsToLoad = std::move(listed);
    skinSelection = true;
    setText(selectedWeaponSkinsHeader, weapon->name + "  " + tr("equipmentSkins"));
    show(openSkinsButton, false);
    show(openWeaponsListButton, true);
    // Two passes put owned skins above locked ones, while each row keeps its skin index as id. If
    // only skins 1 and 3 of four are owned, the rows run 1, 3, 0, 2.
    for (bool owned : {true, false})
        for (size_t k = 0; k < weapon->skins.size(); ++k)
            if (weapon->skins[k].available == owned)
                addRow(static_cast<int>(k), weapon->skins[k].name, weaponId, static_cast<int>(k), owned);
    int skin = repairedSkin(*weapon);
    SetupWeapon(skin);
}

// Builds a weapon's model on first request and afterwards finds it among the table's children by
// name. Null when there is no table or the model has no template; callers then go on without one.
Object* EquipmentScreen::modelOf(const WeaponsItem& weapon) {
    Object* table = weaponsModel.get();
    if (!table) return nullptr;
    if (Object* made = table->find(weapon.name)) return made;
    SceneLibrary* library = world().sceneLibrary();
    if (weapon.model.empty() || !library || !library->hasTemplate(weapon.model)) return nullptr;
    Object* model = world().instantiate(weapon.model, table->transform().position(),
                                        table->transform().rotation(), table);
    if (!model) return nullptr;
    model->setName(weapon.name);
    // Every weapon is shown at one length, turning about its middle.
    model->transform().setLocalRotation(Quat(1, 0, 0, 0));
    model->transform().setLocalPosition(Vec3(0));
    model->transform().setLocalScale(Vec3(1));
    // Measured in its own space, from every box that shows.
    std::vector<MeshRenderer*> boxes;
    collectRenderers(*model, boxes);
    // Taken after the local transform is reset, so the bounds come out in the model's own axes,
    // whatever the pose or scale of the table.
    Mat4 toModel = glm::inverse(model->transform().worldMatrix());
    // Inverted bounds that the first corner replaces. If no renderer is active they stay inverted:
    // the length is negative, the scale falls back to 1 and the centre works out as 0.
    Vec3 lo(1e9f), hi(-1e9f);
    for (MeshRenderer* r : boxes) {
        if (!r->object().activeInHierarchy()) continue;
        Mat4 m = toModel * r->transform().worldMatrix();
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the sign on x, y and z, so i = 5 gives (0.5, -0.5,
            // 0.5). Each renderer is measured as a unit cube under its own transform.
            Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            Vec3 p = Vec3(m * Vec4(corner, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    float length = hi.z - lo.z;
    // Length is measured along z. A weapon from z = -0.2 to 1.2 is 1.4 long and gets scale 0.5;
    // its middle, 0.5, is scaled too, so it moves by -0.25. The offset must carry the scale
    // because position applies after it. x is not centred.
    float scale = length > 0.01f ? kShownLength / length : 1;
    model->transform().setLocalScale(Vec3(scale));
    model->transform().setLocalPosition(-Vec3(0, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f) * scale);
    tints_.emplace(weapon.name, ModelTint(*model));
    return model;
}

// Shows a weapon from the list in full: model, skin, stats, knife buttons and highlight. It
// doesn't save a knife choice; only SelectKnife does that.
void EquipmentScreen::showWeapon(int id) {
    if (id < 0 || id >= static_cast<int>(weaponsToLoad.size())) return;
    // One weapon on the turntable at a time, whichever list showed the last one.
    if (Object* table = weaponsModel.get())
        for (Object* model : table->children()) model->setActive(false);
    if (ObjectRotator* r = weaponsRotator.get()) r->ResetRotation();
    // Set before the calls below, because SetWeaponSkin and SetWeaponUI read the weapon through
    // currentWeapon.
    currentWeaponId = id;
    const WeaponsItem& weapon = *weaponsToLoad[static_cast<size_t>(id)];
    if (Object* model = modelOf(weapon)) model->setActive(true);
    currentWeaponSkin = repairedSkin(weapon);
    // A knife whose skin isn't owned gets neither button, so it can be looked at but not chosen.
    if (currentWeaponType == kKnifeType && owns(weapon, currentWeaponSkin))
        SetKnifeButtons(currentWeaponId == world().service<SaveManager>().GetInt(kKnifeKey, 0, true)
                            ? kSelected
                            : kSelect);
    else
        SetKnifeButtons(kDisabled);
    SetWeaponSkin(currentWeaponSkin);
    SetWeaponUI();
    HighlightCurrentWeapon(currentWeaponId);
}

// In the weapon list the id is a weapon and the call passes to showWeapon; in the skin list it is
// a skin of the current weapon, which is saved if allowed and then shown.
void EquipmentScreen::SetupWeapon(int id) {
    if (!skinSelection) {
        showWeapon(id);
        return;
    }
    const WeaponsItem* weapon = currentWeapon();
    if (!weapon) return;
    // Only an owned skin is kept (skin 0 stands when none is owned).
    if (owns(*weapon, id) || id == 0) {
        world().service<SaveManager>().SaveInt(weapon->name, id, true);
        currentWeaponSkin = id;
    }
    SetWeaponSkin(id);
    HighlightCurrentWeapon(id);
}

// In the skin list this shows a locked skin without saving it or touching currentWeaponSkin, so
// the earlier choice stands. In the weapon list a locked row is shown like any other.
void EquipmentScreen::SkinPreview(int id) {
    if (!skinSelection) {
        SetupWeapon(id);
        return;
    }
    SetWeaponSkin(id);
    HighlightCurrentWeapon(id);
}

// Changes only what is displayed: the name with its lock mark, the quality and the tint. Saving is
// left to the callers, which lets previews share it.
void EquipmentScreen::SetWeaponSkin(int skinId) {
    const WeaponsItem* weapon = currentWeapon();
    if (!weapon || skinId < 0 || skinId >= static_cast<int>(weapon->skins.size())) return;
    const ItemSkin& skin = weapon->skins[static_cast<size_t>(skinId)];
    const ItemDatabase& db = menu_.itemsDatabase;
    bool owned = skin.available;
    setText(weaponSkin, owned ? skin.name : "<icon=lock> " + skin.name);
    if (weaponSkinQuality) {
        weaponSkinQuality->text =
            tr(std::string(EnumNames<QualityName>::names[static_cast<size_t>(skin.quality)]));
        weaponSkinQuality->color = db.GetQualityColor(skin.quality);
    }
    // Skin 0 is the weapon as modelled; the others tint it as the match does.
    modelOf(*weapon);
    if (auto it = tints_.find(weapon->name); it != tints_.end())
        it->second.apply(skinId == 0 ? nullptr : &skin.look);
}

void EquipmentScreen::SetWeaponUI() {
    const WeaponsItem* weapon = currentWeapon();
    if (!weapon) return;
    setText(weaponName, weapon->name);
    setText(weaponClass, tr(weapon->weaponClass));
    // The order must match that of the images and texts in the panel, which are filled by index.
    // Bars stop at full when a stat exceeds kFullStat, but the text still gives the real number.
    const int stats[] = {weapon->damage, weapon->mobility, weapon->fireRate, weapon->capacity};
    for (size_t i = 0; i < 4; ++i) {
        if (i < equipmentStatsImages.size() && equipmentStatsImages[i])
            equipmentStatsImages[i]->fillAmount =
                std::clamp(static_cast<float>(stats[i]) / kFullStat, 0.0f, 1.0f);
        if (i < equipmentStatsTexts.size()) setText(equipmentStatsTexts[i], std::to_string(stats[i]));
    }
}

// Finds the row by its id, not its position, since the skin list is reordered. The previous row
// gets its plain colour back first; if no row has the id, none stays highlighted.
void EquipmentScreen::HighlightCurrentWeapon(int id) {
    const LauncherSkins::Skin* theme = menu_.skins().current();
    Color rowColor = theme ? theme->deselectedMenuColor : Color(0.22f, 0.25f, 0.34f, 1);
    if (currentSelectedItem >= 0 && currentSelectedItem < static_cast<int>(eqipmentList.size()))
        if (auto& previous = eqipmentList[static_cast<size_t>(currentSelectedItem)];
            previous && previous->background)
            previous->background->color = rowColor;
    currentSelectedItem = -1;
    for (size_t i = 0; i < eqipmentList.size(); ++i) {
        auto& row = eqipmentList[i];
        if (!row || row->GetId() != id) continue;
        currentSelectedItem = static_cast<int>(i);
        if (row->background) row->background->color = row->quality ? shaded(row->quality->color) : rowColor;
        break;
    }
}

void EquipmentScreen::HighlightWeaponType(int id) {
    const LauncherSkins::Skin* theme = menu_.skins().current();
    Color chosen = theme ? theme->selectedMenuColor : Color(0.18f, 0.56f, 1, 1);
    for (size_t i = 0; i < weaponTypeTexts.size(); ++i)
        if (weaponTypeTexts[i]) weaponTypeTexts[i]->color = static_cast<int>(i) == id ? chosen : typeColor;
}

// At most one of the two buttons shows, and kDisabled hides both. The status is remembered so that
// LoadKnife can put it back.
void EquipmentScreen::SetKnifeButtons(SelectionStatus status) {
    knifeStatus_ = status;
    show(selectKnifeButton, status == kSelect);
    show(selectedKnifeButton, status == kSelected);
}

void EquipmentScreen::SelectKnifeButton() {
    SelectKnife(currentWeaponId);
}

// Saves the id as given; LoadWeapons and LoadKnife do the range checks when they read it.
void EquipmentScreen::SelectKnife(int id) {
    SetKnifeButtons(kSelected);
    world().service<SaveManager>().SaveInt(kKnifeKey, id, true);
}

// Falls back to knife 0 when the saved one is out of range or its saved skin isn't owned. It reads
// the skin through storedSkin, so this check repairs no skin.
void EquipmentScreen::LoadKnife() {
    const auto& types = menu_.itemsDatabase.weapons;
    if (kKnifeType >= static_cast<int>(types.size())) return;
    const auto& knives = types[kKnifeType].items;
    int knife = world().service<SaveManager>().GetInt(kKnifeKey, 0, true);
    bool fine = knife >= 0 && knife < static_cast<int>(knives.size()) &&
                owns(knives[static_cast<size_t>(knife)], storedSkin(knives[static_cast<size_t>(knife)]));
    if (fine) return;
    // Not on the panel: the mark is left as it is shown.
    SelectionStatus shown = knifeStatus_;
    SelectKnife(0);
    SetKnifeButtons(shown);
}

// Writes skin 0 for every weapon, owned or not, and leaves the knife choice alone. The reload then
// repairs the weapons it lists; the others are repaired when they are next listed or shown.
void EquipmentScreen::ClearSkinData() {
    SaveManager& save = world().service<SaveManager>();
    for (const WeaponsType& type : menu_.itemsDatabase.weapons)
        for (const WeaponsItem& w : type.items) save.SaveInt(w.name, 0, true);
    // The open list shows the first skins at once.
    if (skinSelection)
        LoadSkins();
    else
        LoadWeapons();
}

}  // namespace hb
