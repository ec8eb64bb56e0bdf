#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_controls.h"

namespace hb {
namespace {

TEST(Input, TouchesKeepTheirIdAndPhaseAcrossFrames) {
    Input in;
    in.handle(PointerEvent{30, PointerPhase::Down, {10, 10}, true});
    in.handle(PointerEvent{31, PointerPhase::Down, {500, 10}, true});
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touch(30)->phase, TouchPhase::Began);
    in.beginFrame();
    EXPECT_EQ(in.touch(30)->phase, TouchPhase::Stationary);
    in.handle(PointerEvent{30, PointerPhase::Move, {20, 15}, true});
    in.handle(PointerEvent{31, PointerPhase::Up, {500, 10}, true});
    EXPECT_EQ(in.touch(30)->phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(30)->delta, Vec2(10, 5));
    EXPECT_EQ(in.touch(31)->phase, TouchPhase::Ended);
    in.beginFrame();
    EXPECT_EQ(in.touch(31), nullptr);
    EXPECT_EQ(in.touch(30)->startPosition, Vec2(10, 10));
}

TEST(Input, KeysArePressedAndReleasedForOneFrame) {
    Input in;
    in.handle(KeyEvent{Key::W, true});
    in.handle(TextEvent{"w"});
    EXPECT_TRUE(in.keyPressed(Key::W));
    EXPECT_TRUE(in.key(Key::W));
    EXPECT_EQ(in.typedText(), "w");
    in.beginFrame();
    in.handle(KeyEvent{Key::W, true, true});  // key repeat
    EXPECT_FALSE(in.keyPressed(Key::W));
    EXPECT_TRUE(in.key(Key::W));
    EXPECT_EQ(in.typedText(), "");
    in.handle(KeyEvent{Key::W, false});
    EXPECT_TRUE(in.keyReleased(Key::W));
    EXPECT_FALSE(in.key(Key::W));
}

TEST(InputControls, ActionsFromSeveralSourcesAndTapsWithinAFrame) {
    InputControls c;
    int a = 0, b = 0;
    c.beginFrame();
    c.setHeld("Fire", &a, true);
    c.setHeld("Fire", &a, false);  // a quick tap inside one frame still counts
    EXPECT_TRUE(c.down("Fire"));
    EXPECT_FALSE(c.held("Fire"));
    c.beginFrame();
    EXPECT_FALSE(c.down("Fire"));
    c.setHeld("Fire", &a, true);
    c.setHeld("Fire", &b, true);
    c.setHeld("Fire", &a, false);  // the other button still holds it
    EXPECT_TRUE(c.held("Fire"));
    c.beginFrame();
    c.setHeld("Fire2", &a, true);
    c.setHeld("Fire", &b, false);
    EXPECT_TRUE(c.fire());
    c.beginFrame();
    c.setHeld("PickUp", &a, true);
    EXPECT_TRUE(c.pickUp());
    c.beginFrame();
    EXPECT_FALSE(c.pickUp());  // only in the frame it went down
    EXPECT_TRUE(c.downOrHeld("PickUp"));
}

// A press or release forced between frames (a script, a test) is seen as one by the frame after it,
// once, as a finger's would be.
TEST(InputControls, ForcedPressBetweenFramesReachesTheNextFrame) {
    InputControls c;
    c.beginFrame();
    c.force("Jump", true);
    c.beginFrame();
    EXPECT_TRUE(c.down("Jump"));
    EXPECT_TRUE(c.held("Jump"));
    c.beginFrame();
    EXPECT_FALSE(c.down("Jump"));
    EXPECT_TRUE(c.held("Jump"));
    c.force("Jump", false);
    c.beginFrame();
    EXPECT_TRUE(c.released("Jump"));
    EXPECT_FALSE(c.held("Jump"));
    c.beginFrame();
    EXPECT_FALSE(c.released("Jump"));
}

TEST(InputControls, MovingCountsASingleTenth) {
    InputControls c;
    int src = 0;
    c.setAxis("Joystick", &src, {0.1f, 0});
    EXPECT_TRUE(c.moving());  // 0.1f is a little above a tenth
    c.setAxis("Joystick", &src, {0.0999f, -0.0999f});
    EXPECT_FALSE(c.moving());
    c.setAxis("Joystick", &src, {1, 1});
    EXPECT_NEAR(glm::length(c.moveInput()), 1, 1e-5f);
}

TEST(InputControls, CapturedMouseLooksAndFiresOnlyWhenOffered) {
    Input in;
    InputControls c;
    in.setMouseCaptured(true);
    in.handle(MouseMoveEvent{{0, 0}, {20, -10}});
    in.handle(PointerEvent{kMouseLeft, PointerPhase::Down, {0, 0}, false});
    c.beginFrame();
    c.readDesktop(in, 1.0f / 60);
    EXPECT_FALSE(c.fire());
    EXPECT_EQ(c.lookInput(), Vec2(0));
    c.beginFrame();
    c.offer("Fire");
    c.offer("Touchpad");
    c.readDesktop(in, 1.0f / 30);
    EXPECT_TRUE(c.fire());
    // The look axis is a rate: the same motion in a frame twice as long reads half as fast, so the
    // turn (rate times frame time) is the same at every frame rate.
    EXPECT_FLOAT_EQ(c.lookInput().x, 20 * c.mouseLookScale * 30);
    EXPECT_FLOAT_EQ(c.lookInput().y, 10 * c.mouseLookScale * 30);
    // A click or a key tap that goes down and up inside one frame still fires, once.
    in.beginFrame();
    in.handle(PointerEvent{kMouseLeft, PointerPhase::Up, {0, 0}, false});
    c.beginFrame();
    c.offer("Fire");
    c.readDesktop(in, 1.0f / 60);
    EXPECT_FALSE(c.fire());
    for (int frame = 0; frame < 2; ++frame) {
        in.beginFrame();
        if (frame == 0) {
            in.handle(PointerEvent{kMouseLeft, PointerPhase::Down, {0, 0}, false});
            in.handle(PointerEvent{kMouseLeft, PointerPhase::Up, {0, 0}, false});
            in.handle(KeyEvent{Key::Space, true});
            in.handle(KeyEvent{Key::Space, false});
        }
        c.beginFrame();
        c.offer("Fire");
        c.offer("Jump");
        c.readDesktop(in, 1.0f / 60);
        EXPECT_EQ(c.down("Fire"), frame == 0) << frame;
        EXPECT_EQ(c.down("Jump"), frame == 0) << frame;
        EXPECT_EQ(c.held("Fire") || c.held("Jump"), frame == 0) << frame;
    }
    in.setMouseCaptured(false);  // a free mouse clicks the interface instead
    in.handle(PointerEvent{kMouseLeft, PointerPhase::Down, {0, 0}, false});
    c.beginFrame();
    c.offer("Fire");
    c.readDesktop(in, 1.0f / 60);
    EXPECT_FALSE(c.held("Fire"));
}

}  // namespace
}  // namespace hb
