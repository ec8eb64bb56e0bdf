/*
 * Resolves anchors, pivot and size delta into a rectangle, and works out the canvas scale and the
 * group fade. A parent must be computed before its children, because compute takes the parent's
 * finished rectangle and combined scale. The results stay in the component for layout and drawing
 * to read until the next compute.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/tween.h"

namespace hb {

// "anchor" and "stretch" are shorthands that write several of the plain fields, so where they
// overlap the value applied last wins.
HB_DEFINE_COMPONENT(RectTransform, "RectTransform") {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchor", std::function<void(RectTransform&, const Data&, LoadContext&)>(
                             [](RectTransform& r, const Data& d, LoadContext&) { r.setAnchor(d.asVec2()); }))
        .field("stretch", std::function<void(RectTransform&, const Data&, LoadContext&)>(
                              [](RectTransform& r, const Data& d, LoadContext&) { r.stretch(d.asFloat()); }));
}

void RectTransform::stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    // The delta is added to the parent's size: an inset of 10 in a parent of 200 gives 180,
    // centred, with 10 free on each side.
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
    setAnchor(anchor);
    pivot = pivotAt;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::compute(const Rect& parent, float parentScale) {
    // Local layout in the parent's unscaled units, then mapped through the parent's scale.
    float pw = parentScale > 0 ? parent.w / parentScale : parent.w;
    float ph = parentScale > 0 ? parent.h / parentScale : parent.h;
    Vec2 aMin{anchorMin.x * pw, anchorMin.y * ph};
    Vec2 aMax{anchorMax.x * pw, anchorMax.y * ph};
    // Anchors at 0.25 and 0.75 of a 400 wide parent span 200; a delta of 20 makes the element 220
    // wide.
    Vec2 size = aMax - aMin + sizeDelta;
    // A negative delta larger than the span would turn the rectangle inside out, so it stops at
    // zero.
    size = glm::max(size, Vec2(0));
    // Between separate anchors the reference point lies at the pivot's fraction of the span.
    Vec2 anchorPoint = aMin + (aMax - aMin) * pivot;
    Vec2 pivotPos = anchorPoint + anchoredPosition;
    Vec3 s = object().transform().localScale();
    // One factor, taken from the x scale, serves both axes, and a negative scale doesn't mirror
    // the rectangle.
    float own = std::abs(s.x);
    scale_ = parentScale * own;
    // The object's scale shrinks or grows the element about its pivot.
    Vec2 scaledSize = size * own;
    // At scale 0.5, a width of 100 with its centred pivot at 200 becomes 50 wide and starts at
    // 175.
    Vec2 scaledTopLeft = pivotPos - scaledSize * pivot;
    rect_ = {parent.x + scaledTopLeft.x * parentScale, parent.y + scaledTopLeft.y * parentScale,
             scaledSize.x * parentScale, scaledSize.y * parentScale};
}

HB_DEFINE_COMPONENT(Canvas, "Canvas") {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("expand", &Canvas::expand)
        .field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFor(Vec2 screen) const {
    // The logarithms below need positive ratios; a missing size falls back to a scale of 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Interpolating the logarithms keeps the result symmetric: a window twice as wide and half as high
    // scales by one at match 0.5.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    // The smaller ratio wins. For a 1920x1080 reference, a 2560x1080 window gets scale 1 and a
    // canvas 2560 wide.
    if (expand) return std::exp2(std::min(lw, lh));
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // At match 0.5 this is the geometric mean: ratios of 2 and 1 give about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

HB_DEFINE_COMPONENT(CanvasGroup, "CanvasGroup") {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void CanvasGroup::fade(float to, float seconds, bool hideAtEnd) {
    // Activated first, so that a hidden group shows while it fades in.
    if (to > 0) object().setActive(true);
    float from = alpha;
    // The tween may outlive the group, so its callbacks hold a handle and check it instead of
    // keeping `this`.
    Handle<CanvasGroup> self(this);
    auto& tw = tween(seconds, [self, from, to](float k) {
        if (auto* g = self.get()) g->alpha = from + (to - from) * k;
    });
    tw.unscaled();
    if (hideAtEnd)
        tw.onComplete([self] {
            if (auto* g = self.get()) g->object().setActive(false);
        });
}

HB_DEFINE_COMPONENT(LayoutElement, "LayoutElement") {
    t.field("ignoreLayout", &LayoutElement::ignoreLayout)
        .field("preferredWidth", &LayoutElement::preferredWidth)
        .field("preferredHeight", &LayoutElement::preferredHeight)
        .field("minWidth", &LayoutElement::minWidth)
        .field("minHeight", &LayoutElement::minHeight)
        .field("flexibleWidth", &LayoutElement::flexibleWidth)
        .field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace hb
