/*
 * Turns pointer events on screen controls into values in InputControls, and draws those controls.
 * A stick or button claims a finger in onPointerDown, writes its axis or held state at once, and
 * clears it in release(), which also runs on disable so that nothing stays pushed. The pad instead
 * gathers drag motion between beginFrameInput and endFrameInput and writes it once per frame.
 * ButtonKey works the other way round: it reads a control and presses the Button on its own
 * object.
 */
#include "engine/ui/touch_controls.h"

#include <algorithm>

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/utf8.h"

namespace hb {

namespace {
// The dark under a control's light look.
constexpr Color kControlShade{0.04f, 0.05f, 0.09f, 1};

// Registers the fields shared by the touch controls on the derived type C, so each component's
// data accepts them beside its own.
template <class C>
void describeTouch(TypeBuilder<C>& t) {
    t.field("control", as<C>(&TouchControl::control))
        .field("interactable", as<C>(&TouchControl::interactable))
        .field("opacity", as<C>(&TouchControl::opacity));
}

// The key that drives a control on a desktop, as a short hint on its button.
std::string keyHint(const InputControls& c, const std::string& control) {
    // The first binding of this control with a printable name wins; a binding to some other key is
    // passed over and the search goes on. Letters are computed by offset, which needs Key::A to
    // Key::Z to be contiguous: Key::D lies 3 after Key::A and gives "D".
    for (const KeyBinding& k : c.bindings()) {
        if (k.control != control) continue;
        if (k.mouseButton == kMouseLeft) return "LMB";
        if (k.mouseButton == kMouseRight) return "RMB";
        if (k.key == Key::Space) return "Space";
        if (k.key == Key::LeftShift) return "Shift";
        if (k.key >= Key::A && k.key <= Key::Z)
            return std::string(1,
                               static_cast<char>('A' + (static_cast<int>(k.key) - static_cast<int>(Key::A))));
    }
    return {};
}
// The hint on a dark pill of its own under `b`, so the key reads over a bright floor or sky too.
void drawKeyHint(DrawContext& ctx, const InputControls* c, const std::string& control, Rect b, float a) {
    if (!ctx.ui.desktop() || !c) return;
    std::string hint = keyHint(*c, control);
    if (hint.empty()) return;
    TextStyle k;
    k.size = ctx.theme.type.caption * ctx.scale * 0.8f;
    k.bold = true;
    k.hAlign = HAlign::Center;
    k.vAlign = VAlign::Top;
    k.color = {1, 1, 1, 1};
    // The text may be wider than a small button, so it is laid out in a box twice the button's
    // width around the same centre. For a button at x 200 and 100 wide, the box runs from 150 to
    // 350, centred on 250 like the button.
    Rect line{b.x, b.y + b.h + 4 * ctx.scale, b.w, k.size * 1.3f};
    TextLayout laid = layoutText(ctx.painter.font(), hint, k, {line.w * 2, line.h});
    float padX = k.size * 0.45f, padY = k.size * 0.12f;
    float w = std::min(laid.size.x, line.w * 2) + padX * 2;
    Rect pill{line.x + (line.w - w) * 0.5f, line.y - padY, w, line.h + padY * 2};
    ctx.painter.roundedRect(pill, pill.h * 0.5f, {0.08f, 0.09f, 0.12f, 0.62f * a});
    ctx.painter.text(hint, {line.x - line.w * 0.5f, line.y, line.w * 2, line.h}, k, a);
}
}  // namespace

InputControls* TouchControl::controls() const {
    return world().services().find<InputControls>();
}

HB_DEFINE_COMPONENT(TouchJoystick, "TouchJoystick") {
    describeTouch(t);
    t.field("radius", &TouchJoystick::radius).field("floating", &TouchJoystick::floating);
}

void TouchJoystick::onPointerDown(const PointerData& p) {
    // The first finger keeps the stick until release; a second one landing meanwhile is ignored
    // and does not move the centre.
    if (!interactable || active_) return;
    auto* rt = object().get<RectTransform>();
    pointer_ = p.id;
    active_ = true;
    centre_ = floating || !rt ? p.position : rt->centre();
    follow(p.position);
}

void TouchJoystick::onDrag(const PointerData& p) {
    if (active_ && p.id == pointer_) follow(p.position);
}

// Divides the finger's offset by the scaled radius and caps the length at 1. With a radius of 120
// at scale 1, an offset of (60, -30) gives (0.5, 0.25) after the y flip, while (240, 0) is capped
// to (1, 0). A radius of zero or less leaves the value as it was, avoiding the division.
void TouchJoystick::follow(Vec2 p) {
    auto* rt = object().get<RectTransform>();
    float r = radius * (rt ? rt->scale() : 1);
    Vec2 d = p - centre_;
    if (r <= 0) return;
    Vec2 v = d / r;
    if (glm::length(v) > 1) v = glm::normalize(v);
    value_ = {v.x, -v.y};  // the window's y grows downwards; pushing up is forwards
    if (auto* c = controls()) c->setAxis(control, this, value_);
}

void TouchJoystick::release() {
    active_ = false;
    pointer_ = -1;
    value_ = Vec2(0);
    if (auto* c = controls()) c->setAxis(control, this, Vec2(0));
}

void TouchJoystick::drawLook(DrawContext& ctx) {
    auto* rt = object().get<RectTransform>();
    float r = radius * ctx.scale;
    Vec2 centre = active_ ? centre_ : (rt ? rt->centre() : Vec2(0));
    float a = ctx.alpha * opacity;
    ctx.painter.circle(centre, r, withAlpha(kControlShade, a * 0.3f));
    ctx.painter.circle(centre, r, withAlpha({1, 1, 1, 0.18f}, a));
    ctx.painter.outline({centre.x - r, centre.y - r, 2 * r, 2 * r}, r, 7 * ctx.scale,
                        withAlpha(kControlShade, a * 0.4f));
    ctx.painter.outline({centre.x - r, centre.y - r, 2 * r, 2 * r}, r, 4 * ctx.scale,
                        withAlpha({1, 1, 1, 0.5f}, a));
    // value_ has y upwards, so y is flipped back here to place the knob in window coordinates.
    Vec2 knob = centre + Vec2(value_.x, -value_.y) * r;
    ctx.painter.circle(knob, r * 0.42f,
                       withAlpha(active_ ? Color{1, 1, 1, 0.95f} : Color{1, 1, 1, 0.75f}, a));
}

HB_DEFINE_COMPONENT(TouchPad, "TouchPad") {
    describeTouch(t);
    t.field("sensitivity", &TouchPad::sensitivity);
}

void TouchPad::beginFrameInput(InputControls&) {
    moved_ = Vec2(0);
}

// Written every frame, even when nothing moved, so the view stops turning as soon as the finger
// rests. Motion of (10, -4) at sensitivity 0.1 becomes (1, 0.4). The base call must stay, because
// it offers the control's name.
void TouchPad::endFrameInput(InputControls& c) {
    TouchControl::endFrameInput(c);
    // Right is +x, up is +y for the look axis.
    c.setAxis(control, this, interactable ? Vec2(moved_.x, -moved_.y) * sensitivity : Vec2(0));
}

void TouchPad::release() {
    moved_ = Vec2(0);
    if (auto* c = controls()) c->setAxis(control, this, Vec2(0));
}

HB_DEFINE_COMPONENT(TouchButton, "TouchButton") {
    describeTouch(t);
    t.field("icon", &TouchButton::icon)
        .field("label", &TouchButton::label)
        .field("color", &TouchButton::color);
}

void TouchButton::onPointerDown(const PointerData& p) {
    if (!interactable || pointer_ >= 0) return;
    pointer_ = p.id;
    if (auto* c = controls()) c->setHeld(control, this, true);
}

void TouchButton::release() {
    pointer_ = -1;
    if (auto* c = controls()) c->setHeld(control, this, false);
}

void TouchButton::drawLook(DrawContext& ctx) {
    Rect r = ctx.rect;
    float a = ctx.alpha * opacity * (interactable ? 1.0f : 0.45f);
    float shrink = held() ? 0.92f : 1.0f;
    // Shrinks about the centre: a button 100 wide becomes 92 while held, moved in by 4 on each
    // side.
    Rect b{r.x + r.w * (1 - shrink) / 2, r.y + r.h * (1 - shrink) / 2, r.w * shrink, r.h * shrink};
    float radius = std::min(b.w, b.h) / 2;
    // A dark disc under the tinted one and a dark rim round the ring keep a light button visible
    // over snow, sky or a white floor.
    ctx.painter.roundedRect(b, radius, withAlpha(kControlShade, a * 0.4f));
    ctx.painter.roundedRect(b, radius,
                            withAlpha(held() ? multiply(color, ctx.theme.pressedTint) : color, a * 0.3f));
    ctx.painter.outline(b, radius, 7 * ctx.scale, withAlpha(kControlShade, a * 0.5f));
    ctx.painter.outline(b, radius, 4 * ctx.scale, withAlpha(color, a));
    TextStyle s;
    // Opacity is left out of the style and passed to the painter as `a`, so fading the button does
    // not invalidate the cached layout.
    s.color = withAlpha(color, 1);
    s.hAlign = HAlign::Center;
    s.vAlign = VAlign::Middle;
    s.wrap = false;
    std::string glyph;
    // A zero code means the name is no known icon; the label, or failing that the icon string
    // itself, is then drawn as text.
    if (char32_t code = Font::iconCode(icon)) utf8::append(glyph, code);
    if (!glyph.empty()) {
        s.size = b.h * 0.5f;
        ctx.painter.text(laid_.get(ctx.painter.font(), glyph, s, {b.w, b.h}, ctx.painter.scale()), b, a);
    } else if (!label.empty() || !icon.empty()) {
        s.size = std::min(b.h * 0.3f, ctx.theme.type.body * ctx.scale);
        s.bold = true;
        ctx.painter.text(
            laid_.get(ctx.painter.font(), label.empty() ? icon : label, s, {b.w, b.h}, ctx.painter.scale()),
            b, a);
    }
    // On a desktop every contextual button shows its key.
    drawKeyHint(ctx, controls(), control, b, a);
}

HB_DEFINE_COMPONENT(ButtonKey, "ButtonKey") {
    describeTouch(t);
}

void ButtonKey::update() {
    InputControls* c = controls();
    auto* button = object().get<Button>();
    // The key obeys the same usable() state as the button, and does nothing while the object is
    // inactive in the hierarchy.
    if (!c || !button || !interactable || !button->usable() || !object().activeInHierarchy()) return;
    if (c->down(control)) button->press();
}

void ButtonKey::drawLook(DrawContext& ctx) {
    drawKeyHint(ctx, controls(), control, ctx.rect, ctx.alpha);
}

}  // namespace hb
