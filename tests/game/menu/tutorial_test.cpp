// The intro's once-only flag and the tutorial's trigger volumes, on the shipped scenes.
#include <gtest/gtest.h>

#include "engine/app/client.h"
#include "engine/device/display.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "game/boot/game.h"
#include "game/foundation/save_manager.h"
#include "game/menu/intro.h"
#include "game/menu/tutorial.h"
#include "game/menu/tutorial_trigger.h"

namespace hb {
namespace {

constexpr double kFrame = 1.0 / 60;

class Scenes : public ::testing::Test {
  protected:
    Scenes() {
        ClientOptions o;
        o.name = "guide";
        o.dataRoot = std::string(HB_SOURCE_DIR) + "/data";
        o.sound = false;
        o.keyring = false;
        o.predictableBytes = true;
        client_ = std::make_unique<Client>(o, clock_, std::make_unique<HeadlessDisplay>(),
                                           std::make_unique<MemoryClipboard>(), installGame);
        client_->world().log().setQuiet(true);
    }
    void seconds(double s) {
        for (double t = 0; t < s; t += kFrame) {
            clock_.advance(kFrame);
            client_->frame(kFrame);
        }
    }
    World& world() { return client_->world(); }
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
    EXPECT_EQ(world().activeScene().name(), "Tutorial");

    world().loadSceneNow("Intro");
    seconds(0.1);
    EXPECT_EQ(world().activeScene().name(), "Tutorial");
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

}  // namespace
}  // namespace hb
