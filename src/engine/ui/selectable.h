// The base of every control: it can be switched off (interactable), shows a pressed state while held
// and a disabled look while off, by tinting its target graphic (the control's own image by default)
// and shrinking a little while pressed.
#pragma once

#include "engine/scene/field_codec.h"
#include "engine/ui/graphic.h"

namespace hb {

// "@path" to an object whose first graphic (image or text) a control drives.
template <>
struct FieldCodec<Handle<Graphic>> {
    static void read(Handle<Graphic>& out, const Data& d, LoadContext& ctx) {
        if (d.isNull()) {
            out = nullptr;
            return;
        }
        ctx.reference(d, [&out, where = d](Object& o) {
            Graphic* g = o.get<Graphic>();
            if (!g) where.fail("object '" + o.name() + "' has no image or text");
            out = g;
        });
    }
};

class Selectable : public Component, public PointerTarget {
  public:
    bool interactable = true;
    Color normalTint{1, 1, 1, 1};
    Color pressedTint{0.75f, 0.75f, 0.8f, 1};
    Color disabledTint{0.55f, 0.55f, 0.6f, 0.6f};
    float pressedScale = 0.95f;
    Handle<Graphic> targetGraphic;

    bool pressed() const { return pressed_; }
    void setInteractable(bool on) { interactable = on; }
    // Interactable itself and inside interactable groups, as last laid out.
    bool usable() const { return interactable && groupInteractable_; }

    void onPointerDown(const PointerData&) override;
    void onPointerUp(const PointerData&, bool inside) override;
    void onPointerCancel() override;
    void onDisable() override;
    void lateUpdate() override;

    // Called by the interface each frame it walks this control.
    void setGroupInteractable(bool on) { groupInteractable_ = on; }
    // What the playtest tool sees: the bound operation, or empty.
    virtual std::string boundOperation() const { return {}; }

  protected:
    bool pressed_ = false;
    bool groupInteractable_ = true;
    bool scaled_ = false;
    Vec3 restScale_{1};
};

// Registers a control's shared fields.
template <class C>
void describeSelectable(TypeBuilder<C>& t) {
    t.field("interactable", as<C>(&Selectable::interactable))
        .field("normalTint", as<C>(&Selectable::normalTint))
        .field("pressedTint", as<C>(&Selectable::pressedTint))
        .field("disabledTint", as<C>(&Selectable::disabledTint))
        .field("pressedScale", as<C>(&Selectable::pressedScale))
        .field("targetGraphic", as<C>(&Selectable::targetGraphic));
}

}  // namespace hb
