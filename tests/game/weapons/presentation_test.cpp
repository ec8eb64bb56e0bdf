// The first-person weapon's sway on the real player (standing, walking, running, in the air, at another
// time scale) and the switchable light.
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/input/input_controls.h"
#include "engine/render/light.h"
#include "game/player/player_fixture.h"
#include "game/weapons/flashlight.h"
#include "game/weapons/walk_sway.h"

namespace hb::test {
namespace {

struct SwayFixture : PlayerFixture {
    WalkSway* sway = nullptr;
    void SetUp() override {
        floor();
        spawn();
        Object& holder = world.createObject("Holder", player->child(0));
        sway = &holder.add<WalkSway>();
        run(0.2);
    }
    // The phase step in use now: what one more physics step adds.
    float phaseStep() {
        sway->fixedUpdate();
        float before = sway->timer;
        sway->fixedUpdate();
        float step = sway->timer - before;
        return step < 0 ? step + 6.2831855f : step;
    }
};

TEST_F(SwayFixture, ThePhaseFollowsTheGaitAndTheHolderBobsOnlyOnTheGround) {
    EXPECT_NEAR(phaseStep(), 0.1f, 1e-5);  // standing
    EXPECT_NEAR(sway->BobbingAmount, 0.03f, 1e-6);
    stick({0, 1});
    run(0.5);
    EXPECT_NEAR(phaseStep(), 0.21f, 1e-5);
    EXPECT_NEAR(sway->BobbingAmount, 0.1f, 1e-6);
    controls.canRun = true;
    controls.force(controls::kRun, true);
    run(0.5);
    ASSERT_TRUE(motor().IsRunning());
    EXPECT_NEAR(phaseStep(), 0.35f, 1e-5);
    controls.force(controls::kRun, false);

    // Walking traces the wave: the holder moves off its rest point, and its height follows twice the
    // sideways frequency.
    run(1);
    Vec3 p = sway->transform().localPosition();
    EXPECT_GT(glm::length(p - Vec3(0, sway->midpointY, 0)), 1e-4f);
    EXPECT_NEAR(sway->currentPosition.y - sway->midpointY, sway->waveslice * sway->BobbingAmount, 1e-5);
    EXPECT_NEAR(sway->currentPosition.x, sway->waveslice2 * sway->BobbingAmount, 1e-5);

    // In the air the target holds still.
    input().Jump();
    run(0.15);
    ASSERT_FALSE(motor().IsGrounded);
    Vec3 target = sway->currentPosition;
    sway->fixedUpdate();
    sway->fixedUpdate();
    ASSERT_NE(sway->waveslice, 0);
    EXPECT_EQ(sway->currentPosition, target);
    stick({0, 0});
    run(1.5);

    // Off normal speed the steps follow the physics step: half the step, half the phase.
    world.setTimeScale(0.5f);
    world.setFixedDeltaTime(0.01f);
    EXPECT_NEAR(phaseStep(), 0.05f, 1e-5);
    world.setTimeScale(1);
    world.setFixedDeltaTime(0.02f);
    EXPECT_NEAR(phaseStep(), 0.1f, 1e-5);
}

TEST_F(PlayerFixture, AFlashlightStartsAsAuthoredAndItsSwitchClicks) {
    for (bool on : {true, false}) {
        Object& torch = world.createObject("Torch");
        torch.setActive(false);
        auto& light = torch.add<Light>();
        torch.add<AudioSource>();
        auto& flashlight = torch.add<Flashlight>();
        flashlight.turnOn = on;
        flashlight.flashLight = &light;
        flashlight.OnOffAudio = "Torch Click";
        torch.setActive(true);
        run(kFrame);
        EXPECT_EQ(light.enabled(), on);
        light.setEnabled(!on);
        flashlight.flashLightOnOff();
        EXPECT_EQ(light.enabled(), on);  // set to the authored state, which the switch leaves alone
        EXPECT_EQ(flashlight.turnOn, on);
        torch.destroy();
        run(kFrame);
    }
}

}  // namespace
}  // namespace hb::test
