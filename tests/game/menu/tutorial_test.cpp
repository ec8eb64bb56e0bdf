// The intro's once-only flag and the tutorial's trigger volumes, on the shipped scenes.
#include <gtest/gtest.h>

#include "engine/app/client.h"
#include "engine/core/random.h"
#include "engine/device/display.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "game/boot/game.h"
#include "game/foundation/save_manager.h"
#include "game/menu/intro.h"
#include "game/menu/tutorial.h"
#include "game/menu/tutorial_target.h"
#include "game/menu/tutorial_trigger.h"
#include "game/player/input_manager.h"
#include "game/player/player_controller.h"
#include "game/test_client.h"

namespace hb {
namespace {

constexpr double kFrame = 1.0 / 60;

class Scenes : public ::testing::Test {
  protected:
    Scenes() { client_ = makeTestClient(testClientOptions("guide"), clock_); }
    void seconds(double s) {
        for (double t = 0; t < s; t += kFrame) {
            clock_.advance(kFrame);
            client_->frame(kFrame);
        }
    }
    World& world() { return client_->world(); }
    InputControls& controls() { return world().service<InterfaceSystem>().controls(); }
    // Holds the stick (or an action) for a while, as a thumb would, then lets go.
    void stick(Vec2 v, double s) {
        controls().forceAxis(controls::kJoystick, v);
        seconds(s);
        controls().forceAxis(controls::kJoystick, {0, 0});
    }
    void press(std::string_view control, double s = 0.1) {
        controls().force(control, true);
        seconds(s);
        controls().force(control, false);
        seconds(kFrame);
    }
    VirtualClock clock_;
    std::unique_ptr<Client> client_;
};

TEST_F(Scenes, IntroPlaysOnceAndOnlyAWholeSequenceCounts) {
    world().loadSceneNow("Intro");
    seconds(3);
    EXPECT_EQ(world().activeScene().name(), "Intro");
    EXPECT_FALSE(world().service<SaveManager>().GetBool(Intro::kShownKey, true));  // not yet: mid-sequence
    seconds(15);
    EXPECT_TRUE(world().service<SaveManager>().GetBool(Intro::kShownKey, true));
    EXPECT_EQ(world().activeScene().name(), "Tutorial");  // the first run goes on into the tutorial

    world().loadSceneNow("Intro");
    seconds(0.1);
    EXPECT_EQ(world().activeScene().name(), "Launcher");  // later runs open the menu at once
}

TEST_F(Scenes, EachTriggerVolumeStartsItsStepOnce) {
    world().loadSceneNow("Tutorial");
    seconds(0.1);
    Tutorial* guide = Tutorial::instance(world());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->step(), 0);
    Object* course = world().find("Course");
    Object* ui = world().find("Interface");
    ASSERT_TRUE(course && ui);
    Object* jumpGate = course->find("Triggers/JumpGate");
    Object* rifleGate = course->find("Triggers/RifleGate");
    Object* jumpButton = ui->find("Jump");
    Object* standRifle = course->find("StandRifle");
    ASSERT_TRUE(jumpGate && rifleGate && jumpButton && standRifle);
    TutorialTrigger* jump = jumpGate->get<TutorialTrigger>();
    TutorialTrigger* rifle = rifleGate->get<TutorialTrigger>();
    ASSERT_TRUE(jump && rifle);

