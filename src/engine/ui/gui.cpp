/*
 * Draws boxes, labels, buttons and text fields at the moment they are called and answers from the
 * same frame's input events. A frame runs from begin(), which opens the painter and gathers the
 * keys, through the components' calls, to end(), which closes it. Automatic items ask next() for a
 * rectangle in the innermost open group and then go through the fixed-rectangle versions. Group
 * sizes come from the previous frame's measurements. Groups and buttons are matched across frames
 * by numbers counted in call order, so a changed sequence of calls shifts which state belongs to
 * which item.
 */
#include "engine/ui/gui.h"

#include <algorithm>

#include "engine/ui/interface_system.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/utf8.h"

namespace hb {

namespace {
constexpr float kWheelStep = 40;  // pixels per notch
constexpr float kCaretWidth = 2;
}  // namespace

Gui::Gui(InterfaceSystem& ui) : ui_(ui) {
    GuiStyle box;
    box.background = {0.1f, 0.11f, 0.16f, 0.7f};
    box.align = HAlign::Center;
    GuiStyle label;
    GuiStyle button = box;
    button.background = {0.22f, 0.25f, 0.34f, 0.95f};
    GuiStyle field;
    field.background = {0.05f, 0.06f, 0.09f, 0.85f};
    styles_ = {{"box", box}, {"label", label}, {"button", button}, {"textfield", field}};
}

Gui::~Gui() = default;

Vec2 Gui::screenSize() const {
    return ui_.input().screenSize();
}

// An unknown name gets a default style that the caller can then fill in. The reference stays valid
// as more names are added, because std::map does not move its entries.
GuiStyle& Gui::style(std::string_view name) {
    auto it = styles_.find(name);
    if (it == styles_.end()) it = styles_.emplace(std::string(name), GuiStyle{}).first;
    return it->second;
}

// Resets what belongs to one frame; the focus, the pressed button and the dragged view carry over.
// Both counters restart at zero so that the same sequence of calls gets the same ids as last
// frame.
void Gui::begin(DrawList2D& list) {
    painter_ = std::make_unique<Painter>(list, ui_.font());
    groups_.clear();
    measuring_.clear();
    shown_.clear();
    controlCounter_ = groupCounter_ = 0;
    fieldFocusedThisFrame_ = false;
    color = contentColor = {1, 1, 1, 1};
    keys_.clear();
    for (const InputEvent& ev : ui_.input().events()) {
        // Only presses are kept, and keys without a control character carry 0. Typed text comes in
        // separately as Unknown entries, one per code point, so pressing a letter does not count
        // as typing it.
        if (auto* k = std::get_if<KeyEvent>(&ev); k && k->down) {
            char32_t c = k->key == Key::Enter       ? U'\n'
                         : k->key == Key::Backspace ? U'\b'
                         : k->key == Key::Tab       ? U'\t'
                                                    : 0;
            keys_.push_back({k->key, c, k->mods});
        } else if (auto* t = std::get_if<TextEvent>(&ev)) {
            for (char32_t c : utf8::decode(t->text)) keys_.push_back({Key::Unknown, c, 0});
        }
    }
}

void Gui::end() {
    // Hands this frame's sizes to the next one. A group that was not laid out this time loses its
    // entry, because measuring_ started the frame empty.
    measured_ = measuring_;
    painter_.reset();
    groups_.clear();
    // A release that no button claimed ends any press.
    for (const InputEvent& ev : ui_.input().events())
        if (auto* p = std::get_if<PointerEvent>(&ev); p && p->phase == PointerPhase::Up) activeControl_ = 0;
}

// Uses up the pending name, so it applies to one field only. Without a name the field is called
// after its id, such as "#3", and keeps its focus only while the number of controls before it
// stays the same.
std::string Gui::takeName(int id) {
    std::string n = nextName_.empty() ? "#" + std::to_string(id) : nextName_;
    nextName_.clear();
    return n;
}

void Gui::drawBox(Rect r, const GuiStyle& s, Color tint) {
    Color c = multiply(multiply(s.background, color), tint);
    if (c.a > 0) painter_->roundedRect(r, s.radius, c);
}

void Gui::drawText(Rect r, std::string_view text, const GuiStyle& s) {
    if (text.empty()) return;
    TextStyle t;
    t.size = s.fontSize;
    t.bold = s.bold;
    t.color = multiply(multiply(s.textColor, contentColor), color);
    t.hAlign = s.align;
    t.vAlign = s.verticalAlign;
    t.wrap = s.wrap;
    Rect inner{r.x + s.padding, r.y, r.w - 2 * s.padding, r.h};
    painter_->text(text, inner, t);
    // Fully transparent text is drawn but not reported by shownTexts().
    if (t.color.a > 0) shown_.emplace_back(text);
}

// A given width is returned unchanged and the text wraps inside it if the style allows; width 0
// returns the text's own width plus padding on both sides. Height gets one padding in total. If
// the layout reports no height, the default style gives 28 * 1.2 + 8 = 41.6 pixels.
Vec2 Gui::measure(std::string_view text, const GuiStyle& s, float width) {
    TextStyle t;
    t.size = s.fontSize;
    t.bold = s.bold;
    t.wrap = s.wrap && width > 0;
    TextLayout l = layoutText(ui_.font(), text, t, {width > 0 ? width - 2 * s.padding : 0, 0});
    float h = std::max(l.size.y, l.lineHeight > 0 ? l.lineHeight : s.fontSize * 1.2f);
    return {width > 0 ? width : l.size.x + 2 * s.padding, h + s.padding};
}

// --- Fixed rectangles ---

void Gui::box(Rect r, std::string_view text, const GuiStyle* s) {
    const GuiStyle& st = s ? *s : style("box");
    drawBox(r, st);
    drawText(r, text, st);
}

void Gui::label(Rect r, std::string_view text, const GuiStyle* s) {
    drawText(r, text, s ? *s : style("label"));
}

// A click is a press and a release on the same button. The press is remembered in activeControl_,
// so the release may come frames later, or in the same frame, since events are handled in order.
bool Gui::button(Rect r, std::string_view text, const GuiStyle* s) {
    const GuiStyle& st = s ? *s : style("button");
    int id = nextId();
    bool clicked = false;
    // Directly inside a scroll view, the part of a button scrolled out of sight must not react;
    // otherwise a huge rectangle lets every position through.
    Rect clip =
        groups_.empty() || !groups_.back().scroll ? Rect{-1e9f, -1e9f, 2e9f, 2e9f} : groups_.back().view;
    for (const InputEvent& ev : ui_.input().events()) {
        auto* p = std::get_if<PointerEvent>(&ev);
        if (!p || (!p->touch && p->id != kMouseLeft)) continue;
        bool inside = r.contains(p->position) && clip.contains(p->position);
        if (p->phase == PointerPhase::Down && inside) activeControl_ = id;
        if (p->phase == PointerPhase::Up && activeControl_ == id) {
            // Releasing outside ends the press without a click, which lets the user back out.
            clicked = inside;
            activeControl_ = 0;
        }
    }
    bool pressed = activeControl_ == id;
    drawBox(r, st, pressed ? ui_.theme().pressedTint : Color{1, 1, 1, 1});
    drawText(r, text, st);
    return clicked;
}

bool Gui::textField(Rect r, std::string& text, int maxLength, const GuiStyle* s) {
    const GuiStyle& st = s ? *s : style("textfield");
    int id = nextId();
    std::string name = takeName(id);
    for (const InputEvent& ev : ui_.input().events())
        if (auto* p = std::get_if<PointerEvent>(&ev); p && p->phase == PointerPhase::Down) {
            // A press elsewhere clears the focus only if this field holds it. A field drawn
            // earlier in the frame may just have taken it, and clearing regardless would undo
            // that.
            if (r.contains(p->position))
                focused_ = name;
            else if (focused_ == name)
                focused_.clear();
        }
    bool changed = false;
    bool focused = focused_ == name;
    if (focused) {
        fieldFocusedThisFrame_ = true;
        // Enter and Tab have their own key values, so they never reach the text; a field that
        // should submit on Enter leaves that to its caller through keys().
        for (const GuiKey& k : keys_) {
            if (k.key == Key::Backspace) {
                if (!text.empty()) {
                    text.erase(utf8::previous(text, text.size()));
                    changed = true;
                }
            } else if (k.key == Key::Unknown && k.character >= 0x20) {
                if (maxLength > 0 && utf8::length(text) >= static_cast<size_t>(maxLength)) continue;
                utf8::append(text, k.character);
                changed = true;
            }
        }
    }
    drawBox(r, st);
    TextStyle t;
    t.size = st.fontSize;
    t.rich = false;
    t.wrap = false;
    t.vAlign = st.verticalAlign;
    t.color = multiply(multiply(st.textColor, contentColor), color);
    Rect inner{r.x + st.padding, r.y, r.w - 2 * st.padding, r.h};
    TextLayout l = layoutText(ui_.font(), text, t, {inner.w, inner.h});
    // Text too long for the field slides left so that its end and the caret stay visible. With 184
    // pixels inside and 200 of text the shift is 200 - 184 + 4 = 20, which puts the caret at 181.
    float shift = std::max(0.0f, l.size.x - inner.w + kCaretWidth * 2);
    painter_->pushClip(r);
    painter_->text(l, {inner.x - shift, inner.y, inner.w, inner.h});
    if (focused) {
        float lh = l.lineHeight > 0 ? l.lineHeight : st.fontSize;
        float y = inner.y + (inner.h - lh) / 2;
        painter_->roundedRect({inner.x - shift + l.size.x + 1, y + lh * 0.1f, kCaretWidth, lh * 0.8f}, 0,
                              t.color);
    }
    painter_->popClip();
    if (!text.empty()) shown_.push_back(text);
    return changed;
}

// --- Automatic layout ---

void Gui::beginArea(Rect r) {
    Group g;
    g.id = ++groupCounter_;
    g.rect = r;
    g.area = true;
    groups_.push_back(g);
}

void Gui::endArea() {
    endGroup();
}

// The rectangle is needed before the contents are known, both for the background and for the items
// that follow, so it relies on last frame's measurement. A group seen for the first time measures
// zero, and nested groups can need a further frame per level to reach their size.
void Gui::beginGroup(bool horizontal, const GuiStyle* style, float width) {
    int id = ++groupCounter_;
    const Measured& last = measured_[id];
    Rect r;
    if (groups_.empty()) {
        r = {0, 0, screenSize().x, screenSize().y};
    } else {
        // Along the parent's axis the group takes what it measured last frame.
        Group& parent = groups_.back();
        Vec2 size = parent.horizontal ? Vec2(width > 0 ? width : last.total, parent.rect.h)
                                      : Vec2(width > 0 ? width : parent.rect.w, last.total);
        // A row's height and a column's width are their largest item across the axis, so where
        // parent and child directions call for it, cross replaces the size chosen above.
        if (parent.horizontal && horizontal) size.y = std::max(last.cross, 0.0f);
        if (!parent.horizontal && !horizontal) size.x = width > 0 ? width : parent.rect.w;
        if (!parent.horizontal && horizontal) size.y = last.cross;
        if (parent.horizontal && !horizontal) size.x = width > 0 ? width : last.cross;
        r = next(size);
    }
    if (style) drawBox(r, *style);
    Group g;
    g.id = id;
    g.rect = r;
    g.horizontal = horizontal;
    g.style = style;
    groups_.push_back(g);
}

void Gui::endGroup() {
    if (groups_.empty()) return;
    Group g = groups_.back();
    groups_.pop_back();
    Measured m;
    m.fixed = g.fixed;
    m.cross = g.cross;
    m.flexible = g.flexible;
    // Each item adds spacing after itself, so the last gap is taken off: two 40-pixel items with
    // spacing 4 leave the cursor at 88 and a total of 84. An empty group would go negative, hence
    // the floor at 0.
    m.total = std::max(0.0f, g.cursor - spacing);
    measuring_[g.id] = m;
    if (g.scroll) painter_->popClip();
}

void Gui::beginVertical(const GuiStyle* s, float width) {
    beginGroup(false, s, width);
}
void Gui::endVertical() {
    endGroup();
}
void Gui::beginHorizontal(const GuiStyle* s, float width) {
    beginGroup(true, s, width);
}
void Gui::endHorizontal() {
    endGroup();
}

// Reserves the next rectangle along the group's axis and moves the cursor past it. A zero size
// across the axis takes the group's full extent. With no group open, an area covering the screen
// is opened and stays open for the items that follow.
Rect Gui::next(Vec2 size) {
    if (groups_.empty()) beginArea({0, 0, screenSize().x, screenSize().y});
    Group& g = groups_.back();
    Rect r;
    if (g.horizontal) {
        r = {g.rect.x + g.cursor, g.rect.y, size.x, size.y > 0 ? size.y : g.rect.h};
        g.cursor += size.x + spacing;
        g.fixed += size.x + spacing;
        g.cross = std::max(g.cross, r.h);
    } else {
        r = {g.rect.x, g.rect.y + g.cursor, size.x > 0 ? size.x : g.rect.w, size.y};
        g.cursor += size.y + spacing;
        g.fixed += size.y + spacing;
        g.cross = std::max(g.cross, r.w);
    }
    return r;
}

void Gui::space(float pixels) {
    if (groups_.empty()) return;
    Group& g = groups_.back();
    g.cursor += pixels;
    g.fixed += pixels;
}

void Gui::flexibleSpace() {
    if (groups_.empty()) return;
    Group& g = groups_.back();
    const Measured& last = measured_[g.id];
    // A scroll view shares out its visible height, not its content's.
    float room = g.scroll ? g.view.h : g.horizontal ? g.rect.w : g.rect.h;
    // Shares out what was left over last frame among the flexible spaces.
    float each =
        last.flexible > 0 ? std::max(0.0f, room - last.fixed) / static_cast<float>(last.flexible) : 0;
    // For example, a room of 300 with 88 fixed and two flexible spaces last frame gives each (300
    // - 88) / 2 = 106. In the first frame the count is 0 and the space takes nothing.
    g.cursor += each;
    ++g.flexible;
}

void Gui::label(std::string_view text, const GuiStyle* s, float width) {
    const GuiStyle& st = s ? *s : style("label");
    label(next(measure(text, st, width)), text, &st);
}

void Gui::box(std::string_view text, const GuiStyle* s, float width) {
    const GuiStyle& st = s ? *s : style("box");
    box(next(measure(text, st, width)), text, &st);
}

bool Gui::button(std::string_view text, const GuiStyle* s, float width) {
    const GuiStyle& st = s ? *s : style("button");
    return button(next(measure(text, st, width)), text, &st);
}

bool Gui::textField(std::string& text, float width, int maxLength, const GuiStyle* s) {
    const GuiStyle& st = s ? *s : style("textfield");
    // Measuring a sample instead of the contents keeps the field's height steady while it is
    // edited, even when it is empty.
    Vec2 size = measure("Ag", st, width);
    return textField(next({width > 0 ? width : 200, size.y}), text, maxLength, &st);
}

// The scroll position is not stored here: the caller keeps the returned value and passes it in
// again next frame. Each call needs its endScrollView(), which also removes the clip.
Vec2 Gui::beginScrollView(Vec2 scroll, float height) {
    int id = ++groupCounter_;
    const Measured& last = measured_[id];
    Rect view;
    if (groups_.empty()) {
        view = {0, 0, screenSize().x, height > 0 ? height : screenSize().y};
    } else {
        Group& parent = groups_.back();
        float h = height > 0 ? height : parent.rect.h - parent.cursor;
        view = next({0, std::max(0.0f, h)});
    }
    float content = last.total;
    // Wheel and drag move the view; the position stays within the content.
    for (const InputEvent& ev : ui_.input().events()) {
        if (auto* w = std::get_if<WheelEvent>(&ev); w && view.contains(w->position))
            scroll.y -= w->delta.y * kWheelStep;
        if (auto* p = std::get_if<PointerEvent>(&ev)) {
            if (p->phase == PointerPhase::Down && view.contains(p->position)) {
                dragScroll_ = id;
                dragLast_ = p->position;
            } else if (p->phase == PointerPhase::Move && dragScroll_ == id) {
                // The content follows the pointer: dragging up by 10 pixels raises the scroll
                // position by 10.
                scroll.y -= p->position.y - dragLast_.y;
                dragLast_ = p->position;
            } else if (p->phase == PointerPhase::Up && dragScroll_ == id) {
                dragScroll_ = 0;
            }
        }
    }
    // With 500 pixels of content in a 300-pixel view the range is 0 to 200. Content that fits, or
    // has not been measured yet, holds the position at 0.
    scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, content - view.h));
    scroll.x = 0;
    painter_->pushClip(view);
    Group g;
    g.id = id;
    // Starting the group above the view by the scroll position makes next() hand out rectangles
    // that are already scrolled.
    g.rect = {view.x, view.y - scroll.y, view.w, std::max(view.h, content)};
    g.scroll = true;
    g.view = view;
    groups_.push_back(g);
    return scroll;
}

void Gui::endScrollView() {
    endGroup();
}

}  // namespace hb
