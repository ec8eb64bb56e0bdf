/*
 * Puts looks on a model's boxes and finds the boxes that a clothing material covers. `ModelTint`
 * records colours once and starts every tint from that record, while `characterSlot` searches the
 * body's tree afresh on each call.
 */
#include "game/menu/item_looks.h"

#include <array>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "game/match/player/player_appearance.h"

namespace hb {

// Build this before any tint is applied, since the colours found now are what a null look brings
// back.
ModelTint::ModelTint(Object& model) {
    std::vector<MeshRenderer*> found;
    collectRenderers(model, found);
    for (MeshRenderer* r : found) boxes_.push_back({r, r->material.color, r->material.emission});
}

void ModelTint::apply(const Material* look) {
    for (Box& b : boxes_) {
        if (!b.renderer) continue;
        // Starting from the recorded colours keeps successive skins from piling up on one another.
        tintWithLook(b.renderer->material, b.color, b.emission, look);
    }
}

namespace {
// The character's boxes by slot, as the body's template names them (the match lists the same boxes).
struct Slot {
    std::string_view material;
    std::array<std::string_view, 3> boxes;
};
constexpr std::array<Slot, 4> kSlots{{
    {"skin", {"Face", "Arm", "Hand"}},
    {"body", {"Shirt", "Pocket", "Sleeve"}},
    {"pants", {"Pelvis", "Thigh", {}}},
    {"shoes", {"Shoe", {}, {}}},
}};

void collectNamed(Object& o, const Slot& slot, std::vector<MeshRenderer*>& out) {
    // Empty names only pad the array and must not match an unnamed object.
    for (std::string_view name : slot.boxes)
        if (!name.empty() && o.name() == name)
            if (auto* r = o.get<MeshRenderer>()) out.push_back(r);
    for (Object* child : o.children()) collectNamed(*child, slot, out);
}
}  // namespace

std::vector<MeshRenderer*> characterSlot(Object& body, std::string_view material) {
    // The pointers do not own the boxes, so use them only while the body exists.
    std::vector<MeshRenderer*> out;
    for (const Slot& s : kSlots)
        if (s.material == material) collectNamed(body, s, out);
    return out;
}

}  // namespace hb
