/*
 * Maps a pointer position to a value and the value back to a position. Pointer input goes through
 * setFromPointer to setValue, which limits the value and notifies listeners only on a change. Each
 * lateUpdate places the fill and handle elements from the current value, however it was set, while
 * drawLook paints the built-in look when there is no fill element.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"

namespace hb {

HB_DEFINE_COMPONENT(Slider, "Slider") {
    describeSelectable(t);
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("drawTrack", &Slider::drawTrack)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::setValue);
}

float Slider::clampValue(float v) const {
    // std::clamp needs its bounds in order, so a range given from high to low is sorted first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalized() const {
    // Works for a reversed range too: from 10 down to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    // Equal ends would divide by zero, hence the 0.
    return maxValue == minValue ? 0 : std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setValueWithoutNotify(float v) {
    value = clampValue(v);
}

void Slider::setValue(float v) {
    float nv = clampValue(v);
    // Compared after limiting, so dragging on past an end raises nothing more.
    if (nv == value) return;
    value = nv;
    // A listener of changed may destroy this slider; the handle tells whether it still exists
    // before its members are used again.
    Handle<Slider> self(this);
    changed.raise(value);
    if (self) onValueChanged.invoke(object(), value);
}

void Slider::setFromPointer(Vec2 p) {
    auto* rt = object().get<RectTransform>();
    if (!rt || rt->rect().w <= 0 || !usable()) return;
    // With the rectangle at x 100 and 200 wide, a pointer at 150 gives 0.25, which is 2.5 in a
    // range of 0 to 10.
    float t = std::clamp((p.x - rt->rect().x) / rt->rect().w, 0.0f, 1.0f);
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::onPointerDown(const PointerData& p) {
    Selectable::onPointerDown(p);
    setFromPointer(p.position);
}

void Slider::onDrag(const PointerData& p) {
    setFromPointer(p.position);
}

void Slider::lateUpdate() {
    Selectable::lateUpdate();
    float t = normalized();
    if (auto* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {t, 1};
        f->sizeDelta = {0, 0};
        f->anchoredPosition = {0, 0};
    }
    if (auto* h = handleRect.get()) {
        // Both anchors sit at the same point and sizeDelta is left alone, unlike for the fill,
        // which spans from 0 to t.
        h->anchorMin = {t, 0.5f};
        h->anchorMax = {t, 0.5f};
        h->anchoredPosition = {0, 0};
    }
}

void Slider::drawLook(DrawContext& ctx) {
    if (!drawTrack || fillRect) return;
    const Theme& th = ctx.theme;
    Rect r = ctx.rect;
    float trackH = std::max(8.0f, r.h * 0.2f);
    Rect track{r.x, r.y + (r.h - trackH) / 2, r.w, trackH};
    Color tint = !usable() ? disabledTint : pressed_ ? pressedTint : normalTint;
    ctx.painter.roundedRect(track, trackH / 2, withAlpha(multiply(th.surface, tint), ctx.alpha));
    Rect fill = track;
    fill.w *= normalized();
    ctx.painter.roundedRect(fill, trackH / 2, withAlpha(multiply(th.primary, tint), ctx.alpha));
    // The knob is as high as the control up to 56, and a tenth larger while pressed.
    float knob = std::min(r.h, 56.0f) * (pressed_ ? 1.1f : 1.0f);
    Vec2 c{track.x + fill.w, r.y + r.h / 2};
    ctx.painter.circle(c, knob / 2, withAlpha(multiply(th.text, tint), ctx.alpha));
}

}  // namespace hb
