/*
 * Holds an editable line or block of text, with its caret, filtering, focus and drawing. Typing by
 * Enter, pasting and setText() all pass through insert(), which asks allowed() about each
 * character and reports a change once per call. The caret is a byte offset into the UTF-8 text and
 * has to stay on a character boundary, so edits and moves step with the utf8 helpers. Gaining
 * focus places the caret at the end, and losing it raises the end-of-edit events.
 */
#include "engine/ui/input_field.h"

#include <cctype>
#include <cmath>

#include "engine/device/localization.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/utf8.h"

namespace hb {

namespace {
constexpr char32_t kMaskChar = 0x2022;  // a bullet per hidden character
constexpr double kBlinkPeriod = 1.0;    // seconds
}  // namespace

HB_DEFINE_COMPONENT(InputField, "InputField") {
    describeSelectable(t);
    t.field("text", &InputField::text)
        .field("placeholder", &InputField::placeholder)
        .field("contentType", &InputField::contentType)
        .field("characterLimit", &InputField::characterLimit)
        .field("multiLine", &InputField::multiLine)
        .field("fontSize", &InputField::fontSize)
        .field("textColor", &InputField::textColor)
        .field("placeholderColor", &InputField::placeholderColor)
        .field("background", &InputField::background)
        .field("cornerRadius", &InputField::cornerRadius)
        .field("align", &InputField::align)
        .field("onSubmit", &InputField::onSubmit)
        .field("onEndEdit", &InputField::onEndEdit)
        .field("onValueChanged", &InputField::onValueChanged)
        .op("SetText", &InputField::setText)
        .op("Activate", &InputField::activate);
}

// Decides whether a character may enter at byte offset `at`. Control characters are refused for
// every content type, apart from a line break in a multi-line field.
bool InputField::allowed(char32_t c, size_t at) const {
    if (c == '\n') return multiLine;
    if (c < 0x20 || c == 0x7F) return false;
    auto ascii = [&](char32_t x) { return x < 0x80; };
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::Pin:
        case ContentType::IntegerNumber:
            return (c >= '0' && c <= '9') ||
                   (contentType == ContentType::IntegerNumber && c == '-' && at == 0);
        case ContentType::DecimalNumber:
            // One decimal mark in total: with "3.5" in the field, both a second point and a comma
            // are refused.
            return (c >= '0' && c <= '9') || (c == '-' && at == 0) ||
                   ((c == '.' || c == ',') && text.find_first_of(".,") == std::string::npos);
        case ContentType::Alphanumeric:
            // The character class functions are defined only for small values, so code points
            // beyond ASCII are decided before std::isalnum is reached.
            return !ascii(c) ? c >= 0xC0 : std::isalnum(static_cast<int>(c)) != 0;
        case ContentType::Name:
            return c == ' ' || c == '-' || c == '\'' || !ascii(c) || std::isalpha(static_cast<int>(c));
        case ContentType::Email:
            return ascii(c) && c != ' ' &&
                   (std::isalnum(static_cast<int>(c)) ||
                    std::string_view("@._-+!#$%&'*/=?^`{|}~").find(static_cast<char>(c)) !=
                        std::string_view::npos);
    }
    return true;
}

// Code listeners run first and may destroy this component, so the handle is checked before
// onValueChanged is touched.
void InputField::notifyChanged() {
    Handle<InputField> self(this);
    changed.raise(text);
    if (self && !onValueChanged.empty()) onValueChanged.invoke(object(), text);
}

// A copy, not a reference: the field's own text may come in, and it is cleared first.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void InputField::setText(std::string value) {
    // Filtered through the same rules as typing, so stored or pasted values never break the limit.
    text.clear();
    // The old offset could lie past the end of the emptied text, where inserting would throw.
    caret_ = 0;
    insert(value);
    caret_ = text.size();
}

// Refused characters are skipped, while a full field stops the loop. With a limit of 4, an integer
// field holding "12" and the caret at its end turns "3a456" into "1234". The limit counts
// characters, not bytes, and dropping '\r' makes a Windows line ending a single break.
void InputField::insert(std::string_view typed) {
    bool any = false;
    for (size_t i = 0; i < typed.size();) {
        char32_t c = utf8::next(typed, i);
        if (c == '\r') continue;
        if (characterLimit > 0 && utf8::length(text) >= static_cast<size_t>(characterLimit)) break;
        if (!allowed(c, caret_)) continue;
        std::string bytes;
        utf8::append(bytes, c);
        text.insert(caret_, bytes);
        caret_ += bytes.size();
        any = true;
    }
    if (any) notifyChanged();
}

// Removes the whole character before the caret, which may be several bytes: two for "é".
void InputField::backspace() {
    if (caret_ == 0) return;
    size_t from = utf8::previous(text, caret_);
    text.erase(from, caret_ - from);
    caret_ = from;
    notifyChanged();
}

void InputField::deleteForward() {
    if (caret_ >= text.size()) return;
    size_t to = caret_;
    // Moves `to` past one character; the caret itself stays, and the following text closes up to
    // it.
    utf8::next(text, to);
    text.erase(caret_, to - caret_);
    notifyChanged();
}

// Counts towards zero and stops at either end of the text, so a step too large is cut short.
void InputField::moveCaret(int characters) {
    for (; characters < 0 && caret_ > 0; ++characters) caret_ = utf8::previous(text, caret_);
    for (; characters > 0 && caret_ < text.size(); --characters) utf8::next(text, caret_);
}

void InputField::paste() {
    auto* ui = interfaceOf(*this);
    if (!ui) return;
    std::string clip = ui->clipboard().text();
    // A single-line field refuses line breaks, which would run words together, so "a\nb" is pasted
    // as "a b" where the content type accepts spaces.
    if (!multiLine)
        for (char& ch : clip)
            if (ch == '\n') ch = ' ';
    insert(clip);
}

