// What interface components share with the interface system: drawing into the frame's draw list
// (Graphic), receiving pointer events (PointerTarget) and keyboard focus (KeyTarget).
#pragma once

#include <string>
#include <string_view>

#include "engine/input/input_events.h"
#include "engine/scene/component.h"
#include "engine/ui/painter.h"
#include "engine/ui/theme.h"

namespace hb {

class InterfaceSystem;
class RectTransform;

// Per element while the interface is walked: the group alpha and whether controls respond.
struct DrawContext {
    Painter& painter;
    InterfaceSystem& ui;
    const Theme& theme;
    Rect rect;  // the element's rectangle, canvas units
    float alpha = 1;
    float scale = 1;  // the element's combined object scale
    bool interactable = true;
    bool draw = true;  // false while only laying out and collecting hit areas
};

// A component that draws something in its element's rectangle.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // blocks and receives touches
    // Set by the control that owns this graphic (pressed and disabled looks); multiplies `color`.
    Color tint{1, 1, 1, 1};

    virtual void draw(DrawContext& ctx) = 0;
    Color drawColor(float alpha) const { return withAlpha(multiply(color, tint), alpha); }
};

// Where a pointer is, in the canvas units of the element's canvas.
struct PointerData {
    int id = 0;
    Vec2 position{0};
    Vec2 pressPosition{0};
    Vec2 delta{0};  // since the previous event of this pointer
    bool touch = false;
};

class PointerTarget {
  public:
    virtual ~PointerTarget() = default;
    virtual void onPointerDown(const PointerData&) {}
    // Released without a drag; `inside` tells whether it is still over the element.
    virtual void onPointerUp(const PointerData&, bool /*inside*/) {}
    virtual void onTap(const PointerData&) {}
    // The press ended elsewhere: a scroll list took the drag, or the element went away.
    virtual void onPointerCancel() {}
    // Elements that follow a drag themselves (sliders, sticks) say so; others hand drags to the
    // scroll list around them.
    virtual bool handlesDrag() const { return false; }
    virtual void onDragBegin(const PointerData&) {}
    virtual void onDrag(const PointerData&) {}
    virtual void onDragEnd(const PointerData&) {}
    // Wheel notches; true when used.
    virtual bool onScroll(Vec2 /*notches*/) { return false; }
};

class KeyTarget {
  public:
    virtual ~KeyTarget() = default;
    virtual void onFocus(bool /*focused*/) {}
    virtual void onKey(const KeyEvent&) {}
    virtual void onText(std::string_view) {}
    virtual bool wantsTextInput() const { return true; }
};

// A base class's field as a field of the derived type, for type descriptions: as(&Graphic::color).
template <class C, class B, class F>
F C::*as(F B::*member) {
    return static_cast<F C::*>(member);
}

// The interface system of the component's world, or null when it has none.
InterfaceSystem* interfaceOf(const Component& c);

}  // namespace hb