    // Out of order: the rifle first, then the jump gate twice.
    rifle->Enter();
    EXPECT_EQ(guide->step(), 5);
    EXPECT_FALSE(standRifle->activeSelf());
    jump->Enter();
    EXPECT_EQ(guide->step(), 2);
    seconds(Tutorial::kHighlightSeconds + 0.5);
    EXPECT_TRUE(jumpButton->activeSelf());  // a kept highlight stays shown
    EXPECT_FALSE(ui->find("blackBackground")->activeSelf());
    guide->SetTutorialStep(3);
    jump->Enter();
    EXPECT_EQ(guide->step(), 3);
}

// The course is walkable by the real player from the start pad to the finish: over the hurdles, under
// the beam, up the ladder, down the ramp, sliding under the bar, knocking a target down, to the menu.
// One control at a time, as the playtest script drives it.
TEST_F(Scenes, ThePlayerWalksTheCourseToTheMenu) {
    world().loadSceneNow("Tutorial");
    seconds(0.5);
    Tutorial* guide = Tutorial::instance(world());
    Object* player = world().findWithTag("Player");
    Object* course = world().find("Course");
    ASSERT_TRUE(guide && player && course);
    auto* target = course->find("TargetMiddle")->get<TutorialTarget>();
    auto* motor = player->get<PlayerController>();
    auto z = [&] { return player->transform().position().z; };
    auto feet = [&] { return player->transform().position().y - motor->_CharacterController->height / 2; };
    guide->SaveSensitivity();

    stick({0, 1}, 2.4);
    EXPECT_EQ(guide->step(), 2);
    EXPECT_NEAR(z(), 11.4, 0.1);  // stopped by the first hurdle
    for (int hurdle = 0; hurdle < 2; ++hurdle) {
        press(controls::kJump);
        stick({0, 1}, 0.9);
    }
    EXPECT_GT(z(), 17);
    stick({0, 1}, 0.6);
    EXPECT_EQ(guide->step(), 3);
    float standing = z();
    EXPECT_LT(standing, 23.2f);  // the beam stops a standing body
    press(controls::kCrouch);
    stick({0, 1}, 3);
    EXPECT_GT(z(), 26);  // under and past it
    press(controls::kCrouch);
    stick({0, 1}, 2.5);
    EXPECT_GT(feet(), 3.1);  // up the ladder and on the deck
    EXPECT_GT(z(), 36);
    stick({0, 1}, 2.6);
    EXPECT_LT(feet(), 0.1);  // down the ramp
    EXPECT_EQ(guide->step(), 4);
    press(controls::kRun, 1.0);
    press(controls::kCrouch);
    seconds(1);
    EXPECT_GT(z(), 62.5);              // slid under the bar
    EXPECT_FALSE(motor->IsCrouching);  // stood up once clear of it
    stick({0, 1}, 1.6);
    EXPECT_EQ(guide->step(), 5);
    EXPECT_TRUE(player->find("Camera/HeldRifle")->activeSelf());  // picked up at the stand
    press(controls::kFire);
    EXPECT_TRUE(target->down());
    seconds(1);
    stick({0, 1}, 3);
    EXPECT_TRUE(guide->finished());
    seconds(Tutorial::kFinishSeconds + 0.5);
    EXPECT_EQ(world().activeScene().name(), "Launcher");
}

// On a desktop a click on the look half captures the mouse, which then turns the view; the keys walk
// and jump, each only once its on-screen control is shown; Escape frees the pointer again.
TEST_F(Scenes, DesktopKeysAndCapturedMouseDriveThePlayerAndEscapeFreesIt) {
    world().loadSceneNow("Tutorial");
    seconds(0.5);
    Tutorial* guide = Tutorial::instance(world());
    Object* player = world().findWithTag("Player");
    ASSERT_TRUE(guide && player);
    Input& input = world().service<InterfaceSystem>().input();
    Vec2 screen = input.screenSize();
    ASSERT_GT(screen.x, 0);
    Vec2 look{screen.x * 0.75f, screen.y * 0.5f};
    auto click = [&](Vec2 at) {
        client_->handle(PointerEvent{kMouseLeft, PointerPhase::Down, at, false});
        client_->handle(PointerEvent{kMouseLeft, PointerPhase::Up, at, false});
        seconds(0.1);
    };
    // The sensitivity panel lets go of a mouse captured for looking, so its button can be clicked.
    click(look);
    ASSERT_TRUE(input.mouseCaptured());
    seconds(Tutorial::kSensitivityPanelDelay);
    EXPECT_FALSE(input.mouseCaptured());
    guide->SaveSensitivity();
    seconds(0.2);
    auto key = [&](Key k, double s) {
        client_->handle(KeyEvent{k, true});
        seconds(s);
        client_->handle(KeyEvent{k, false});
        seconds(kFrame);
    };
    auto yaw = [&] { return player->transform().euler().y; };

    click(look);
    ASSERT_TRUE(input.mouseCaptured());
    float before = yaw();
    client_->handle(MouseMoveEvent{look, {40, 0}});
    seconds(0.1);
    EXPECT_GT(std::abs(yaw() - before), 1.0f);

    float z = player->transform().position().z;
    key(Key::W, 1);
    EXPECT_GT(player->transform().position().z, z + 3);
    float y = player->transform().position().y;
    key(Key::Space, 0.2);  // the jump button is not shown yet
    EXPECT_NEAR(player->transform().position().y, y, 0.01f);

    key(Key::Escape, kFrame);
    EXPECT_FALSE(input.mouseCaptured());
    before = yaw();
    client_->handle(MouseMoveEvent{look, {40, 0}});
    seconds(0.1);
    EXPECT_FLOAT_EQ(yaw(), before);  // a free mouse does not turn the view
}

// Ten simulated minutes of random thumbs on the real course (its step gates taken away, so the run
// never ends at the finish): the body stays inside the fences, above the ground, out of every solid
// and never stops for long.
TEST_F(Scenes, TenMinutesOfRandomInputStayOnTheCourse) {
    world().loadSceneNow("Tutorial");
    seconds(0.5);
    world().find("Course/Triggers")->destroy();
    world().find("Interface")->setActive(false);
    Object* player = world().findWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* motor = player->get<PlayerController>();
    auto& physics = world().service<PhysicsWorld>();
    Random random(5);
    Vec3 last = player->transform().position();
    float travelled = 0;
    int stuckWindows = 0;
    float maxZ = 0;
    for (int second = 0; second < 600; ++second) {
        if (second % 2 == 0) {
            // Mostly onwards along the lane, and turning back towards it, so the whole course gets
            // visited; now and then any way at all.
            bool onwards = random.range(0.f, 1.f) < 0.7f;
            float a = onwards ? random.range(-1.6f, 1.6f) : random.range(0.f, 6.2832f);
            float r = random.range(0.f, 1.f) < 0.15f ? 0.f : 1.f;
            float yaw = player->transform().euler().y;
            controls().forceAxis(controls::kJoystick, {std::sin(a) * r, std::cos(a) * r});
            controls().forceAxis(controls::kTouchpad,
                                 {std::clamp(-yaw / 60 + random.range(-0.5f, 0.5f), -1.f, 1.f), 0});
            controls().force(controls::kRun, random.range(0.f, 1.f) < 0.3f);
        }
        if (random.range(0.f, 1.f) < 0.3f) motor->Jump();
        if (random.range(0.f, 1.f) < 0.1f) player->get<InputManager>()->Crouch();
        for (int f = 0; f < 60; ++f) {
            seconds(kFrame);
            Vec3 p = player->transform().position();
            travelled += glm::length(p - last);
            last = p;
            maxZ = std::max(maxZ, p.z);
            ASSERT_LT(std::abs(p.x), 4.f) << "second " << second << " at " << p.x << "," << p.y << "," << p.z;
            ASSERT_GT(p.z, -4.8f) << "second " << second;
            ASSERT_LT(p.z, 87.8f) << "second " << second;
            ASSERT_GT(p.y, 0.3f) << "second " << second;
            ASSERT_LT(p.y, 9.f) << "second " << second;
        }
        auto inside = physics.overlapSphere(player->transform().position(), 0.15f, kDefaultRaycastLayers,
                                            QueryTriggers::Ignore);
        ASSERT_TRUE(inside.empty()) << "inside " << inside.front()->object().name() << " at second "
                                    << second;
        if (second % 10 == 9) {
            if (travelled < 1) ++stuckWindows;
            travelled = 0;
        }
    }
    EXPECT_EQ(stuckWindows, 0);
    EXPECT_GT(maxZ, 80) << "the run reached the range";
    EXPECT_EQ(world().activeScene().name(), "Tutorial");
}

}  // namespace
}  // namespace hb
