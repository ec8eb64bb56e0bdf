/*
 * Lists the skins of one category as rows and puts the chosen one on the menu character. A row's
 * click comes back with its index in itemsList and runs through choose, then ActiveItem, which
 * checks ownership, then apply, which switches a model, a material or a dance. Only a choice that
 * is not a preview is stored, so applying the stored choices again on closing undoes what was
 * tried on. currentItemsType has to be set before DrawItems, because the selection made at its end
 * works on that category.
 */
#include "game/menu/screens/customization_screen.h"

#include "engine/animation/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/foundation/save_manager.h"
#include "game/menu/item_icons.h"
#include "game/menu/item_looks.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/launcher_skins.h"
#include "game/menu/viewport_anchor.h"

namespace hb {

namespace {
constexpr int kClothes = static_cast<int>(ItemClass::Customization);
constexpr const char* kHead = "Hips/Torso/Head/";
// The categories' names in the player's language, by category.
constexpr const char* kCategoryNames[] = {"wardrobeHats",     "wardrobeSkinTones", "wardrobeTops",
                                          "wardrobeTrousers", "wardrobeShoes",     "wardrobeDances"};
}  // namespace

HB_DEFINE_COMPONENT(CustomizationListElement, "CustomizationListElement") {
    using E = CustomizationListElement;
    t.field("icon", &E::icon)
        .field("background", &E::background)
        .field("fade", &E::fade)
        .field("label", &E::label)
        .field("lockedPanel", &E::lockedPanel)
        .op("SelectItem", &E::SelectItem);
}

// The id is the row's index in itemsList, while item and skin are indexes into the category's
// database entry. The three differ because the list is sorted by ownership.
void CustomizationListElement::Setup(int id, int item, int skin, bool available) {
    currentId = id;
    currentItem = item;
    currentSkin = skin;
    isAvailable = available;
    if (lockedPanel) lockedPanel->setActive(!available);
}

void CustomizationListElement::SelectItem() {
    // The row is a scene component with no link to the screen, so it reaches it through the
    // world's menu; without a menu the click does nothing.
    MainInterface* menu = MainInterface::instance(world());
    if (!menu) return;
    menu->PlaySound("Menu Button");
    if (isAvailable)
        menu->customization().SelectItem(currentId);
    else
        menu->customization().PreviewItem(currentId);
}

void CustomizationScreen::fields(RecordBuilder<CustomizationScreen>& b) {
    using C = CustomizationScreen;
    b.field("customizationElement", &C::customizationElement)
        .field("customizationRoot", &C::customizationRoot)
        .field("selectedCategory", &C::selectedCategory)
        .field("selectedItemName", &C::selectedItemName)
        .field("categoryTextElements", &C::categoryTextElements)
        .field("categoryIcons", &C::categoryIcons)
        .field("inventoryPlayer", &C::inventoryPlayer)
        .field("mainCamera", &C::mainCamera)
        .field("customizationCameraPoses", &C::customizationCameraPoses)
        .field("characterSpot", &C::characterSpot)
        .field("categoryColor", &C::categoryColor);
}

// The key is the category number followed by a suffix, so category 2 reads "2item". With nothing
// stored the fallback 0 stands for the first item.
int CustomizationScreen::storedItem(int type) const {
    return world().service<SaveManager>().GetInt(std::to_string(type) + "item", 0, true);
}

int CustomizationScreen::storedSkin(int type) const {
    return world().service<SaveManager>().GetInt(std::to_string(type) + "skin", 0, true);
}

void CustomizationScreen::store(int type, int item, int skin) {
    SaveManager& save = world().service<SaveManager>();
    save.SaveInt(std::to_string(type) + "item", item, true);
    save.SaveInt(std::to_string(type) + "skin", skin, true);
}

void CustomizationScreen::OpenCustomization() {
    LoadPlayerCustomization();
    show(inventoryPlayer, true);
    placeCharacter(true);
    currentItemsType = static_cast<int>(ItemType::hat);
    DrawItems(currentItemsType);
}

void CustomizationScreen::CloseCustomization() {
    placeCharacter(false);
    MoveCamera(kNeutralPose);
    // What was only tried on goes back to what is kept.
    LoadPlayerCustomization();
}

void CustomizationScreen::placeCharacter(bool onSpot) {
    Object* character = inventoryPlayer.get();
    // The second test keeps repeated calls harmless: opening twice would otherwise save the
    // dressing spot as the home position, and the character could not return.
    if (!character || onSpot == onSpot_) return;
    onSpot_ = onSpot;
    // Beside the games page the character keeps to its place on the screen; while it is dressed it
    // stands still where the category poses look at it.
    auto* anchor = character->get<ViewportAnchor>();
    if (onSpot) {
        homePosition_ = character->transform().position();
        // The anchor is off while the character is on the spot and comes back on only after the
        // home position is restored.
        if (anchor) anchor->setEnabled(false);
        if (Object* spot = characterSpot.get())
            character->transform().setPosition(spot->transform().position());
    } else {
        character->transform().setPosition(homePosition_);
        if (anchor) anchor->setEnabled(true);
    }
}

void CustomizationScreen::SelectCategory(int id) {
    if (id < 0 || id >= kCategories) return;
    currentItemsType = id;
    DrawItems(id);
}

void CustomizationScreen::LoadPlayerCustomization() {
    // Runs over the database's categories rather than kCategories, so one added later is loaded
    // too. Since this is no preview, a stored choice that is not owned is reset on the way.
    int categories = static_cast<int>(menu_.itemsDatabase.customizations.size());
    for (int i = 0; i < categories; ++i) ActiveItem(i, storedItem(i), storedSkin(i), false);
}

void CustomizationScreen::ClearItemsList() {
    // The selection is an index into itemsList; left as it was, it would point at an unrelated row
    // of the next list.
    currentSelectedItem = -1;
    for (auto& row : itemsList)
        if (row) world().destroy(row->object());
    itemsList.clear();
}

// Rebuilds the whole list. A type outside the database still clears the old rows and the
// highlight, then leaves the list empty and the camera where it is.
void CustomizationScreen::DrawItems(int type) {
    ClearItemsList();
    HighlightCategory(type);
    ItemDatabase& db = menu_.itemsDatabase;
    if (type < 0 || type >= static_cast<int>(db.customizations.size())) return;
    const CustomizationsType& category = db.customizations[static_cast<size_t>(type)];
    int keptItem = storedItem(type), keptSkin = storedSkin(type);
    // The name shown is the category's, in the player's language (the type's own name past its
    // four-character prefix for a category added later).
    std::string name = category.type.size() > 4 ? category.type.substr(4) : category.type;
    setText(selectedCategory, type < kCategories ? tr(kCategoryNames[type]) : name);
    setText(selectedItemName, "");

    int toSelect = -1;
    // Two passes over the same items put owned skins first. If item 0 has an owned skin 0 and a
    // locked skin 1, and item 1 has an owned skin 0, the rows are (0,0), (1,0), (0,1).
    for (bool owned : {true, false}) {
        for (size_t i = 0; i < category.items.size(); ++i) {
            const CustomItem& item = category.items[i];
            for (size_t k = 0; k < item.skins.size(); ++k) {
                const ItemSkin& skin = item.skins[k];
                if (skin.available != owned) continue;
                if (!customizationRoot || customizationElement.empty()) continue;
                Object* row = world().instantiate(customizationElement, Vec3(0), Quat(1, 0, 0, 0),
                                                  customizationRoot.get());
                if (!row) return;
                row->transform().setLocalScale(Vec3(1));
                row->setName(skin.name);
                auto* element = row->get<CustomizationListElement>();
                // A template without the row component cannot give a usable row, so the fresh
                // object is removed and the drawing stops, leaving out the selection and the
                // camera move as well.
                if (!element) {
                    world().destroy(*row);
                    return;
                }
                // Taken before the row is added, so it equals the index the row is about to get.
                int id = static_cast<int>(itemsList.size());
                itemsList.emplace_back(element);
                SerializedItem shown{kClothes, type, static_cast<int>(i), static_cast<int>(k)};
                if (element->icon) element->icon->picture = menu_.itemIcons().icon(shown);
                if (element->fade) element->fade->color = db.GetQualityColor(skin.quality);
                if (element->label) element->label->text = tr(skin.name);
                element->Setup(id, static_cast<int>(i), static_cast<int>(k), owned);
                // A stored choice that is locked is not selected; toSelect then stays -1, no row
                // is marked and the item name stays empty.
                if (static_cast<int>(i) == keptItem && static_cast<int>(k) == keptSkin && owned)
                    toSelect = id;
            }
        }
    }
    // Waits until the rows are complete, since choosing looks the row up and colours it. It also
    // applies the look again, so opening the dance category plays the stored dance.
    if (toSelect >= 0) SelectItem(toSelect);
    // The first camera poses are in category order, so the type serves as the pose index.
    MoveCamera(type);
}

void CustomizationScreen::SelectItem(int itemId) {
    choose(itemId, false);
}

void CustomizationScreen::PreviewItem(int itemId) {
    choose(itemId, true);
}

void CustomizationScreen::choose(int itemId, bool preview) {
    // Covers an index from an older, longer list as well as a row whose object has since been
    // destroyed.
    if (itemId < 0 || itemId >= static_cast<int>(itemsList.size()) || !itemsList[itemId]) return;
    const LauncherSkins::Skin* theme = menu_.skins().current();
    Color rowColor = theme ? theme->deselectedMenuColor : Color(0.22f, 0.25f, 0.34f, 1);
    Color chosenColor = theme ? theme->selectedMenuColor : Color(0.18f, 0.56f, 1, 1);
    // The old row gets its colour back before the new one is marked; choosing the same row twice
    // therefore still ends with it marked.
    if (currentSelectedItem >= 0 && currentSelectedItem < static_cast<int>(itemsList.size()))
        if (auto& previous = itemsList[currentSelectedItem]; previous && previous->background)
            previous->background->color = rowColor;
    // Takes off the category's models whatever happens next: if the new look cannot be applied,
    // none of them stays on. Categories without models are not touched.
    DeactivateItem(currentItemsType);
    currentSelectedItem = itemId;
    CustomizationListElement& row = *itemsList[itemId];
    ActiveItem(currentItemsType, row.GetItem(), row.GetSkin(), preview);
    if (row.background) row.background->color = chosenColor;
    const ItemSkin* skin = menu_.itemsDatabase.skin(kClothes, currentItemsType, row.GetItem(), row.GetSkin());
    // A skin tried on says so: it is not kept.
    std::string name = skin ? tr(skin->name) : std::string();
    setText(selectedItemName, preview ? "<icon=lock> " + name : name);
    if (!preview) store(currentItemsType, row.GetItem(), row.GetSkin());
}

// An unknown index changes nothing. An owned or previewed skin is applied as asked. Anything else
// rewrites the stored choice to item 0, skin 0, so a lost skin 3 is not asked for again at the
// next load.
void CustomizationScreen::ActiveItem(int type, int item, int skin, bool isPreviev) {
    ItemDatabase& db = menu_.itemsDatabase;
    if (type < 0 || type >= static_cast<int>(db.customizations.size())) return;
    const ItemSkin* chosen = db.skin(kClothes, type, item, skin);
    if (!chosen) return;
    if (chosen->available || isPreviev) {
        apply(type, item, skin);
        return;
    }
    // A kept choice that is no longer owned falls back to the category's first look.
    store(type, 0, 0);
    // The first look is checked too: if it is not owned either, the character keeps what it wears,
    // although 0, 0 is already stored.
    const ItemSkin* plain = db.skin(kClothes, type, 0, 0);
    if (plain && plain->available) apply(type, 0, 0);
}

// The item's own data picks the way: a model name means an object on the head, a material name
// means the renderers of that slot, and with neither it is a dance or, in other categories, an
// empty choice. The model is tested first, so it wins when both are set. False means that the
// character, the entry or the model was not found.
bool CustomizationScreen::apply(int type, int item, int skin) {
    Object* character = inventoryPlayer.get();
    const CustomItem* entry = menu_.itemsDatabase.customItem(kClothes, type, item);
    const ItemSkin* look = menu_.itemsDatabase.skin(kClothes, type, item, skin);
    if (!character || !entry || !look) return false;
    if (!entry->model.empty()) {
        // One model per category may show, so the others go off before this one comes on.
        DeactivateItem(type);
        Object* model = hatOf(entry->model);
        if (!model) return false;
        // Skins of one item share its model and differ by the material set here.
        if (auto* r = model->get<MeshRenderer>()) r->material = look->look;
        model->setActive(true);
    } else if (!entry->material.empty()) {
        for (MeshRenderer* r : characterSlot(*character, entry->material)) r->material = look->look;
    } else if (type == static_cast<int>(ItemType::dance)) {
        // The dance is numbered by its skin; the item index plays no part.
        StartPlayAnimation(skin);
    } else {
        DeactivateItem(type);  // no hat
    }
    return true;
}

Object* CustomizationScreen::hatOf(const std::string& model) {
    // Models are looked up by path, so a model named "Cap" is sought at "Hips/Torso/Head/Cap".
    Object* character = inventoryPlayer.get();
    return character ? character->find(kHead + model) : nullptr;
}

void CustomizationScreen::DeactivateItem(int type) {
    ItemDatabase& db = menu_.itemsDatabase;
    if (type < 0 || type >= static_cast<int>(db.customizations.size())) return;
    // Which model is on is not recorded, so each one in the category is switched off.
    for (const CustomItem& item : db.customizations[static_cast<size_t>(type)].items)
        if (!item.model.empty())
            if (Object* model = hatOf(item.model)) model->setActive(false);
}

void CustomizationScreen::MoveCamera(int pose) {
    if (pose < 0 || pose >= static_cast<int>(customizationCameraPoses.size())) return;
    Handle<Object> camera = mainCamera;
    Handle<Object> target = customizationCameraPoses[static_cast<size_t>(pose)];
    if (!camera || !target) return;
    // Both ends are read now and captured by value. A move that interrupts another starts from
    // wherever the camera has got to, without a jump.
    Vec3 fromPosition = camera->transform().position();
    Quat fromRotation = camera->transform().rotation();
    Vec3 toPosition = target->transform().position();
    Quat toRotation = target->transform().rotation();
    // A new move takes over from one still under way.
    int move = ++cameraMove_;
    menu_.tween(kCameraSeconds,
                [this, move, camera, fromPosition, fromRotation, toPosition, toRotation](float t) {
                    if (!camera || move != cameraMove_) return;
                    camera->transform().setPosition(lerp(fromPosition, toPosition, t));
                    camera->transform().setRotation(glm::slerp(fromRotation, toRotation, t));
                });
}

void CustomizationScreen::HighlightCategory(int id) {
    const LauncherSkins::Skin* theme = menu_.skins().current();
    Color chosen = theme ? theme->selectedMenuColor : Color(0.18f, 0.56f, 1, 1);
    // Labels and icons are all reset first, so the earlier category need not be known. The two
    // lists are then checked separately, as their sizes may differ.
    for (auto& label : categoryTextElements)
        if (label) label->color = categoryColor;
    for (auto& icon : categoryIcons)
        if (icon) icon->color = categoryColor;
    if (id >= 0 && id < static_cast<int>(categoryTextElements.size()) && categoryTextElements[id])
        categoryTextElements[id]->color = Color(1, 1, 1, 1);
    if (id >= 0 && id < static_cast<int>(categoryIcons.size()) && categoryIcons[id])
        categoryIcons[id]->color = chosen;
}

Animator* CustomizationScreen::animator() const {
    Object* character = inventoryPlayer.get();
    return character ? character->get<Animator>() : nullptr;
}

void CustomizationScreen::StartPlayAnimation(int id) {
    // A dance still waiting for its end would otherwise set the parameter to 0 in the middle of
    // the new one.
    menu_.stopRoutine("PlayAnimation");
    // The stopped routine does not reach its own reset, so it is done here.
    dance_ = -1;
    if (shown(inventoryPlayer))
        if (Animator* a = animator()) a->setInteger(kAnimationParameter, 0);
    menu_.startRoutine(PlayAnimation(id), "PlayAnimation");
}

Routine CustomizationScreen::PlayAnimation(int id) {
    // The parameter counts dances from 1: 0 is standing idle.
    if (shown(inventoryPlayer))
        if (Animator* a = animator()) a->setInteger(kAnimationParameter, id + 1);
    dance_ = id;
    // The clip is named by the dance number itself, not by the parameter: dance 2 sets the
    // parameter to 3 and waits for the length of clip "2".
    co_await wait(GetAnimationLength(std::to_string(id)));
    // Once danced, the character stands idle again (the state machine would repeat the dance).
    dance_ = -1;
    if (Animator* a = animator()) a->setInteger(kAnimationParameter, 0);
}

// Without an animator, an animation set or a matching clip the length is 0, so the dance ends
// without a real wait.
float CustomizationScreen::GetAnimationLength(const std::string& animationName) const {
    Animator* a = animator();
    const AnimationClip* clip = a && a->set() ? a->set()->findClip(animationName) : nullptr;
    return clip ? clip->length : 0;
}

int CustomizationScreen::dancing() const {
    return dance_;
}

}  // namespace hb
