// A text box: tap to edit, a blinking caret that moves by whole characters, a password mask,
// a character limit, content types that filter what may be typed, paste from the clipboard, and
// operations for submit (Enter) and end of editing (focus lost).
#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_action.h"

namespace hb {

enum class ContentType { Standard, Password, IntegerNumber, DecimalNumber, Alphanumeric, Name, Email, Pin };
template <>
struct EnumNames<ContentType> {
    static constexpr std::array<std::string_view, 8> names{
        "Standard", "Password", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Name", "Email", "Pin"};
};

class InputField : public Selectable, public KeyTarget {
    HB_COMPONENT(InputField)
  public:
    std::string text;
    std::string placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: none
    bool multiLine = false;
    float fontSize = 36;
    Color textColor{0.1f, 0.11f, 0.15f, 1};
    Color placeholderColor{0.45f, 0.48f, 0.55f, 1};
    Color background{0.96f, 0.97f, 1.0f, 1};
    float cornerRadius = 20;
    float paddingX = 24;
    HAlign align = HAlign::Left;
    UiAction onSubmit;   // Enter; receives the text unless the action gives an argument
    UiAction onEndEdit;  // editing ended (focus lost or Enter)
    UiAction onValueChanged;
    Signal<const std::string&> changed;
    Signal<const std::string&> submitted;
    Signal<const std::string&> endEdit;

    // Editing, at the caret (a byte offset that always sits between whole characters).
    void setText(std::string value);
    void insert(std::string_view typed);
    void backspace();
    void deleteForward();
    void moveCaret(int characters);
    void caretToStart() { caret_ = 0; }
    void caretToEnd() { caret_ = text.size(); }
    void paste();
    void submit();
    bool focused() const { return focused_; }
    // What is drawn: the text, or a dot per character for passwords.
    std::string shownText() const;
    // Takes or gives up the keyboard (a tap on the field takes it).
    void activate();
    void deactivate();

    void onTap(const PointerData&) override;
    void onFocus(bool focused) override;
    void onKey(const KeyEvent& e) override;
    void onText(std::string_view typed) override { insert(typed); }
    std::string boundOperation() const override { return onSubmit.describe(); }
    void onDisable() override;

    void drawField(DrawContext& ctx);

  private:
    bool allowed(char32_t c, size_t at) const;
    void notifyChanged();
    size_t caret_ = 0;
    bool focused_ = false;
    double focusTime_ = 0;
};

}  // namespace hb
