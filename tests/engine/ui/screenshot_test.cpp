// Draws a screen with every widget in Latin, Cyrillic and Turkish text and writes it as a picture
// (to $HB_SHOT_DIR, or the test temporary folder), so the look can be checked by eye.
#include <algorithm>
#include <cstdlib>

#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/touch_controls.h"
#include "raster.h"
#include "ui_fixture.h"

namespace hb::test {
namespace {

// An immediate-mode chat like the match's: a prompt row and the last messages.
class ChatBox : public Component {
    HB_COMPONENT(ChatBox)
  public:
    // The widgets are made anew on each onGui() call, so the text and the scroll position have to
    // live in the component.
    std::string input = "Merhaba, dünya!";
    Vec2 scroll{0};
    void onGui(Gui& gui) override {
        Vec2 screen = gui.screenSize();
        gui.beginArea({5, screen.y - 300, 700, 180});
        // Takes the old position and returns the new one; without storing it the view would lose
        // its place on the next call.
        scroll = gui.beginScrollView(scroll, 130);
        // Takes up the free height above the lines, so a short chat sits at the bottom of its
        // view.
        gui.flexibleSpace();
        for (const char* line : {"Ayşe: İyi oyunlar ∞", "Борис: Привет всем!", "Ann: <b>gg</b>"}) {
            gui.beginHorizontal();
            gui.box(line, &gui.style("box"));
            gui.endHorizontal();
        }
        gui.endScrollView();
        gui.beginHorizontal();
        // A copy, so the red colour doesn't reach other labels that use the shared style.
        GuiStyle say = gui.style("label");
        say.textColor = {1, 0.3f, 0.3f, 1};
        gui.label("Say: ", &say);
        // Names the control that comes next, so it must stand directly before the text field;
        // focusControl() below finds the field by this name.
        gui.setNextControlName("ChatField");
        gui.textField(input, 400);
        gui.endHorizontal();
        gui.focusControl("ChatField");
        gui.endArea();
    }
};
HB_DEFINE_COMPONENT(ChatBox, "ChatBox") {}

// The folder in HB_SHOT_DIR must already exist, since writing a PNG doesn't create it. Only that
// folder needs a slash added, because TempDir() ends with one: "out" and "widgets-dropdown" give
// "out/widgets-dropdown.png".
std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("HB_SHOT_DIR");
    return (dir ? std::string(dir) + "/" : ::testing::TempDir()) + name + ".png";
}

struct ScreenFixture : UiFixture {
    const Theme& th = ui.theme();
    // Null until build() has run; the test reads the chosen value through it.
    Dropdown* dropdown = nullptr;
    // With anchor and pivot both at the top left, pos is the offset of the text's corner from its
    // parent's corner.
    Object& text(Object& parent, const std::string& s, Vec2 pos, Vec2 size, float fontSize = 36,
                 HAlign a = HAlign::Left) {
        Object& o = element("text", &parent, {0, 0}, pos, size);
        o.get<RectTransform>()->pivot = {0, 0};
        auto& t = o.add<Text>();
        t.text = s;
        t.fontSize = fontSize;
        t.align = a;
        return o;
    }
    // The label serves as the object's name and as its shown text. The text child has the button's
    // full size, so centring it centres it on the button.
    Object& button(Object& parent, const std::string& label, Vec2 pos, Color c) {
        Object& o = element(label, &parent, {0, 0}, pos, {300, 100});
        o.get<RectTransform>()->pivot = {0, 0};
        auto& img = o.add<UiImage>();
        img.color = c;
        img.cornerRadius = th.radius;
        o.add<Button>();
        Object& t = text(o, label, {0, 0}, {300, 100}, th.type.body, HAlign::Center);
        t.get<Text>()->bold = true;
        return o;
    }
    // Builds the whole screen once, draws it, then puts one button and one field into their active
    // looks. Tests call it before reading dropdown, and must later lift finger 40, which it leaves
    // pressed.
    void build() {
        // Leaves a margin of 40 on each side of a 1920 by 1080 canvas.
        Object& panel = element("panel", nullptr, {0, 0}, {40, 40}, {1840, 1000});
        panel.get<RectTransform>()->pivot = {0, 0};
        auto& bg = panel.add<UiImage>();
        bg.color = th.panel;
        bg.cornerRadius = th.radius;
        text(panel,
             "<b>Hubbub</b> — Вход · Giriş <color=#ffc226>İı Şş Ğğ</color> ∞ <icon=settings> <icon=chat>",
             {40, 24}, {1700, 80}, th.type.title);
        text(panel,
             "Съешь же ещё этих мягких французских булок. Pijamalı hasta yağız şoföre çabucak güvendi. "
             "The quick brown fox jumps over the lazy dog.",
             {40, 100}, {820, 140}, th.type.caption);
        button(panel, "Играть", {40, 260}, th.primary);
        Object& pressed = button(panel, "Basılı", {360, 260}, th.accent);
        // Set after the button is made, so it has the same colours as its neighbours and differs
        // only by being disabled.
        button(panel, "Disabled", {680, 260}, th.primary).get<Button>()->interactable = false;

        Object& toggle = element("toggle", &panel, {0, 0}, {40, 390}, {88, 88});
        toggle.get<RectTransform>()->pivot = {0, 0};
        toggle.add<UiImage>().cornerRadius = 16;
        toggle.get<UiImage>()->color = th.surface;
        Object& check = text(toggle, "<icon=check>", {0, 0}, {88, 88}, 64, HAlign::Center);
        auto& tg = toggle.add<Toggle>();
        tg.isOn = true;
        // The toggle needs to know its mark, which is an icon drawn as text in a child of the same
        // size.
        tg.checkmark = check.get<Text>();
        text(panel, "Запомнить меня / Beni hatırla", {150, 390}, {600, 88});

        Object& slider = element("slider", &panel, {0, 0}, {40, 500}, {700, 88});
        slider.get<RectTransform>()->pivot = {0, 0};
        slider.add<Slider>().value = 0.6f;

        Object& drop = element("drop", &panel, {0, 0}, {40, 610}, {500, 100});
        drop.get<RectTransform>()->pivot = {0, 0};
        auto& d = drop.add<Dropdown>();
        dropdown = &d;
        d.options = {"English", "Русский", "Türkçe"};
        // Counts from 0, so this picks "Türkçe"; the test later changes it to 1, "Русский".
        d.value = 2;

        Object& name = element("loginName", &panel, {0, 0}, {40, 740}, {700, 100});
        name.get<RectTransform>()->pivot = {0, 0};
        name.add<InputField>().text = "Şükrü Işıkoğlu";
        Object& pass = element("loginPassword", &panel, {0, 0}, {40, 860}, {700, 100});
        pass.get<RectTransform>()->pivot = {0, 0};
        auto& pf = pass.add<InputField>();
        // The letters are set as they are; the field shows dots in their place.
        pf.contentType = ContentType::Password;
        pf.text = "пароль";
        Object& empty = element("email", &panel, {0, 0}, {760, 860}, {380, 100});
        empty.get<RectTransform>()->pivot = {0, 0};
        // No text is set, so this field shows its placeholder.
        empty.add<InputField>().placeholder = "E-posta / Почта";

        // A scrolling list of messages.
        Object& view = element("messages", &panel, {0, 0}, {1180, 120}, {620, 600});
        view.get<RectTransform>()->pivot = {0, 0};
        view.add<UiImage>().color = th.surface;
        view.get<UiImage>()->cornerRadius = th.radius;
        auto& sr = view.add<ScrollRect>();
        Object& content = world.createObject("content", &view);
        auto& crt = content.add<RectTransform>();
        // Stretched across the view and pinned to its top, so the content grows downwards as the
        // fitter adds up the rows.
        crt.anchorMin = {0, 0};
        crt.anchorMax = {1, 0};
        crt.pivot = {0.5f, 0};
        crt.sizeDelta = {0, 0};
        auto& col = content.add<VerticalLayoutGroup>();
        col.padding = {16, 16, 16, 16};
        col.spacing = 12;
        // Controlling the height as well lets each row take the height its text needs, in place of
        // the 80 given below.
        col.controlChildWidth = col.childForceExpandWidth = col.controlChildHeight = true;
        content.add<ContentSizeFitter>();
        sr.content = &crt;
        const char* lines[] = {"Привет! Как дела?",
                               "İyiyim, teşekkürler. Sen nasılsın?",
                               "Fine, thanks — see you at 8.",
                               "Şimdi oynayalım mı?",
                               "Давай! ∞",
                               "Okay",
                               "Son mesaj / Последнее"};
        for (const char* l : lines) {
            Object& row = world.createObject("row", &content);
            row.add<RectTransform>().sizeDelta = {100, 80};
            row.add<UiImage>().color = th.primary;
            row.get<UiImage>()->cornerRadius = 20;
            // Each row is a layout group of its own: it pads its text and passes the resulting
            // size up to the list, so a longer message makes a taller row.
            row.add<VerticalLayoutGroup>().padding = {20, 20, 14, 14};
            row.get<VerticalLayoutGroup>()->controlChildWidth = true;
            row.get<VerticalLayoutGroup>()->childForceExpandWidth = true;
            row.get<VerticalLayoutGroup>()->controlChildHeight = true;
            Object& t = world.createObject("text", &row);
            // Starting values only, as the row's group controls both width and height.
            t.add<RectTransform>().sizeDelta = {540, 40};
            t.add<Text>().text = l;
            t.get<Text>()->fontSize = th.type.caption;
        }

        // From here on the elements hang on the canvas and not on the panel, so they keep to the
        // window's edges when its shape changes.
        Object& stick = element("stick", nullptr, {0, 1}, {1380, -120}, {240, 240});
        stick.add<TouchJoystick>().radius = 90;
        Object& fire = element("fire", nullptr, {1, 1}, {-120, -130}, {150, 150});
        auto& fb = fire.add<TouchButton>();
        fb.control = "Fire";
        fb.icon = "gamepad";
        Object& reload = element("reload", nullptr, {1, 1}, {-290, -110}, {110, 110});
        auto& rb = reload.add<TouchButton>();
        rb.control = "Reload";
        rb.icon = "refresh";
        // Needs no rectangle or place in the canvas tree, because it draws itself through onGui().
        world.createObject("chat").add<ChatBox>();

        // Lays everything out first; the press below needs the button's centre and a drawn frame
        // to hit.
        frame();
        // Hold the middle button down and focus the first field, to show the pressed and focused looks.
        send(PointerPhase::Down, pressed.get<RectTransform>()->centre(), 40);
        name.get<InputField>()->activate();
        frame();
    }
};

TEST_F(ScreenFixture, EveryWidgetDrawsWithLatinCyrillicAndTurkishText) {
    ui.setDesktop(true);
    build();
    // The screen is built once and laid out again for each window: 16:9, 4:3 and 21:9.
    for (Vec2 window : {Vec2(1920, 1080), Vec2(1440, 1080), Vec2(2520, 1080)}) {
        input.setScreenSize(window);
        frame();
        // No background is passed, so the default colour shows wherever nothing is drawn.
        Picture pic = rasterise(ui.drawList(), static_cast<int>(window.x), static_cast<int>(window.y));
        std::string name = "widgets-" + std::to_string(static_cast<int>(window.x)) + "x" +
                           std::to_string(static_cast<int>(window.y));
        ASSERT_TRUE(writePng(pic, shotPath(name)));
        // Text was drawn: some pixels of the title are near white.
        int light = 0;
        // The box lies over the title as placed on a 1920 wide window. x is scaled to the window,
        // so 900 becomes 675 at 1440, while y is not, as all three windows are 1080 high. Only the
        // red byte is compared.
        for (int y = 60; y < 140; ++y)
            for (int x = 80; x < 900; ++x)
                if ((pic.at(x * static_cast<int>(window.x) / 1920, y) & 0xFF) > 230) ++light;
        EXPECT_GT(light, 200);
    }
    auto texts = ui.visibleTexts();
    // Looks for a part of a shown text, since a chat line holds more than the words searched for.
    auto has = [&](const std::string& s) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(s) != std::string::npos; });
    };
    EXPECT_TRUE(has("Играть"));
    EXPECT_TRUE(has("Türkçe"));
    EXPECT_TRUE(has("Ayşe: İyi oyunlar"));

    // The dropdown opened over everything, with each option a tap target.
    input.setScreenSize({1920, 1080});
    // Lifts the finger that build() left on the button, away from the button so that it doesn't
    // count as a tap, before the dropdown is used.
    send(PointerPhase::Up, {0, 0}, 40);
    frame();
    TapTarget t;
    std::string why;
    // While the dropdown is closed this text is its current value, so the tap lands on the
    // dropdown itself and opens it.
    ASSERT_TRUE(ui.locate("Türkçe", t, why)) << why;
    tap(t.centre);
    frame();
    Picture open = rasterise(ui.drawList(), 1920, 1080);
    ASSERT_TRUE(writePng(open, shotPath("widgets-dropdown")));
    // This option is a target only while the list is open, so finding it shows that the list did
    // open.
    ASSERT_TRUE(ui.locate("Русский", t, why)) << why;
    tap(t.centre);
    EXPECT_EQ(dropdown->value, 1);
}

