/*
 * Sends touches, keys and text to controls laid out on a canvas and checks the operations, input
 * values and text that result. MenuFixture adds two bound buttons and a receiver to the common UI
 * fixture, and FieldFixture adds one text field. Hit tests use what the last frame drew, so both
 * fixtures draw a frame before their tests begin, and tests run another after a change that must
 * be seen. Many checks pair a tap with locate(), which must agree on whether a control can be
 * reached and say why when it can't.
 */
#include "engine/core/data.h"
#include "engine/input/input_controls.h"
#include "engine/scene/load_context.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/touch_controls.h"
#include "ui_fixture.h"

namespace hb::test {
namespace {

// Sets a field by name through the component type's own setter, from YAML text whose value sits
// under the key "v". The context's root is the root of the component's object. A failed ASSERT
// leaves only this helper, not the calling test, which is also why it returns void.
void setField(Component& c, const char* field, const char* yaml, World& world) {
    const auto* setter = c.type().findField(field);
    ASSERT_NE(setter, nullptr) << field;
    Data d = Data::parse(yaml, "test.yaml");
    LoadContext ctx(world, &c.object().root());
    (*setter)(c, d.at("v"), ctx);
    ctx.resolveAll();
}

// The shop sits on the canvas, above both buttons, so a click has to travel up from the button to
// find it. The members are built in order after the base, which has by then made the canvas. The
// buttons span x from -350 to -50 and from 50 to 350 about the middle, so they don't overlap.
struct MenuFixture : UiFixture {
    Shop& shop = canvas->add<Shop>();
    Object& open = element("openShop", nullptr, {0.5f, 0.5f}, {-200, 0}, {300, 120});
    Object& pick = element("pick", nullptr, {0.5f, 0.5f}, {200, 0}, {300, 120});
    MenuFixture() {
        for (Object* o : {&open, &pick}) {
            o->add<UiImage>().cornerRadius = 24;
            o->add<Button>();
        }
        // A binding is either a bare operation name or a map with an argument; the two buttons
        // cover both forms.
        setField(*open.get<Button>(), "onClick", "v: OpenShop", world);
        setField(*pick.get<Button>(), "onClick", "v: {op: SelectShopButton, arg: 2}", world);
        // The label fills the button and lies over it, so taps at the centre also show that text
        // doesn't block its own button.
        element("label", &open, {0.5f, 0.5f}, {0, 0}, {300, 120}).add<Text>().text = "Магазин";
        // Without a drawn frame the first tap would have nothing to hit.
        frame();
    }
    Vec2 centreOf(Object& o) { return o.get<RectTransform>()->centre(); }
};

TEST_F(MenuFixture, TapRunsTheBoundOperationOnTheNearestReceiver) {
    tap(centreOf(open));
    EXPECT_EQ(shop.opened, 1);
    tap(centreOf(pick));
    EXPECT_EQ(shop.selected, 2);
    // A press that slides off before the release is no tap.
    send(PointerPhase::Down, centreOf(open));
    send(PointerPhase::Move, centreOf(open) + Vec2(400, 300));
    // The button reaches 150 across and 60 down from its centre, so this point is off it; at 300
    // down it also misses the second button.
    send(PointerPhase::Up, centreOf(open) + Vec2(400, 300));
    frame();
    EXPECT_EQ(shop.opened, 1);
    // The playtest tool finds controls by operation, by name and by shown text.
    TapTarget t;
    std::string why;
    // An operation with an argument is looked up with the argument in brackets, which tells apart
    // buttons that share an operation.
    EXPECT_TRUE(ui.locate("SelectShopButton(2)", t, why)) << why;
    EXPECT_EQ(t.name, "pick");
    EXPECT_TRUE(ui.locate("Магазин", t, why)) << why;
    EXPECT_EQ(t.operation, "OpenShop");
    EXPECT_FALSE(ui.locate("Nothing", t, why));
    auto texts = ui.visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Магазин"), texts.end());
}

TEST_F(MenuFixture, CoveredDisabledOrHiddenButtonsGetNoTap) {
    // Centred on the first button and larger than it, so it covers the button whole. It is half
    // transparent and has no action, yet it must still stop the touch.
    Object& cover = element("popup", nullptr, {0.5f, 0.5f}, {-200, 0}, {500, 400});
    cover.add<UiImage>().color = {0, 0, 0, 0.5f};
    frame();
    tap(centreOf(open));
    EXPECT_EQ(shop.opened, 0);
    TapTarget t;
    std::string why;
    EXPECT_FALSE(ui.locate("OpenShop", t, why));
    EXPECT_NE(why.find("covered by 'popup'"), std::string::npos) << why;

    // The cover goes first, so the next reason reported is the disabled button and not the popup.
    cover.setActive(false);
    open.get<Button>()->interactable = false;
    frame();
    tap(centreOf(open));
    EXPECT_EQ(shop.opened, 0);
    EXPECT_FALSE(ui.locate("OpenShop", t, why));
    EXPECT_NE(why.find("disabled"), std::string::npos) << why;

    open.get<Button>()->interactable = true;
    // The object stays active and interactable; alpha 0 alone must count as hidden.
    open.add<CanvasGroup>().alpha = 0;
    frame();
    EXPECT_FALSE(ui.locate("OpenShop", t, why));
    EXPECT_NE(why.find("hidden"), std::string::npos) << why;
    open.get<CanvasGroup>()->alpha = 1;
    frame();
    // With all three obstacles gone the same tap works again, so none of them left a lasting mark.
    tap(centreOf(open));
    EXPECT_EQ(shop.opened, 1);
}

TEST_F(MenuFixture, AnActionWithNoReceiverIsReported) {
    setField(*open.get<Button>(), "onClick", "v: NoSuchOperation", world);
    // The tap must come back normally; the missing receiver shows up in the world's error list.
    tap(centreOf(open));
    EXPECT_FALSE(world.errors().empty());
}

// The last argument of send() tells the fingers apart: 20 moves, 21 fires and 22 looks. Each
// control must keep following the finger that pressed it, whatever the others do.
TEST_F(UiFixture, StickLookPadAndFireButtonFollowThreeFingersAtOnce) {
    Object& stick = element("stick", nullptr, {0, 1}, {300, -300}, {500, 500});
    stick.add<TouchJoystick>().radius = 100;
    Object& fire = element("fire", nullptr, {1, 1}, {-200, -200}, {180, 180});
    fire.add<TouchButton>().control = "Fire";
    Object& pad = element("pad", nullptr, {0.75f, 0.3f}, {0, 0}, {800, 500});
    pad.add<TouchPad>().sensitivity = 1;
    frame();
    auto& controls = ui.controls();
    Vec2 s = stick.get<RectTransform>()->centre(), f = fire.get<RectTransform>()->centre();

    send(PointerPhase::Down, s, 20);
    // The offset is about 112 long, over the radius of 100, so the move is cut to length 1: about
    // 0.45 across and 0.89 forwards. Screen y grows downwards, so up on the screen becomes
    // positive y.
    send(PointerPhase::Move, s + Vec2(50, -100), 20);  // up and right: forwards, to the right
    send(PointerPhase::Down, f, 21);
    frame();
    EXPECT_TRUE(controls.down("Fire"));
    EXPECT_TRUE(controls.fire());
    Vec2 move = controls.moveInput();
    EXPECT_GT(move.x, 0.3f);
    EXPECT_GT(move.y, 0.8f);
    EXPECT_NEAR(glm::length(move), 1, 1e-4f);  // clamped to the rim
    EXPECT_TRUE(controls.moving());

    // A third finger looks around while the other two still move and fire.
    Vec2 p = pad.get<RectTransform>()->centre();
    send(PointerPhase::Down, p, 22);
    send(PointerPhase::Move, p + Vec2(30, 0), 22);
    frame();
    EXPECT_NEAR(glm::length(controls.moveInput()), 1, 1e-4f);
    // down() is true only in the frame of the press, while held() lasts until the release.
    EXPECT_FALSE(controls.down("Fire"));
    EXPECT_TRUE(controls.held("Fire"));
    // At sensitivity 1 the look input equals the finger's motion in this frame.
    EXPECT_FLOAT_EQ(controls.lookInput().x, 30);

    // The stick finger lets go; fire stays held; the look finger rests.
    send(PointerPhase::Up, s + Vec2(50, -100), 20);
    frame();
    EXPECT_EQ(controls.moveInput(), Vec2(0));
    EXPECT_TRUE(controls.held("Fire"));
    EXPECT_EQ(controls.lookInput(), Vec2(0));  // no motion this frame

    // A game button is a tap target by its object's name, at its centre; hidden, it is none.
    TapTarget t;
    std::string why;
    ASSERT_TRUE(ui.locate("fire", t, why)) << why;
    EXPECT_NEAR(glm::length(t.centre - f), 0, 1.0f);
    EXPECT_TRUE(t.visible && t.enabled);

    // Hiding the button releases it.
    fire.setActive(false);
    frame();
    EXPECT_FALSE(controls.held("Fire"));
    ui.refresh();
    EXPECT_FALSE(ui.locate("fire", t, why));
}

TEST_F(UiFixture, DesktopKeysDriveOnlyTheControlsOnShow) {
    Object& jump = element("jump", nullptr, {1, 1}, {-200, -200}, {150, 150});
    jump.add<TouchButton>().control = "Jump";
    element("stick", nullptr, {0, 1}, {300, -300}, {400, 400}).add<TouchJoystick>();
    frame();
    auto& controls = ui.controls();
    // The keys are pressed and not released, so a control that is still on show stays held in
    // later frames.
    input.handle(KeyEvent{Key::Space, true});
    input.handle(KeyEvent{Key::W, true});
    input.handle(KeyEvent{Key::R, true});  // no reload button on show
    frame();
    EXPECT_TRUE(controls.down("Jump"));
    EXPECT_FALSE(controls.downOrHeld("Reload"));
    EXPECT_EQ(controls.moveInput(), Vec2(0, 1));
    // Space is still down; hiding the button must end the hold by itself.
    jump.setActive(false);
    frame();
    EXPECT_FALSE(controls.held("Jump"));
}

TEST_F(MenuFixture, TouchesGoToWhatTheLastFrameDrew) {
    // Moved since it was drawn: the touch lands where the player saw it.
    Vec2 seen = centreOf(pick);
    // No frame follows the move, so the layout and the last picture now disagree; the new place is
    // 400 lower and can't be hit by accident.
    pick.get<RectTransform>()->place({0.5f, 0.5f}, {200, 400}, {300, 120});
    tap(seen);
    EXPECT_EQ(shop.selected, 2);
    // Hidden since it was drawn: it takes no touch.
    shop.selected = -1;
    // Again no frame is drawn. Positions come from the last picture, but whether an object is
    // active is checked when the touch arrives.
    pick.setActive(false);
    tap(centreOf(pick));
    EXPECT_EQ(shop.selected, -1);
    // Shown again, it takes touches once it has been drawn.
    pick.setActive(true);
    frame();
    tap(centreOf(pick));
    EXPECT_EQ(shop.selected, 2);
}

TEST_F(MenuFixture, AButtonsKeyPressesItOnlyWhileItIsShownAndInteractable) {
    auto& key = pick.add<ButtonKey>();
    key.control = "PickUp";
    frame();
    // Press and release each get their own frame, so the next call starts from a key that is up.
    auto pressE = [&] {
        input.handle(KeyEvent{Key::E, true});
        frame();
        input.handle(KeyEvent{Key::E, false});
        frame();
    };
    pressE();
    EXPECT_EQ(shop.selected, 2);
    // Cleared between steps, so a 2 found later can only come from the step just made.
    shop.selected = 0;
    // A touch still goes to the button itself.
    tap(centreOf(pick));
    EXPECT_EQ(shop.selected, 2);
    shop.selected = 0;
    pick.get<Button>()->interactable = false;
    pressE();
    EXPECT_EQ(shop.selected, 0);
    pick.get<Button>()->interactable = true;
    pick.setActive(false);
    pressE();
    EXPECT_EQ(shop.selected, 0) << "a hidden button takes no key";
}

struct FieldFixture : UiFixture {
    Object& box = element("loginName", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 100});
    InputField& field = box.add<InputField>();
    FieldFixture() { frame(); }
};

TEST_F(FieldFixture, EditsWholeCharactersAtTheCaret) {
    tap(box.get<RectTransform>()->centre());
    ASSERT_TRUE(field.focused());
    EXPECT_TRUE(ui.textInputWanted());
    input.handle(TextEvent{"Şeyma"});
    frame();
    EXPECT_EQ(field.text, "Şeyma");
    // Two steps back from the end put the caret between "y" and "m", where the new letter goes.
    // The caret moves by characters, not bytes.
    input.handle(KeyEvent{Key::Left, true});
    input.handle(KeyEvent{Key::Left, true});
    input.handle(TextEvent{"ğ"});
    frame();
    EXPECT_EQ(field.text, "Şeyğma");
    field.caretToEnd();
    field.insert("ж");
    field.backspace();  // the two-byte letter goes whole
    EXPECT_EQ(field.text, "Şeyğma");
    field.caretToStart();
    // "Ş" takes two bytes in UTF-8 and must go as one character.
    field.deleteForward();
    EXPECT_EQ(field.text, "eyğma");
    field.caretToStart();
    field.backspace();  // nothing before the caret
    EXPECT_EQ(field.text, "eyğma");
}

TEST_F(FieldFixture, PasswordLimitPasteAndSubmit) {
    field.contentType = ContentType::Password;
    field.characterLimit = 6;
    field.activate();
    ui.clipboard().setText("şifre123456");
    input.handle(KeyEvent{Key::V, true, false, ModCtrl});
    frame();
    // The paste is cut to six characters, not six bytes: "ş" takes two, so the kept text is seven
    // bytes long. The shown text has one dot per character.
    EXPECT_EQ(field.text, "şifre1");
    EXPECT_EQ(field.shownText(), "••••••");
    field.insert("x");  // over the limit
    EXPECT_EQ(field.text, "şifre1");
    std::string submitted, ended;
    // This subscription ends at once. s1 and s2 stay in scope through the Enter below, and are
    // declared after the strings their handlers write to, so they go before those strings do.
    field.submitted.subscribe([&](const std::string& t) { submitted = t; }).reset();
    auto s1 = field.submitted.subscribe([&](const std::string& t) { submitted = t; });
    auto s2 = field.endEdit.subscribe([&](const std::string& t) { ended = t; });
    input.handle(KeyEvent{Key::Enter, true});
    frame();
    EXPECT_EQ(submitted, "şifre1");
    EXPECT_EQ(ended, "şifre1");
    EXPECT_FALSE(field.focused());

    // The limit of 6 still applies from here on; "onetwo" just fits it.
    field.contentType = ContentType::IntegerNumber;
    field.setText("-12a3");
    EXPECT_EQ(field.text, "-123");
    field.contentType = ContentType::Standard;
    field.setText("one\ntwo");  // one line: the line feed is dropped
    EXPECT_EQ(field.text, "onetwo");
}

TEST_F(UiFixture, TogglesInAGroupActLikeRadioButtons) {
    Object& groupObject = element("group", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto& group = groupObject.add<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        Object& o =
            element("t" + std::to_string(i), &groupObject, {0, 0.5f}, {100 + 200.f * i, 0}, {150, 100});
        o.add<UiImage>();
        auto& t = o.add<Toggle>();
        t.group = &group;
        t.isOn = i == 0;
        // add() enabled the toggle before it had a group, so this is called again now that the
        // group and the starting state are set.
        t.onEnable();
        toggles.push_back(&t);
    }
    frame();
    tap(toggles[2]->object().get<RectTransform>()->centre());
    EXPECT_FALSE(toggles[0]->isOn);
    EXPECT_TRUE(toggles[2]->isOn);
    // Tapping the toggle that is on would switch off a lone one; in this group one must stay on.
    tap(toggles[2]->object().get<RectTransform>()->centre());  // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn);
}

}  // namespace
}  // namespace hb::test
