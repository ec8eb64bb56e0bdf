/*
 * Lays out and draws a world's canvases, and turns raw input into calls on their components. One
 * recursive walk does layout, drawing and bookkeeping together: it fills the draw list and
 * rebuilds the tables of touchable areas, texts, tap records and touch controls. At the start of a
 * frame, events are matched against the tables left by the previous walk, and each pointer stays
 * with the target it pressed until release, cancel or handover to a list. At the end of a frame
 * the walk runs again, followed by the onGui pass. The tool queries read the same tables, so their
 * answers are as fresh as the last walk.
 */
#include "engine/ui/interface_system.h"

#include "engine/ui/localized_text.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/touch_controls.h"

namespace hb {

namespace {
// A press that moves this far (canvas units) becomes a drag: a scroll list takes it from a button.
constexpr float kDragThreshold = 16;

// The comparisons are strict, so rectangles that merely share an edge do not overlap: x 0 to 10
// and x 10 to 20 fail on 10 < 10.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// Scales position as well as size, which turns a rectangle in canvas units into window pixels.
Rect scaled(const Rect& r, float s) {
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

// Callers also pass null, for a press on nothing or a target that has died, and test the result
// before using it.
PointerTarget* asTarget(Component* c) {
    return componentCast<PointerTarget>(c);
}
}  // namespace

// Goes through the component's own world, so several worlds can each have their interface. The
// caller must be ready for null when that world holds no such service.
InterfaceSystem* interfaceOf(const Component& c) {
    return c.world().services().find<InterfaceSystem>();
}

void registerUiComponents(ComponentRegistry& r) {
    r.add<RectTransform>();
    r.add<Canvas>();
    r.add<CanvasGroup>();
    r.add<LayoutElement>();
    r.add<UiImage>();
    r.add<Text>();
    r.add<LocalizedText>();
    r.add<Button>();
    r.add<Toggle>();
    r.add<ToggleGroup>();
    r.add<Slider>();
    r.add<Dropdown>();
    r.add<InputField>();
    r.add<ScrollRect>();
    r.add<VerticalLayoutGroup>();
    r.add<HorizontalLayoutGroup>();
    r.add<GridLayoutGroup>();
    r.add<ContentSizeFitter>();
    r.add<TouchJoystick>();
    r.add<TouchPad>();
    r.add<TouchButton>();
    r.add<ButtonKey>();
}

// Existing Input and InputControls services are shared, and new ones are made only when the world
// has none. A font that fails to load is logged and construction goes on. Both service pointers
// are set before the Gui is built and before the world can call this system.
InterfaceSystem::InterfaceSystem(World& world, const FontPaths& fonts) : world_(world), font_(fonts) {
    input_ = world.services().find<Input>();
    if (!input_) input_ = &world.services().emplace<Input>();
    controls_ = world.services().find<InputControls>();
    if (!controls_) controls_ = &world.services().emplace<InputControls>();
    if (!font_.ok()) world.log().error("interface: {}", font_.error());
    gui_ = std::make_unique<Gui>(*this);
    world.addSystem(*this);
}

// The world is held by reference and used here, so it must still be alive when the system is
// destroyed.
InterfaceSystem::~InterfaceSystem() {
    world_.removeSystem(*this);
}

// An unknown name gives null. The shared pointer keeps the image alive for as long as the caller
// holds it.
std::shared_ptr<const Image> InterfaceSystem::sprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

// The focus is kept as a component handle, so a destroyed control reads as no focus. KeyTarget is
// a separate base class, hence the dynamic_cast across from Component.
KeyTarget* InterfaceSystem::focus() const {
    return focus_ ? dynamic_cast<KeyTarget*>(focus_.get()) : nullptr;
}

// The new focus is stored before either callback, so a control that asks focus() while losing it
// already sees its successor. The old control hears of the loss before the new one hears of the
// gain; setting the same target again calls nothing.
void InterfaceSystem::setFocus(KeyTarget* target) {
    KeyTarget* old = focus();
    if (old == target) return;
    focus_ = target ? dynamic_cast<Component*>(target) : nullptr;
    if (old) old->onFocus(false);
    if (target) target->onFocus(true);
}

bool InterfaceSystem::textInputWanted() const {
    KeyTarget* f = focus();
    return (f && f->wantsTextInput()) || gui_->wantsText();
}

// Rebuilds every table from nothing. Without draw, the list being filled is scratch_, so drawList_
// keeps its last picture while the layout and the touch areas are renewed.
void InterfaceSystem::walkAll(bool draw) {
    hits_.clear();
    texts_.clear();
    taps_.clear();
    touchControls_.clear();
    DrawList2D& list = draw ? drawList_ : scratch_;
    list.clear();
    Vec2 screen = input_->screenSize();
    list.targetSize = screen;
    Painter painter(list, font_);

    // Only canvases with no Canvas above them start a walk, since nested ones are reached through
    // their root and would otherwise be walked twice. A disabled Canvas above still counts as a
    // parent.
    std::vector<Canvas*> roots;
    for (Canvas* c : world_.findComponents<Canvas>()) {
        if (!c->enabled()) continue;
        bool nested = false;
        for (Object* o = c->object().parent(); o && !nested; o = o->parent())
            nested = o->get<Canvas>() != nullptr;
        if (!nested) roots.push_back(c);
    }
    // Higher sortingOrder is walked later, so it draws on top and is found first by targetAt. The
    // stable sort keeps canvases of equal order in the sequence they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : roots) {
        float s = c->scaleFor(screen);
        c->setScale(s);
        painter.setTransform(s);
        // Layout runs in canvas units: a 1080 by 1920 window at scale 1.5 is laid out as 720 by
        // 1280.
        Vec2 size = screen / s;
        WalkState st;
        st.clip = {0, 0, size.x, size.y};
        walk(c->object(), {0, 0, size.x, size.y}, 1, st, painter, draw, s);
    }
}

// The state is passed by value, so what an object changes in it reaches its own children but not
// its siblings. Rectangles here are in canvas units; canvasScale turns them into pixels for the
// touch tables.
void InterfaceSystem::walk(Object& o, const Rect& parent, float parentScale, WalkState st, Painter& painter,
                           bool draw, float canvasScale) {
    // Returning here drops the whole subtree, so nothing below an inactive object is drawn,
    // touched or recorded.
    if (!o.activeSelf()) return;
    // An object without a RectTransform hands its parent's rectangle and scale on to its children.
    Rect rect = parent;
    float scale = parentScale;
    auto* rt = o.get<RectTransform>();
    if (rt) {
        // The rectangle is computed once so that the fitter works from current values, then again
        // below so that rect and scale include what the fitter did.
        if (auto* fitter = o.get<ContentSizeFitter>(); fitter && fitter->enabled()) {
            rt->compute(parent, parentScale);
            fitter->fit(*rt, font_);
        }
        if (o.get<Canvas>() && !o.parent()) rt->stretch();
        rt->compute(parent, parentScale);
        rect = rt->rect();
        scale = rt->scale();
    }
    // Groups combine downwards: alpha 0.5 inside alpha 0.5 gives 0.25, and a child group cannot
    // switch back on what a group above it switched off.
    if (auto* g = o.get<CanvasGroup>(); g && g->enabled()) {
        st.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        st.interactable = st.interactable && g->interactable;
        st.blocks = st.blocks && g->blocksRaycasts;
    }
    if (rt)
        if (auto* layout = o.get<LayoutGroup>(); layout && layout->enabled()) layout->arrange(*rt, font_);

    // Visibility governs drawing and the records, not touches: a fully transparent element that
    // blocks still gets a hit entry through addHit.
    bool visible = st.alpha > 0.001f && rect.w > 0 && rect.h > 0 && overlaps(rect, st.clip);
    DrawContext ctx{painter, *this, theme_, rect, st.alpha, scale, st.interactable, draw};
    // Cut to the clip first, so the part of a row scrolled out of its list takes no touch.
    Rect hitRect = scaled(rect.intersect(st.clip), canvasScale);
    bool hitAdded = false;
    const bool records = toolRecords_;
    // Adds at most one entry per object, however many of its components ask. Elements that are not
    // interactable are entered too, because they must still stop a touch from reaching what lies
    // beneath.
    auto addHit = [&] {
        if (hitAdded || !st.blocks || hitRect.w <= 0 || hitRect.h <= 0) return;
        hits_.push_back({hitRect, &o, st.interactable, canvasScale});
        hitAdded = true;
    };

    for (const auto& up : o.components()) {
        Component* c = up.get();
        if (!c->alive() || !c->enabled()) continue;
        // Passed on before the control is drawn or asked whether it is usable, so both follow this
        // walk's group state.
        if (auto* sel = componentCast<Selectable>(c)) {
            sel->setGroupInteractable(st.interactable);
        }
        if (auto* sel = records ? componentCast<Selectable>(c) : nullptr) {
            TapTarget tap;
            tap.object = &o;
            tap.name = o.name();
            tap.operation = sel->boundOperation();
            // Later sources replace earlier ones: a child Text first, then a field's content or
            // placeholder, then a dropdown's chosen option. A password field gives its masked
            // text.
            if (auto* t = o.getInChildren<Text>()) tap.text = stripMarkup(t->text);
            if (auto* f = componentCast<InputField>(c))
                tap.text = f->text.empty() ? f->placeholder : f->shownText();
            if (auto* d = componentCast<Dropdown>(c);
                d && d->value >= 0 && d->value < static_cast<int>(d->options.size()))
                tap.text = d->options[d->value];
            Rect vis = rect.intersect(st.clip);
            // The centre of the part left by clipping, not of the whole element: a row from y 0 to
            // 100 clipped to 60 to 100 gives 80, which is pixel 120 at scale 1.5.
            tap.centre = Vec2(vis.x + vis.w / 2, vis.y + vis.h / 2) * canvasScale;
            tap.visible = visible;
            tap.enabled = sel->usable();
            taps_.push_back(std::move(tap));
        }
        if (auto* g = componentCast<Graphic>(c)) {
            if (draw && visible) g->draw(ctx);
            if (g->raycastTarget) addHit();
            if (auto* t = records ? componentCast<Text>(c) : nullptr; t && visible && !t->text.empty())
                texts_.push_back({stripMarkup(t->text), &o});
        }
        if (auto* s = componentCast<Slider>(c)) {
            if (draw && visible) s->drawLook(ctx);
        } else if (auto* d = componentCast<Dropdown>(c)) {
            if (draw && visible) d->drawLook(ctx);
            // The value may lie outside the options, as with an empty list, and then no text is
            // noted.
            if (records && visible && d->value >= 0 && d->value < static_cast<int>(d->options.size()))
                texts_.push_back({d->options[d->value], &o});
        } else if (auto* f = componentCast<InputField>(c)) {
            if (draw && visible) f->drawField(ctx);
            if (records && visible) {
                std::string shown = f->text.empty() ? f->placeholder : f->shownText();
                if (!shown.empty()) texts_.push_back({shown, &o});
            }
        } else if (auto* tc = componentCast<TouchControl>(c)) {
            if (visible) {
                // The list holds just the controls visible in this walk, and earlyFrame gives
                // frame input to no others.
                touchControls_.emplace_back(tc);
                if (draw) tc->drawLook(ctx);
            }
            // A game button can be tapped like any other control, by its object's name.
            if (auto* button = records ? componentCast<TouchButton>(tc) : nullptr) {
                TapTarget tap;
                tap.object = &o;
                tap.name = o.name();
                tap.text = button->label;
                Rect vis = rect.intersect(st.clip);
                tap.centre = Vec2(vis.x + vis.w / 2, vis.y + vis.h / 2) * canvasScale;
                tap.visible = visible;
                tap.enabled = button->interactable && st.interactable;
                taps_.push_back(std::move(tap));
            }
        }
        // A drag surface of the game's own (a model turned by dragging, a control being placed) is
        // found by its object's name too.
        if (auto* target = asTarget(c)) {
            // Selectables already have their record from above, and touch controls and scroll
            // lists are kept out of this one.
            if (records && target->handlesDrag() && !componentCast<Selectable>(c) &&
                !componentCast<TouchControl>(c) && !componentCast<ScrollRect>(c)) {
                TapTarget tap;
                tap.object = &o;
                tap.name = o.name();
                Rect vis = rect.intersect(st.clip);
                tap.centre = Vec2(vis.x + vis.w / 2, vis.y + vis.h / 2) * canvasScale;
                tap.visible = visible;
                tap.enabled = st.interactable;
                taps_.push_back(std::move(tap));
            }
            // A pointer target can be touched even if its object has no graphic marked as a
            // raycast target.
            addHit();
        }
    }

    // Clipping starts after the object's own components are done, so it applies to the children
    // alone. st.clip limits touches and visibility while the painter's clip limits pixels; the
    // push must be matched by the pop below.
    auto* scroll = o.get<ScrollRect>();
    bool clips = scroll && scroll->enabled() && scroll->clip;
    if (clips) {
        st.clip = st.clip.intersect(rect);
        painter.pushClip(rect);
    }
    // Children may be added or removed by the callbacks above; walk a copy.
    std::vector<Object*> children = o.children();
    // Children come after their parent's components, so they draw over it and their hit entries
    // are found before its own.
    for (Object* child : children) walk(*child, rect, scale, st, painter, draw, canvasScale);
    if (clips) painter.popClip();
}

// Searches from the last entry, the topmost, and settles on the first usable one under the point.
// A hidden object is passed over, but a destroyed or non-interactable one ends the search with
// null. The scale is written only when an interactable element is found, so the caller must set a
// default.
Component* InterfaceSystem::targetAt(Vec2 window, float* scale) const {
    for (size_t i = hits_.size(); i-- > 0;) {
        const HitEntry& h = hits_[i];
        if (!h.screen.contains(window)) continue;
        Object* o = h.object.get();
        if (o && !o->activeInHierarchy()) continue;  // hidden since it was drawn
        if (!o || !h.interactable)
            return nullptr;  // the topmost element takes the touch, even when switched off
        if (scale) *scale = h.scale;
        // Climbs from the element hit to the nearest component that takes pointers, so a touch on
        // a button's label reaches the button on the parent object. If none is found, elements
        // underneath are not tried.
        for (Object* a = o; a; a = a->parent())
            for (const auto& c : a->components())
                if (c->alive() && c->enabled() && asTarget(c.get())) return c.get();
        return nullptr;
    }
    return nullptr;
}

// Gives the topmost entry as recorded, without checking whether it is interactable or still
// active. The result is null if that object has since been destroyed.
Object* InterfaceSystem::hitTest(Vec2 window) const {
    for (size_t i = hits_.size(); i-- > 0;)
        if (hits_[i].screen.contains(window)) return hits_[i].object.get();
    return nullptr;
}

// Converts window pixels to canvas units with the scale saved at the press. The delta counts from
// s.last: at scale 2, a move from x 100 to 110 gives 5. Callers therefore update s.last after
// building the data.
PointerData InterfaceSystem::data(const PointerState& s, int id, Vec2 window) const {
    PointerData p;
    p.id = id;
    p.position = window / s.scale;
    p.pressPosition = s.press / s.scale;
    p.delta = (window - s.last) / s.scale;
    p.touch = s.touch;
    return p;
}

void InterfaceSystem::pointerEvent(const PointerEvent& e) {
    if (!e.touch && input_->mouseCaptured()) return;  // a captured mouse fires and looks instead
    switch (e.phase) {
        case PointerPhase::Down: {
            float scale = 1;
            Component* c = targetAt(e.position, &scale);
            PointerState s;
            s.target = c;
            s.press = s.last = e.position;
            s.scale = scale;
            s.touch = e.touch;
            // Stored even when nothing was hit, and before the callback runs. Later moves and the
            // release of such a press find an empty target and do nothing.
            pointers_[e.id] = s;
            // Pressing anything but the focused control ends its focus, before the new control
            // hears of the press.
            if (focus_ && focus_.get() != c) setFocus(nullptr);
            if (PointerTarget* t = asTarget(c)) t->onPointerDown(data(s, e.id, e.position));
            break;
        }
        case PointerPhase::Move: {
            auto it = pointers_.find(e.id);
            if (it == pointers_.end()) return;
            PointerState& s = it->second;
            PointerTarget* t = asTarget(s.target.get());
            if (!t) return;
            if (!s.dragging) {
                // Measured in canvas units so the feel is the same on any screen: 20 pixels at
                // scale 2 is 10 units, still short of the threshold of 16.
                float moved = glm::length(e.position - s.press) / s.scale;
                // A target that handles drags itself skips the threshold and starts dragging at
                // its first move.
                if (!t->handlesDrag()) {
                    if (moved < kDragThreshold) {
                        // Keeping last current stops the drag from starting with a jump: at scale
                        // 1, moves to 10 and then 18 begin it with a delta of 8, not 18.
                        s.last = e.position;
                        return;
                    }
                    // A list around the control takes the drag; the control's press is cancelled.
                    Component* list = nullptr;
                    for (Object* o = &s.target->object(); o && !list; o = o->parent())
                        if (auto* sr = o->get<ScrollRect>(); sr && sr->enabled()) list = sr;
                    t->onPointerCancel();
                    // Without an enabled list around the control the target becomes empty, so the
                    // rest of this press is ignored, including its release.
                    s.target = list;
                    t = asTarget(list);
                    if (!t) return;
                }
                s.dragging = true;
                // The move that begins a drag is also sent to onDrag below, with the same delta.
                t->onDragBegin(data(s, e.id, e.position));
            }
            t->onDrag(data(s, e.id, e.position));
            s.last = e.position;
            break;
        }
        case PointerPhase::Up:
        case PointerPhase::Cancel: {
            auto it = pointers_.find(e.id);
            if (it == pointers_.end()) return;
            // Copied and erased before any callback, so the callbacks find the pointer already
            // released and s stays valid whatever they do to the map.
            PointerState s = it->second;
            pointers_.erase(it);
            PointerTarget* t = asTarget(s.target.get());
            if (!t) return;
            PointerData p = data(s, e.id, e.position);
            if (e.phase == PointerPhase::Cancel) {
                t->onPointerCancel();
            } else if (s.dragging) {
                t->onDragEnd(p);
            } else {
                // Decided before onPointerUp, which may change the interface. The handle then
                // tells whether the control survived that call; a tap needs both the release
                // inside and a living control.
                bool inside = targetAt(e.position, nullptr) == s.target.get();
                Handle<Component> keep = s.target;
                t->onPointerUp(p, inside);
                if (inside && keep) t->onTap(p);
            }
            break;
        }
    }
}

void InterfaceSystem::routeEvents() {
    // Events are handled in order and the focus is looked up for each one, so a tap that moves the
    // focus also redirects the keys that follow it in the same frame.
    for (const InputEvent& ev : input_->events()) {
        if (auto* p = std::get_if<PointerEvent>(&ev)) {
            pointerEvent(*p);
        } else if (auto* w = std::get_if<WheelEvent>(&ev)) {
            // The wheel goes to the innermost element under the pointer that uses it.
            Object* o = hitTest(w->position);
            // Climbs until some component reports that it used the wheel. The start is hitTest,
            // not targetAt, so an element that is switched off does not keep the wheel from a list
            // around it.
            for (; o; o = o->parent()) {
                bool used = false;
                for (const auto& c : o->components())
                    if (c->alive() && c->enabled())
                        if (auto* t = asTarget(c.get()); t && t->onScroll(w->delta)) {
                            used = true;
                            break;
                        }
                if (used) break;
            }
        } else if (auto* k = std::get_if<KeyEvent>(&ev)) {
            if (KeyTarget* f = focus()) f->onKey(*k);
        } else if (auto* t = std::get_if<TextEvent>(&ev)) {
            if (KeyTarget* f = focus()) f->onText(t->text);
        }
    }
    // Pointers whose control went away end quietly.
    std::erase_if(pointers_, [](auto& kv) { return !kv.second.target; });
}

void InterfaceSystem::earlyFrame(float) {
    controls_->beginFrame();
    // Touches go to what the player saw: the layout drawn at the end of the last frame. The interface
    // is laid out here only when nothing was drawn last frame (the first frame, or after a pause in
    // the frames).
    if (walkedFrame_ == 0 || walkedFrame_ + 1 != world_.frameCount()) walkAll(false);
    // Controls hidden since then take no more input.
    std::erase_if(touchControls_, [](const Handle<Component>& h) { return !h || !h->isActiveAndEnabled(); });
    // The begin and end calls enclose the routing, so pointer callbacks arrive between them.
    // Handles are resolved again in the second loop because an event may have destroyed a control.
    // The desktop devices are read last.
    for (auto& h : touchControls_)
        if (auto* tc = componentCast<TouchControl>(h.get())) tc->beginFrameInput(*controls_);
    routeEvents();
    for (auto& h : touchControls_)
        if (auto* tc = componentCast<TouchControl>(h.get())) tc->endFrameInput(*controls_);
    controls_->readDesktop(*input_, world_.unscaledDeltaTime());
}

// The onGui pass comes after the walk because walkAll clears the draw list. Only this path sets
// walkedFrame_, which lets the next earlyFrame skip its own layout.
void InterfaceSystem::lateFrame(float) {
    walkAll(true);
    walkedFrame_ = world_.frameCount();
    runGui();
}

// Does not run the onGui pass, so the draw list holds the canvases alone until the next lateFrame.
void InterfaceSystem::refresh() {
    walkAll(true);
}

void InterfaceSystem::runGui() {
    gui_->begin(drawList_);
    world_.forEachActiveGui([&](Component& c) {
        // Caught per component, so one that throws is reported while the others still run and
        // end() is still reached.
        try {
            c.onGui(*gui_);
        } catch (const std::exception& e) {
            world_.reportError("onGui", e);
        }
    });
    gui_->end();
}

std::vector<std::string> InterfaceSystem::visibleTexts() const {
    std::vector<std::string> out;
    // Skips texts whose object was destroyed after the walk noted them.
    for (const auto& t : texts_)
        if (t.object) out.push_back(t.text);
    for (const auto& t : gui_->shownTexts()) out.push_back(stripMarkup(t));
    return out;
}

std::vector<TapTarget> InterfaceSystem::tapTargets() const {
    std::vector<TapTarget> out;
    for (TapTarget t : taps_) {
        Object* o = t.object.get();
        if (!o) continue;
        Component* hit = targetAt(t.centre, nullptr);
        // A hit on the control's own object or on a descendant does not count as covered. A
        // control that is switched off does come out as covered, because targetAt returns null for
        // it.
        t.covered = !hit || (&hit->object() != o && !hit->object().isChildOf(*o));
        out.push_back(std::move(t));
    }
    return out;
}

// Operation and name must match exactly, while shown text may match in part, so "Buy" finds "Buy
// now". It searches the walk's records, so it finds nothing when tool records are off.
bool InterfaceSystem::locate(std::string_view target, TapTarget& out, std::string& why) {
    auto find = [&](auto pred) -> const TapTarget* {
        // Prefer a shown control among several of the same name (pooled rows, closed pages).
        const TapTarget* any = nullptr;
        for (const TapTarget& t : taps_) {
            if (!t.object || !pred(t)) continue;
            if (t.visible && t.object->activeInHierarchy()) return &t;
            // The first hidden match is kept as a fallback, so the caller is told that the control
            // is hidden and not that it does not exist.
            if (!any) any = &t;
        }
        return any;
    };
    const TapTarget* t =
        find([&](const TapTarget& x) { return !x.operation.empty() && x.operation == target; });
    if (!t) t = find([&](const TapTarget& x) { return x.name == target; });
    if (!t)
        t = find(
            [&](const TapTarget& x) { return !x.text.empty() && x.text.find(target) != std::string::npos; });
    if (!t) {
        why = "no control is bound to, named or shows '" + std::string(target) + "'";
        return false;
    }
    // Kept as a handle because refresh() rebuilds taps_, after which t no longer points at a valid
    // record.
    Handle<Object> object = t->object;
    // Scroll it into view, then look again.
    if (auto* rt = object->get<RectTransform>())
        for (Object* o = object->parent(); o; o = o->parent())
            if (auto* sr = o->get<ScrollRect>()) {
                // Only the nearest list above the control is scrolled. The refresh then renews the
                // positions that the checks below rely on.
                sr->scrollIntoView(*rt);
                refresh();
                break;
            }
    for (const TapTarget& x : tapTargets()) {
        if (x.object != object.get()) continue;
        out = x;
        // Disabled is tested before covered, since a disabled control also counts as covered and
        // would get the wrong reason. An empty why means success, so it must be empty when passed
        // in.
        if (!x.visible || !object->activeInHierarchy())
            why = "'" + std::string(target) + "' is hidden";
        else if (!x.enabled)
            why = "'" + std::string(target) + "' is disabled";
        else if (x.covered) {
            Object* top = hitTest(x.centre);
            why = "'" + std::string(target) + "' is covered by '" + (top ? top->name() : std::string("?")) +
                  "'";
        }
        return why.empty();
    }
    // Reached when the records no longer hold the object, for example because the new walk skipped
    // it as inactive.
    why = "'" + std::string(target) + "' is hidden";
    return false;
}

}  // namespace hb
