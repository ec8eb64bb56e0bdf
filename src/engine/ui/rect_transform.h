// Where an interface element sits: a rectangle relative to its parent's, given by anchors (fractions
// of the parent, top left 0,0 to bottom right 1,1), a pivot (fraction of its own size), an anchored
// position (pivot offset from the anchor point, in canvas units, y down) and a size delta (size
// beyond the anchors' span). With both anchors equal the size delta is simply the size.
// The interface system computes `rect()` each frame, in canvas units with the origin top left.
#pragma once

#include "engine/render/draw2d.h"
#include "engine/scene/component.h"

namespace hb {

class RectTransform : public Component {
    HB_COMPONENT(RectTransform)
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Sets both anchors to one point.
    void setAnchor(Vec2 a) { anchorMin = anchorMax = a; }
    // Fills the parent, inset by `inset` canvas units on each side.
    void stretch(float inset = 0);
    // Places the element with a fixed size at a point of the parent.
    void place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});

    // The last computed rectangle, canvas units (includes the object's scale).
    const Rect& rect() const { return rect_; }
    Vec2 size() const { return {rect_.w, rect_.h}; }
    Vec2 centre() const { return {rect_.x + rect_.w / 2, rect_.y + rect_.h / 2}; }
    // Combined scale of this element and its ancestors (object scales x, y).
    float scale() const { return scale_; }

    // Shifts the computed rectangle until the next layout (several moves in one frame add up).
    void moveComputed(Vec2 d) {
        rect_.x += d.x;
        rect_.y += d.y;
    }
    // Computes this element's rectangle inside `parent` (whose combined scale is parentScale).
    void compute(const Rect& parent, float parentScale);

  private:
    Rect rect_;
    float scale_ = 1;
};

// The root of an interface: lays its elements out on a reference canvas (1920x1080 by default) that
// scales with the window, matching its width (0), its height (1) or between; or, expanding, the
// canvas grows in one direction so that it is never smaller than the reference in either.
class Canvas : public Component {
    HB_COMPONENT(Canvas)
  public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    bool expand = false;
    int sortingOrder = 0;  // higher draws later (on top)

    // Target pixels per canvas unit for a window of `screen` pixels.
    float scaleFor(Vec2 screen) const;
    float scale() const { return scale_; }
    void setScale(float s) { scale_ = s; }

  private:
    float scale_ = 1;
};

// Fades and switches off a whole branch of the interface.
class CanvasGroup : public Component {
    HB_COMPONENT(CanvasGroup)
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Tweens alpha to `to` over `seconds` of real time; hides the object at the end when asked.
    void fade(float to, float seconds, bool hideAtEnd = false);
};

// Overrides what a layout group reads from its element.
class LayoutElement : public Component {
    HB_COMPONENT(LayoutElement)
  public:
    bool ignoreLayout = false;
    float preferredWidth = -1;  // below 0: not set
    float preferredHeight = -1;
    float minWidth = -1;
    float minHeight = -1;
    float flexibleWidth = 0;  // share of the spare room
    float flexibleHeight = 0;
};

}  // namespace hb
