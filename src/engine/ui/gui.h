// The immediate-mode interface: components draw boxes, labels, buttons and text fields from their
// onGui(Gui&) each frame, either at given rectangles or in automatic areas, columns, rows and scroll
// views. Coordinates are window pixels, origin top left. Keyboard events of the frame are readable
// here, and the focus moves between named controls.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_events.h"
#include "engine/render/draw2d.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/painter.h"
#include "engine/ui/text_layout.h"

namespace hb {

class InterfaceSystem;

struct GuiStyle {
    float fontSize = 28;
    Color textColor{1, 1, 1, 1};
    Color background{0, 0, 0, 0};
    float radius = 10;
    float padding = 8;
    HAlign align = HAlign::Left;
    VAlign verticalAlign = VAlign::Middle;
    bool bold = false;
    bool wrap = false;
    static void fields(RecordBuilder<GuiStyle>& b) {
        b.field("fontSize", &GuiStyle::fontSize)
            .field("textColor", &GuiStyle::textColor)
            .field("background", &GuiStyle::background)
            .field("radius", &GuiStyle::radius)
            .field("padding", &GuiStyle::padding)
            .field("align", &GuiStyle::align)
            .field("verticalAlign", &GuiStyle::verticalAlign)
            .field("bold", &GuiStyle::bold)
            .field("wrap", &GuiStyle::wrap);
    }
};

// A key of this frame: a key going down (with the character it stands for, '\n' for Enter) or a
// typed character (key Unknown).
struct GuiKey {
    Key key = Key::Unknown;
    char32_t character = 0;
    uint8_t mods = 0;
};

class Gui {
  public:
    explicit Gui(InterfaceSystem& ui);
    ~Gui();

    Vec2 screenSize() const;
    // Multiplies everything drawn (its alpha fades whole panels); contentColor multiplies texts.
    Color color{1, 1, 1, 1};
    Color contentColor{1, 1, 1, 1};
    GuiStyle& style(std::string_view name);  // "box", "label", "button", "textfield"
    float spacing = 4;                       // pixels between laid-out items

    // --- At fixed rectangles ---
    void box(Rect r, std::string_view text, const GuiStyle* style = nullptr);
    void label(Rect r, std::string_view text, const GuiStyle* style = nullptr);
    bool button(Rect r, std::string_view text, const GuiStyle* style = nullptr);
    // Edits `text` while focused (tap it or focusControl its name); true when it changed.
    bool textField(Rect r, std::string& text, int maxLength = 0, const GuiStyle* style = nullptr);

    // --- Laid out automatically inside areas and groups ---
    void beginArea(Rect r);
    void endArea();
    void beginVertical(const GuiStyle* style = nullptr, float width = 0);
    void endVertical();
    void beginHorizontal(const GuiStyle* style = nullptr, float width = 0);
    void endHorizontal();
    void space(float pixels);
    void flexibleSpace();
    // Width 0 fits the text.
    void label(std::string_view text, const GuiStyle* style = nullptr, float width = 0);
    void box(std::string_view text, const GuiStyle* style = nullptr, float width = 0);
    bool button(std::string_view text, const GuiStyle* style = nullptr, float width = 0);
    bool textField(std::string& text, float width, int maxLength = 0, const GuiStyle* style = nullptr);
    // A clipped view that scrolls by wheel and drag; returns the new scroll position.
    Vec2 beginScrollView(Vec2 scroll, float height = 0);
    void endScrollView();

    // --- Focus and keys ---
    void setNextControlName(std::string name) { nextName_ = std::move(name); }
    // Gives the keyboard to the named control; an empty name clears the focus.
    void focusControl(std::string name) { focused_ = std::move(name); }
    const std::string& focusedControl() const { return focused_; }
    const std::vector<GuiKey>& keys() const { return keys_; }

    // Called by the interface system around the pass.
    void begin(DrawList2D& list);
    void end();
    bool wantsText() const { return fieldFocusedThisFrame_; }
    const std::vector<std::string>& shownTexts() const { return shown_; }

  private:
    struct Group {
        int id = 0;
        Rect rect;
        bool horizontal = false;
        float cursor = 0;  // along the axis
        float cross = 0;   // largest item across the axis
        float fixed = 0;   // along the axis, flexible spaces excluded
        int flexible = 0;
        bool area = false;
        bool scroll = false;
        Rect view;  // the scroll view's visible rectangle
        const GuiStyle* style = nullptr;
    };
    struct Measured {
        float fixed = 0;
        float cross = 0;
        int flexible = 0;
        float total = 0;
    };
    Rect next(Vec2 size);
    void drawBox(Rect r, const GuiStyle& s, Color tint = {1, 1, 1, 1});
    void drawText(Rect r, std::string_view text, const GuiStyle& s);
    Vec2 measure(std::string_view text, const GuiStyle& s, float width);
    int nextId() { return ++controlCounter_; }
    std::string takeName(int id);
    void beginGroup(bool horizontal, const GuiStyle* style, float width);
    void endGroup();

    InterfaceSystem& ui_;
    std::unique_ptr<Painter> painter_;
    std::map<std::string, GuiStyle, std::less<>> styles_;
    std::vector<Group> groups_;
    std::map<int, Measured> measured_, measuring_;
    std::vector<GuiKey> keys_;
    std::vector<std::string> shown_;
    std::string nextName_, focused_;
    int controlCounter_ = 0, groupCounter_ = 0;
    int activeControl_ = 0;  // pressed, waiting for the release
    int dragScroll_ = 0;     // scroll view being dragged
    Vec2 dragLast_{0};
    bool fieldFocusedThisFrame_ = false;
};

}  // namespace hb
