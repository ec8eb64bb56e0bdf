#include "game/menu/item_looks.h"

#include <array>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"

namespace hb {

void collectRenderers(Object& model, std::vector<MeshRenderer*>& out) {
    if (auto* r = model.get<MeshRenderer>()) out.push_back(r);
    for (Object* child : model.children()) collectRenderers(*child, out);
}

ModelTint::ModelTint(Object& model) {
    std::vector<MeshRenderer*> found;
    collectRenderers(model, found);
    for (MeshRenderer* r : found) boxes_.push_back({r, r->material.color, r->material.emission});
}

void ModelTint::apply(const Material* look) {
    for (Box& b : boxes_) {
        if (!b.renderer) continue;
        Material& m = b.renderer->material;
        m.color = look ? Color(b.color.r * look->color.r, b.color.g * look->color.g,
                               b.color.b * look->color.b, b.color.a)
                       : b.color;
        m.emission = look ? look->emission : b.emission;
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
    for (std::string_view name : slot.boxes)
        if (!name.empty() && o.name() == name)
            if (auto* r = o.get<MeshRenderer>()) out.push_back(r);
    for (Object* child : o.children()) collectNamed(*child, slot, out);
}
}  // namespace

std::vector<MeshRenderer*> characterSlot(Object& body, std::string_view material) {
    std::vector<MeshRenderer*> out;
    for (const Slot& s : kSlots)
        if (s.material == material) collectNamed(body, s, out);
    return out;
}

}  // namespace hb
