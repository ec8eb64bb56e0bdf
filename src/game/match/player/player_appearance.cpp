/*
 * Dresses a player's character and weapons from item and skin numbers. The owner reads its stored
 * choices and sends the numbers; the Net methods on the receiving copies look them up with
 * GetItemTexture() and write the result to the renderers. A number without a look leaves that part
 * as it was. Clothes replace the material of a slot, with the team clothes laid on last, while
 * weapon skins are computed from the modelled colours remembered in tinted_, so that one skin
 * never builds on another.
 */
#include "game/match/player/player_appearance.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/foundation/save_manager.h"
#include "game/match/network/network_view.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/services/item_database.h"
#include "game/weapons/weapon_script.h"

namespace hb {

namespace {
constexpr int kTeamWithSecondClothes = 2;

// Walks the whole tree but recolours only the boxes named "Hand", so sleeves or other parts under
// the same root keep their colour.
void colourHands(Object& o, Color color) {
    if (auto* r = o.get<MeshRenderer>(); r && o.name() == "Hand") r->material.color = color;
    for (Object* child : o.children()) colourHands(*child, color);
}
}  // namespace

void collectRenderers(Object& model, std::vector<MeshRenderer*>& out) {
    if (auto* r = model.get<MeshRenderer>()) out.push_back(r);
    for (Object* child : model.children()) collectRenderers(*child, out);
}

// A modelled red of 0.5 under a look of 0.8 gives 0.4. Alpha stays as modelled, and the glow is
// replaced, not multiplied.
void tintWithLook(Material& m, Color modelled, Color glow, const Material* look) {
    m.color = look ? Color(modelled.r * look->color.r, modelled.g * look->color.g, modelled.b * look->color.b,
                           modelled.a)
                   : modelled;
    m.emission = look ? look->emission : glow;
}

std::vector<Handle<MeshRenderer>>* CharacterSlots::slot(CustomizationType type) {
    switch (type) {
        case CustomizationType::Pants:
            return &pants;
        case CustomizationType::Body:
            return &body;
        case CustomizationType::Skin:
            return &skin;
        case CustomizationType::Shoes:
            return &shoes;
        // A hat is a whole object that is switched on or off, so it has no slot. Callers must
        // expect null.
        case CustomizationType::Hat:
            break;
    }
    return nullptr;
}

void CharacterSlots::fields(RecordBuilder<CharacterSlots>& b) {
    b.field("pants", &CharacterSlots::pants)
        .field("body", &CharacterSlots::body)
        .field("skin", &CharacterSlots::skin)
        .field("shoes", &CharacterSlots::shoes);
}

void Customizations::fields(RecordBuilder<Customizations>& b) {
    b.field("hatModels", &Customizations::hatModels).field("player", &Customizations::player);
}

const Material* PlayerAppearance::GetItemTexture(int itemClass, int type, int item, int skin) const {
    auto* catalogue = player_.world().services().find<ItemCatalogue>();
    if (!catalogue) return nullptr;
    const ItemDatabase& db = catalogue->database();
    if (itemClass == kCharacterClass) {
        const ItemSkin* s = db.skin(static_cast<int>(ItemClass::Customization), type, item, skin);
        return s ? &s->look : nullptr;
    }
    if (itemClass != kWeaponClass) return nullptr;
    // A weapon of the match is found by its class and item id, and its skins by its name.
    for (const WeaponItem& w : player_.allWeapons)
        if (static_cast<int>(w._class) == type && w.itemId == item) {
            const WeaponsItem* entry = db.weaponNamed(w.name);
            // The index is checked on both sides: with three skins, 0 to 2 give a look, while -1
            // and 3 give none.
            const ItemSkin* s = entry && skin >= 0 && skin < static_cast<int>(entry->skins.size())
                                    ? &entry->skins[static_cast<size_t>(skin)]
                                    : nullptr;
            return s ? &s->look : nullptr;
        }
    return nullptr;
}

bool PlayerAppearance::modeUsesTeamClothes() const {
    RoomMultiplayerMenu* m = player_.match();
    return m && (m->gameType() == GameType::TDM || m->gameType() == GameType::HideAndSeek);
}

// In these modes the chosen body item is not shown, because the body slot is needed for team
// clothes or a disguise.
bool PlayerAppearance::bodyIsFixed() const {
    RoomMultiplayerMenu* m = player_.match();
    if (!m) return false;
    GameType t = m->gameType();
    return t == GameType::HideAndSeek || t == GameType::Murder || t == GameType::TDM ||
           t == GameType::Impostor;
}

void PlayerAppearance::SetCharacterCustomizations(int player) {
    RoomMultiplayerMenu* m = player_.match();
    auto* save = player_.world().services().find<SaveManager>();
    std::string name = m ? m->players().GetDisplayName(player_.owner()) : std::string();
    std::vector<int> v(9, 0);
    if (m && m->currentGameSettings.enableCustomization) {
        // The digit is the number of the CustomizationType, so "2item" and "2skin" are the body
        // choice. The order must match the parameters of NetSetCharacterCustomizations(), to which
        // v is passed by position. There is no "1item", since skin tones are all skins of item 0.
        static constexpr const char* kKeys[] = {"0item", "0skin", "1skin", "2item", "2skin",
                                                "3item", "3skin", "4item", "4skin"};
        for (size_t i = 0; i < v.size(); ++i) v[i] = save ? save->GetInt(kKeys[i], 0, true) : 0;
    } else {
        // No choices in this room: no hat, the plain clothes, and a skin tone of the draw.
        v[2] = player_.world().random().range(0, kRandomSkinTones - 1);
    }
    NetworkView& view = player_.view();
    if (player)
        view.CallTo(player, "NetSetCharacterCustomizations", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                    v[8], name);
    else
        view.Call("NetSetCharacterCustomizations", room::Target::All, v[0], v[1], v[2], v[3], v[4], v[5],
                  v[6], v[7], v[8], name);
}

void PlayerAppearance::NetSetCharacterCustomizations(int hatIndex, int hatSkin, int skinIndex, int bodyIndex,
                                                     int bodySkin, int pantsIndex, int pantsSkin,
                                                     int shoesIndex, int shoesSkin, const std::string& name) {
    // An empty name means the sender had no match to ask, so the object keeps the name it has.
    if (!name.empty()) player_.object().setName(name);
    Customizations& c = player_.customizations;
    for (size_t i = 0; i < c.hatModels.size(); ++i) {
        Object* hat = c.hatModels[i].get();
        if (!hat) continue;
        // Each call visits all the hats, so the one worn before is switched off. An index outside
        // the list leaves none on.
        bool worn = static_cast<int>(i) == hatIndex;
        hat->setActive(worn);
        // The hat's own box takes the skin; what sits on it (a band, a pompom) keeps its colour.
        if (const Material* look = worn ? GetItemTexture(kCharacterClass, 0, hatIndex, hatSkin) : nullptr)
            if (auto* r = hat->get<MeshRenderer>()) r->material = *look;
    }
    NetSetPlayerSkin(skinIndex);
    // Each copy applies this to the numbers it receives, so whatever the owner has stored, the
    // body starts from item 0, skin 0.
    if (bodyIsFixed()) bodyIndex = bodySkin = 0;
    dress(CustomizationType::Body, bodyIndex, bodySkin);
    dress(CustomizationType::Pants, pantsIndex, pantsSkin);
    dress(CustomizationType::Shoes, shoesIndex, shoesSkin);
    // The team's clothes stay over the own body item, in whatever order the two arrive.
    if (teamClothes_) SetColoredTeamClothes();
}

void PlayerAppearance::SetPlayerSkin(int skinId) {
    player_.view().Call("NetSetPlayerSkin", room::Target::All, skinId);
}

void PlayerAppearance::NetSetPlayerSkin(int skinId) {
    currentSkin_ = skinId;
    const Material* tone =
        GetItemTexture(kCharacterClass, static_cast<int>(CustomizationType::Skin), 0, skinId);
    if (!tone) return;  // no such tone: the skin stays as it is
    SetNewMaterial(CustomizationType::Skin, *tone);
    // Only the owner's copy colours the separate hands model, and it takes just the tone's colour,
    // not the whole material.
    if (player_.isMine() && player_.handsSkin) colourHands(*player_.handsSkin, tone->color);
}

void PlayerAppearance::ActivePlayerModel(bool active) {
    // Sent to the others only, so the owner's own copy does not change.
    player_.view().Call("NetActivePlayerModel", room::Target::Others, active);
}

void PlayerAppearance::NetActivePlayerModel(bool active) {
    if (player_.thirdPersonModels) player_.thirdPersonModels->setActive(active);
}

void PlayerAppearance::dress(CustomizationType type, int item, int skin) {
    if (const Material* look = GetItemTexture(kCharacterClass, static_cast<int>(type), item, skin))
        SetNewMaterial(type, *look);
}

void PlayerAppearance::SetNewMaterial(CustomizationType type, const Material& material) {
    // Each box gets its own copy of the material, including its colour. A colour set earlier with
    // SetNewColor() is lost, so that call must come afterwards. A type without a slot does
    // nothing.
    if (auto* slot = player_.customizations.player.slot(type))
        for (auto& r : *slot)
            if (r) r->material = material;
}

void PlayerAppearance::SetNewColor(CustomizationType type, Color color) {
    if (auto* slot = player_.customizations.player.slot(type))
        for (auto& r : *slot)
            if (r) r->material.color = color;
}

void PlayerAppearance::SetColoredTeamClothes() {
    if (!modeUsesTeamClothes()) {
        // Dropping the flag keeps later customisations from putting team clothes back on. The
        // body's present material is left alone.
        teamClothes_ = false;
        return;
    }
    // Remembered because the owner's choices may arrive later and dress the body slot;
    // NetSetCharacterCustomizations() then calls this again.
    teamClothes_ = true;
    bool second = player_.currentRole.teamId == kTeamWithSecondClothes;
    SetNewMaterial(CustomizationType::Body, second ? player_.seakersMaterial : player_.hidersMaterial);
}

void PlayerAppearance::SetupWeaponSkins(int player) {
    auto* save = player_.world().services().find<SaveManager>();
    std::vector<int> skins;
    // The list has one entry per weapon, in the order of allWeapons, and the receiver matches by
    // position. Both sides therefore need the same weapon order. A weapon without a stored choice
    // sends 0.
    for (const WeaponItem& w : player_.allWeapons) skins.push_back(save ? save->GetInt(w.name, 0, true) : 0);
    NetworkView& view = player_.view();
    if (player)
        view.CallTo(player, "NetSetupWeaponsSkin", skins);
    else
        view.Call("NetSetupWeaponsSkin", room::Target::All, skins);
}

void PlayerAppearance::SetupWeaponSkin(int weaponId, int skinId) {
    player_.view().Call("NetSetupWeaponSkin", room::Target::All, weaponId, skinId);
}

void PlayerAppearance::NetSetupWeaponsSkin(std::vector<int> skinsId) {
    // Stops at the shorter of the two lists, so extra entries are ignored and weapons without an
    // entry keep their skin.
    for (size_t i = 0; i < skinsId.size() && i < player_.allWeapons.size(); ++i)
        skinWeapon(static_cast<int>(i), skinsId[i]);
}

void PlayerAppearance::NetSetupWeaponSkin(int weaponId, int skinId) {
    skinWeapon(weaponId, skinId);
}

// Gives the weapon's boxes with their modelled colours, gathered on first use. The id must already
// be in range, which skinWeapon() checks. The gathering has to happen before the first tint, or a
// skin's colours would be remembered as the modelled ones. A list that came out empty is gathered
// again at the next call.
std::vector<PlayerAppearance::Tinted>& PlayerAppearance::tinted(int weaponId) {
    auto index = static_cast<size_t>(weaponId);
    if (tinted_.size() <= index) tinted_.resize(player_.allWeapons.size());
    std::vector<Tinted>& out = tinted_[index];
    if (out.empty()) {
        // The boxes as modelled, before any skin: the hands' copy on the owner only, the character's
        // copy on every client.
        const WeaponItem& w = player_.allWeapons[index];
        std::vector<MeshRenderer*> found;
        if (w.thirdPersonObject) collectRenderers(*w.thirdPersonObject, found);
        if (player_.isMine() && w.script) collectRenderers(w.script->object(), found);
        for (MeshRenderer* r : found) out.push_back({r, r->material.color, r->material.emission});
    }
    return out;
}

void PlayerAppearance::skinWeapon(int weaponId, int skinId) {
    if (weaponId < 0 || weaponId >= static_cast<int>(player_.allWeapons.size())) return;
    const WeaponItem& w = player_.allWeapons[static_cast<size_t>(weaponId)];
    // Skin 0 is the weapon as modelled and has no look. Going from skin 3 to 0 therefore passes
    // null to tintWithLook(), which restores the remembered colours and glow.
    const Material* look =
        skinId == 0 ? nullptr : GetItemTexture(kWeaponClass, static_cast<int>(w._class), w.itemId, skinId);
    if (skinId != 0 && !look) return;  // no such skin: the weapon stays as it is
    // Sized on first use, which is why weaponSkins() can be empty before any skin has arrived.
    if (weaponSkins_.size() < player_.allWeapons.size()) weaponSkins_.resize(player_.allWeapons.size(), 0);
    weaponSkins_[static_cast<size_t>(weaponId)] = skinId;
    for (Tinted& t : tinted(weaponId)) {
        // The handle is empty once its renderer is gone, for example when the model was destroyed
        // after the list was gathered.
        if (!t.renderer) continue;
        tintWithLook(t.renderer->material, t.modelled, t.glow, look);
    }
}

}  // namespace hb