// The match's light buttons and stick stay visible over a white floor or snow: each shows pixels
// clearly darker than the white behind it.
TEST_F(UiFixture, TouchControlsStandOutOnWhite) {
    // Made first, so it is drawn beneath the controls, and as large as the canvas, so both have
    // pure white behind them.
    Object& floor = element("floor", nullptr, {0, 0}, {0, 0}, {1920, 1080});
    floor.get<RectTransform>()->pivot = {0, 0};
    floor.add<UiImage>().color = {1, 1, 1, 1};
    Object& jump = element("jump", nullptr, {1, 1}, {-200, -200}, {150, 150});
    auto& jb = jump.add<TouchButton>();
    jb.control = "Jump";
    jb.icon = "arrow_upward";
    Object& stick = element("stick", nullptr, {0, 1}, {300, -300}, {320, 320});
    stick.add<TouchJoystick>().radius = 150;
    frame();
    Picture pic = rasterise(ui.drawList(), 1920, 1080);
    ASSERT_TRUE(writePng(pic, shotPath("controls-on-white")));
    // Returns the lowest red value in a square of 2 * half + 1 pixels a side. The square must lie
    // inside the picture, because at() doesn't check its arguments.
    auto darkest = [&](Vec2 centre, int half) {
        int least = 255;
        for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y)
            for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x)
                least = std::min(least, static_cast<int>(pic.at(x, y) & 0xFF));
        return least;
    };
    // The floor alone would give 255, so a value under 200 must come from the control. 70 stays
    // within the button's half width of 75, and 150 matches the stick's radius.
    EXPECT_LT(darkest(jump.get<RectTransform>()->centre(), 70), 200);
    EXPECT_LT(darkest(stick.get<RectTransform>()->centre(), 150), 200);
}

}  // namespace
}  // namespace hb::test
