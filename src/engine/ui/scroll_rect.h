// A scrolling view: its content element moves under a swipe (with inertia after the finger lifts)
// and under the mouse wheel, clamped so the content never leaves the view; children are clipped to
// the view. Buttons inside still take taps: a press that starts moving hands its drag over here.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace hb {

class ScrollRect : public Component, public PointerTarget {
    HB_COMPONENT(ScrollRect)
  public:
    Handle<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 80;     // canvas units per wheel notch
    bool clip = true;

    // Moves the content by `delta` canvas units (positive y shows what lies further down), clamped.
    void scrollBy(Vec2 delta);
    void scrollToStart();
    void scrollToEnd();
    // Brings `target` (a descendant of the content) fully into view.
    void scrollIntoView(const RectTransform& target);
    // 0 at the start, 1 at the end, along the scrolling axis (vertical when both).
    float normalizedPosition() const;
    Vec2 velocity() const { return velocity_; }

    bool handlesDrag() const override { return true; }
    void onPointerDown(const PointerData&) override;
    void onDragBegin(const PointerData&) override;
    void onDrag(const PointerData& p) override;
    void onDragEnd(const PointerData&) override;
    bool onScroll(Vec2 notches) override;
    void lateUpdate() override;

  private:
    // How far the content may still move: how much lies hidden before and after the view.
    void limits(Vec2& before, Vec2& after) const;
    bool dragging_ = false;
    Vec2 velocity_{0};
    Vec2 pending_{0};
    double lastDragTime_ = 0;
};

}  // namespace hb