void InputField::submit() {
    Handle<InputField> self(this);
    submitted.raise(text);
    if (self && !onSubmit.empty()) onSubmit.invoke(object(), text);
}

// One bullet per character, not per byte, keeps the masked text as long in characters as the real
// one; drawField() relies on this to place the caret.
std::string InputField::shownText() const {
    if (contentType != ContentType::Password && contentType != ContentType::Pin) return text;
    std::string out;
    for (size_t i = 0; i < utf8::length(text); ++i) utf8::append(out, kMaskChar);
    return out;
}

void InputField::activate() {
    if (!usable()) return;
    if (auto* ui = interfaceOf(*this)) ui->setFocus(this);
}

// Gives up the focus only if this field has it, so disabling one field does not take the keyboard
// from another.
void InputField::deactivate() {
    if (auto* ui = interfaceOf(*this); ui && ui->focus() == this) ui->setFocus(nullptr);
}

void InputField::onTap(const PointerData&) {
    activate();
}

// A repeated notice is ignored, so each loss of focus raises endEdit once. It is raised however
// the focus was lost, including after Escape, and does not mean that the text was submitted.
void InputField::onFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (focused) {
        caret_ = text.size();
        focusTime_ = world().unscaledTime();
        return;
    }
    Handle<InputField> self(this);
    endEdit.raise(text);
    if (self && !onEndEdit.empty()) onEndEdit.invoke(object(), text);
}

void InputField::onDisable() {
    Selectable::onDisable();
    deactivate();
}

void InputField::onKey(const KeyEvent& e) {
    if (!e.down) return;
    bool ctrl = (e.mods & ModCtrl) != 0;
    switch (e.key) {
        case Key::Backspace:
            backspace();
            break;
        case Key::Delete:
            deleteForward();
            break;
        case Key::Left:
            moveCaret(-1);
            break;
        case Key::Right:
            moveCaret(1);
            break;
        case Key::Home:
            caretToStart();
            break;
        case Key::End:
            caretToEnd();
            break;
        case Key::V:
            if (ctrl) paste();
            break;
        case Key::C:
            if (ctrl && contentType != ContentType::Password)
                if (auto* ui = interfaceOf(*this)) ui->clipboard().setText(text);
            break;
        case Key::Enter:
            // Enter breaks the line in a multi-line field, where Ctrl+Enter submits instead; in a
            // single-line field both submit.
            if (multiLine && !ctrl) {
                insert("\n");
            } else {
                submit();
                deactivate();
            }
            break;
        case Key::Escape:
            deactivate();
            break;
        default:
            break;
    }
    focusTime_ = world().unscaledTime();  // the caret shows solid while typing
}

void InputField::drawField(DrawContext& ctx) {
    Rect r = ctx.rect;
    Color tint = !usable() ? disabledTint : pressed_ ? pressedTint : normalTint;
    ctx.painter.roundedRect(r, cornerRadius, withAlpha(multiply(background, tint), ctx.alpha));
    if (focused_) ctx.painter.outline(r, cornerRadius, 4, withAlpha(ctx.theme.primary, ctx.alpha));
    Rect inner{r.x + paddingX * ctx.scale, r.y, r.w - 2 * paddingX * ctx.scale, r.h};
    TextStyle s;
    s.size = fontSize * ctx.scale;
    s.hAlign = align;
    s.vAlign = multiLine ? VAlign::Top : VAlign::Middle;
    s.wrap = multiLine;
    // Markup typed by the user is shown as plain characters, so caret positions in the layout
    // match those in the text.
    s.rich = false;
    std::string shown = shownText();
    ctx.painter.pushClip(inner);
    // A focused empty field skips the placeholder and takes the other branch, because the caret is
    // drawn there.
    if (shown.empty() && !focused_) {
        s.color = placeholderColor;
        // The placeholder is a key of the interface's texts, shown in the player's language.
        auto* texts = world().services().find<Localization>();
        ctx.painter.text(texts ? texts->text(placeholder) : placeholder, inner, s, ctx.alpha);
    } else {
        s.color = textColor;
        TextLayout layout = layoutText(ctx.painter.font(), shown, s, {inner.w, inner.h}, ctx.painter.scale());
        // A long single line scrolls so that the caret stays in view.
        size_t caretChar = utf8::length(std::string_view(text).substr(0, caret_));
        float caretX = caretChar < layout.caretX.size() ? layout.caretX[caretChar] : layout.size.x;
        // With the caret at 260 in a 200-pixel field the text shifts left by 64, leaving 4 pixels
        // at the right edge for the caret.
        float shift = multiLine ? 0 : std::max(0.0f, caretX - inner.w + 4);
        Rect box{inner.x - shift, inner.y, inner.w, inner.h};
        ctx.painter.text(layout, box, ctx.alpha);
        double t = world().unscaledTime() - focusTime_;
        // Visible for the first half of each period: shown at 0.3 seconds, hidden at 0.7, shown
        // again at 1.2. A key press resets focusTime_, which restarts the visible half.
        if (focused_ && std::fmod(t, kBlinkPeriod) < kBlinkPeriod / 2) {
            int line = caretChar < layout.caretLine.size() ? layout.caretLine[caretChar] : 0;
            float lh = layout.lineHeight;
            float y = inner.y + layout.firstLineY + line * lh;
            ctx.painter.roundedRect({box.x + caretX, y + lh * 0.1f, 3 * ctx.scale, lh * 0.8f}, 0,
                                    withAlpha(textColor, ctx.alpha));
        }
    }
    ctx.painter.popClip();
}

}  // namespace hb
