#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

namespace {
constexpr float kStopSpeed = 30;  // canvas units per second; slower drifts stop
}

HB_DEFINE_COMPONENT(ScrollRect, "ScrollRect") {
    t.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .field("clip", &ScrollRect::clip)
        .op("ScrollToStart", &ScrollRect::scrollToStart)
        .op("ScrollToEnd", &ScrollRect::scrollToEnd);
}

void ScrollRect::limits(Vec2& before, Vec2& after) const {
    before = after = Vec2(0);
    auto* view = object().get<RectTransform>();
    auto* c = content.get();
    if (!view || !c) return;
    const Rect& v = view->rect();
    const Rect& r = c->rect();
    float scale = view->scale() > 0 ? view->scale() : 1;
    // Hidden above/left of the view, and below/right of it, in the content's unscaled units.
    before = {std::max(0.0f, v.x - r.x), std::max(0.0f, v.y - r.y)};
    after = {std::max(0.0f, (r.x + r.w) - (v.x + v.w)), std::max(0.0f, (r.y + r.h) - (v.y + v.h))};
    before /= scale;
    after /= scale;
}

void ScrollRect::scrollBy(Vec2 delta) {
    auto* c = content.get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 before, after;
    limits(before, after);
    // Showing what lies further down moves the content up (its anchored y falls).
    delta.x = std::clamp(delta.x, -before.x, after.x);
    delta.y = std::clamp(delta.y, -before.y, after.y);
    c->anchoredPosition -= delta;
    // Keep the computed rectangle in step until the next layout, so several moves in one frame add up.
    float s = c->scale() > 0 ? c->scale() : 1;
    c->moveComputed(-delta * s);
}

void ScrollRect::scrollToStart() {
    velocity_ = Vec2(0);
    scrollBy({-1e9f, -1e9f});
}

void ScrollRect::scrollToEnd() {
    velocity_ = Vec2(0);
    scrollBy({1e9f, 1e9f});
}

void ScrollRect::scrollIntoView(const RectTransform& target) {
    auto* view = object().get<RectTransform>();
    if (!view) return;
    const Rect& v = view->rect();
    const Rect& t = target.rect();
    float s = view->scale() > 0 ? view->scale() : 1;
    Vec2 d{0};
    if (t.y < v.y)
        d.y = (t.y - v.y) / s;
    else if (t.y + t.h > v.y + v.h)
        d.y = (t.y + t.h - v.y - v.h) / s;
    if (t.x < v.x)
        d.x = (t.x - v.x) / s;
    else if (t.x + t.w > v.x + v.w)
        d.x = (t.x + t.w - v.x - v.w) / s;
    scrollBy(d);
}

float ScrollRect::normalizedPosition() const {
    Vec2 before, after;
    limits(before, after);
    if (vertical) return before.y + after.y > 0 ? before.y / (before.y + after.y) : 0;
    return before.x + after.x > 0 ? before.x / (before.x + after.x) : 0;
}

void ScrollRect::onPointerDown(const PointerData&) {
    velocity_ = Vec2(0);
}

void ScrollRect::onDragBegin(const PointerData&) {
    dragging_ = true;
    velocity_ = Vec2(0);
    lastDragTime_ = world().unscaledTime();
}

void ScrollRect::onDrag(const PointerData& p) {
    // Content follows the finger: a finger moving up (negative delta) shows what lies below.
    Vec2 d = -p.delta;
    scrollBy(d);
    pending_ += d;
}

void ScrollRect::onDragEnd(const PointerData&) {
    dragging_ = false;
}

bool ScrollRect::onScroll(Vec2 notches) {
    // A notch up (positive) goes back towards the start.
    Vec2 d = -notches * scrollSensitivity;
    if (!vertical && horizontal && d.x == 0) d.x = d.y, d.y = 0;
    scrollBy(d);
    velocity_ = Vec2(0);
    return true;
}

void ScrollRect::lateUpdate() {
    float dt = world().unscaledDeltaTime();
    if (dragging_) {
        // The speed of the last frames of a swipe carries on after the finger lifts.
        if (dt > 0) velocity_ = glm::mix(velocity_, pending_ / dt, 0.5f);
        pending_ = Vec2(0);
        return;
    }
    pending_ = Vec2(0);
    if (!inertia || dt <= 0) {
        velocity_ = Vec2(0);
        return;
    }
    if (glm::length(velocity_) < kStopSpeed) {
        velocity_ = Vec2(0);
        return;
    }
    Vec2 before, after;
    limits(before, after);
    scrollBy(velocity_ * dt);
    velocity_ *= std::pow(decelerationRate, dt);
    Vec2 b2, a2;
    limits(b2, a2);
    // Stop at an end.
    if ((velocity_.y < 0 && b2.y <= 0) || (velocity_.y > 0 && a2.y <= 0)) velocity_.y = 0;
    if ((velocity_.x < 0 && b2.x <= 0) || (velocity_.x > 0 && a2.x <= 0)) velocity_.x = 0;
}

}  // namespace hb
