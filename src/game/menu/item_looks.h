// Dressing the menu's models with an item's look, the way a match dresses its players: a weapon's or
// a case's boxes are tinted by the skin (skin 0 of a weapon is the weapon as modelled), a hat's own
// box takes the look, and a clothing material replaces the material of the character's boxes of its
// slot. Used by the item icons, the menu character and the weapons' turntable.
#pragma once

#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/handle.h"
#include "game/match/player/player_appearance.h"  // collectRenderers, tintWithLook

namespace hb {

class MeshRenderer;
class Object;

// The boxes of a model with their colours as modelled, so that a skin can be put on and taken off.
class ModelTint {
  public:
    ModelTint() = default;
    explicit ModelTint(Object& model);
    // Tints every box by the look's colour and gives it the look's glow; null: as modelled.
    void apply(const Material* look);

  private:
    struct Box {
        Handle<MeshRenderer> renderer;
        Color color, emission;
    };
    std::vector<Box> boxes_;
};

// The boxes of a character body that a clothing material dresses ("skin", "body", "pants",
// "shoes"); none for any other name.
std::vector<MeshRenderer*> characterSlot(Object& body, std::string_view material);

}  // namespace hb
