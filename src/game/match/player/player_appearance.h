// How a player looks on every copy: the character's clothes, skin tone and hat from the owner's
// stored choices, the team clothes of the team modes, and the weapons' skins. The owner sends its
// choices when its copy starts and again to each newcomer; every copy dresses itself from the
// game's item catalogue (a look per item type, item and skin).
#pragma once

#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"

namespace hb {

class MeshRenderer;
class Object;
class PlayerNetworkController;

// The item types of the character, as the item catalogue and the stored choices number them.
enum class CustomizationType { Hat, Skin, Body, Pants, Shoes };
template <>
struct EnumNames<CustomizationType> {
    static constexpr std::array<std::string_view, 5> names{"Hat", "Skin", "Body", "Pants", "Shoes"};
};

// The character's dressable parts, one list of boxes per slot.
struct CharacterSlots {
    std::vector<Handle<MeshRenderer>> pants, body, skin, shoes;
    std::vector<Handle<MeshRenderer>>* slot(CustomizationType type);
    static void fields(RecordBuilder<CharacterSlots>& b);
};

struct Customizations {
    // Hat i is worn for hat item i; an empty entry is no hat.
    std::vector<Handle<Object>> hatModels;
    CharacterSlots player;
    static void fields(RecordBuilder<Customizations>& b);
};

// Every box of a model, its own and its children's.
void collectRenderers(Object& model, std::vector<MeshRenderer*>& out);
// A skin's look over a box as modelled: the colours multiplied, the look's glow; no look is the box
// as modelled.
void tintWithLook(Material& m, Color modelled, Color glow, const Material* look);

class PlayerAppearance {
  public:
    static constexpr int kCharacterClass = 1;
    static constexpr int kWeaponClass = 0;
    static constexpr int kRandomSkinTones = 4;  // skin tones drawn from when customisation is off

    explicit PlayerAppearance(PlayerNetworkController& player) : player_(player) {}

    // The look of one item's skin, or none when the catalogue has no such entry.
    const Material* GetItemTexture(int itemClass, int type, int item, int skin) const;

    // On the owner's copy: to one player, or to all for 0.
    void SetCharacterCustomizations(int player = 0);
    void SetupWeaponSkins(int player = 0);
    void SetupWeaponSkin(int weaponId, int skinId);
    void SetPlayerSkin(int skinId);
    // Shows or hides the body on the other players' copies.
    void ActivePlayerModel(bool active);

    // On every copy.
    void NetSetCharacterCustomizations(int hatIndex, int hatSkin, int skinIndex, int bodyIndex, int bodySkin,
                                       int pantsIndex, int pantsSkin, int shoesIndex, int shoesSkin,
                                       const std::string& name);
    void NetSetupWeaponsSkin(std::vector<int> skinsId);
    void NetSetupWeaponSkin(int weaponId, int skinId);
    // The skin tone of the character, and of the hands on the owner's copy.
    void NetSetPlayerSkin(int skinId);
    void NetActivePlayerModel(bool active);
    // The team modes' clothes: the body slot takes the second side's material for team 2, the
    // first side's otherwise. Kept until the role changes, whatever the character's own body item.
    void SetColoredTeamClothes();
    void SetNewMaterial(CustomizationType type, const Material& material);
    void SetNewColor(CustomizationType type, Color color);

    // The skin index shown now for each weapon id (0 until one arrives).
    const std::vector<int>& weaponSkins() const { return weaponSkins_; }
    // The skin tone last applied; a newcomer to a murder room is sent it again.
    int currentSkin() const { return currentSkin_; }

  private:
    struct Tinted {
        Handle<MeshRenderer> renderer;
        Color modelled, glow;
    };
    bool modeUsesTeamClothes() const;
    bool bodyIsFixed() const;
    void dress(CustomizationType type, int item, int skin);
    void skinWeapon(int weaponId, int skinId);
    std::vector<Tinted>& tinted(int weaponId);
    PlayerNetworkController& player_;
    std::vector<int> weaponSkins_;
    std::vector<std::vector<Tinted>> tinted_;
    bool teamClothes_ = false;
    int currentSkin_ = 0;
};

}  // namespace hb
