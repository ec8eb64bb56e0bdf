#include <algorithm>

#include "engine/core/random.h"
#include "game/player/player_fixture.h"

namespace hb::test {
namespace {

float horizontalSpeed(const PlayerController& m) {
    return m.xzPlayerVelocity;
}

TEST_F(PlayerFixture, WalksRunsAndStopsQuickly) {
    floor();
    spawn();
    stick({0, 1});
    run(0.25);
    EXPECT_GT(horizontalSpeed(motor()), 0.85f * motor().WalkSpeed) << "quick to start";
    run(1);
    EXPECT_NEAR(horizontalSpeed(motor()), motor().WalkSpeed, 0.1f);
    EXPECT_TRUE(state().Walking);

    // Running needs the run control and the game's permission.
    controls.force(controls::kRun, true);
    run(1);
    EXPECT_NEAR(horizontalSpeed(motor()), motor().WalkSpeed, 0.1f) << "run without permission";
    controls.canRun = true;
    run(1);
    EXPECT_NEAR(horizontalSpeed(motor()), motor().RunSpeed, 0.1f);
    EXPECT_TRUE(motor().IsRunning());
    controls.force(controls::kRun, false);

    stick({0, 0});
    run(0.25);
    EXPECT_LT(horizontalSpeed(motor()), 0.15f * motor().WalkSpeed) << "quick to stop";
    run(0.5);
    EXPECT_TRUE(state().Idle);
    // A stick barely pushed walks at full walking speed: only its direction counts.
    stick({0.3f, 0});
    run(1);
    EXPECT_NEAR(horizontalSpeed(motor()), motor().WalkSpeed, 0.1f);
    EXPECT_GT(player->transform().position().x, 2.f);
    stick({0, 0});
}

TEST_F(PlayerFixture, JumpClearsACrateAndAirJumpsOnce) {
    floor();
    box("Crate", {0, 0.5f, 4}, {2, 1, 1});
    spawn();
    stick({0, 1});
    run(0.3);
    input().Jump();
    run(1.5);
    EXPECT_GT(feet().z, 5.f) << "over the crate";
    EXPECT_TRUE(motor().IsGrounded);
    stick({0, 0});
    run(0.5);

    // One jump, then the air jump from its top, then nothing more until landing.
    float ground = feet().y;
    input().Jump();
    float top1 = ground;
    for (int i = 0; i < 30; ++i) {
        run(1.0 / 60);
        top1 = std::max(top1, feet().y);
    }
    EXPECT_GT(top1 - ground, 1.1f);
    input().Jump();
    float top2 = top1;
    for (int i = 0; i < 30; ++i) {
        run(1.0 / 60);
        top2 = std::max(top2, feet().y);
    }
    EXPECT_GT(top2 - top1, 0.8f) << "air jump";
    EXPECT_EQ(motor()._AirJumps, 0);
    input().Jump();
    run(0.1);
    EXPECT_LT(motor().Velocity.y, 0.f) << "no third jump";
    run(2);
    EXPECT_TRUE(motor().IsGrounded);
    EXPECT_EQ(motor()._AirJumps, motor().AirJumps) << "landing refills";

    const auto& played = sounds().played;
    EXPECT_GE(std::count(played.begin(), played.end(), "Jump"), 3);
    EXPECT_GE(std::count(played.begin(), played.end(), "Land"), 2);
    EXPECT_GE(std::count(played.begin(), played.end(), "Footstep"), 1);
}

TEST_F(PlayerFixture, CrouchesUnderABeamAndStaysCrouchedBeneathIt) {
    floor();
    box("Beam", {0, 1.5f + 0.3f, 4}, {6, 0.6f, 0.6f});
    spawn();
    stick({0, 1});
    run(2);
    EXPECT_LT(feet().z, 4.f) << "a standing body does not fit";

    input().Crouch();
    run(1);
    EXPECT_TRUE(motor().IsCrouching);
    EXPECT_GT(feet().z, 4.f);
    EXPECT_LT(horizontalSpeed(motor()), motor().CrouchSpeed + 0.1f);
    // Right under the beam the body cannot stand up, nor jump.
    stick({0, 0});
    run(0.5);
    for (float z = feet().z; z > 4.2f; z = feet().z) {
        stick({0, -1});
        run(1.0 / 60);
    }
    stick({0, 0});
    run(0.5);
    ASSERT_NEAR(feet().z, 4.f, 0.4f);
    input().Crouch();
    run(0.5);
    EXPECT_TRUE(motor().IsCrouching) << "no room to stand";
    float before = feet().y;
    input().Jump();
    run(0.3);
    EXPECT_NEAR(feet().y, before, 0.05f);

    // Out in the open it stands up, with its feet where they were.
    stick({0, 1});
    run(1.5);
    stick({0, 0});
    run(0.3);
    input().Crouch();
    run(1);
    EXPECT_FALSE(motor().IsCrouching);
    EXPECT_NEAR(motor()._CharacterController->height, motor()._InitialHeight, 0.01f);
    EXPECT_NEAR(feet().y, 0, 0.05f);
}

TEST_F(PlayerFixture, SlidesDownASteepSlopeWithoutBeingSteered) {
    floor();
    // Rises towards -z at 55 degrees; its surface passes through the origin region.
    box("Slope", {0, 2, -2}, {8, 1, 10}, {55, 0, 0});
    spawn({0, 6, -4});
    stick({0, -1});  // pushing uphill
    bool slid = false;
    float startZ = -4;
    for (int i = 0; i < 120; ++i) {
        run(1.0 / 60);
        slid = slid || state().SlopeSliding;
    }
    EXPECT_TRUE(slid);
    EXPECT_GT(feet().z, startZ + 1) << "downhill, whatever the stick says";
    stick({0, 0});
}

TEST_F(PlayerFixture, WalksUpAndDownARampWithoutHopping) {
    floor();
    box("Ramp", {0, 0, 6}, {4, 1, 10}, {-20, 0, 0});  // rises towards +z
    spawn();
    stick({0, 1});
    float lastY = feet().y;
    int airborneFrames = 0;
    for (int i = 0; i < 80; ++i) {
        run(1.0 / 60);
        if (!motor().IsGrounded) ++airborneFrames;
        EXPECT_GT(feet().y, lastY - 0.05f) << "no drop on the way up";
        lastY = feet().y;
    }
    EXPECT_GT(feet().y, 0.6f);
    stick({0, -1});
    for (int i = 0; i < 80; ++i) {
        run(1.0 / 60);
        if (!motor().IsGrounded) ++airborneFrames;
    }
    EXPECT_LE(airborneFrames, 3) << "stays on the ramp going down";
    stick({0, 0});
}

// A floor laid from separate tiles, a few millimetres out of level with each other, and a ramp that
// meets it at a crease: running across keeps its speed and its feet on the ground, with no hop or stop.
TEST_F(PlayerFixture, RunsOverTileSeamsAndCreasesWithoutCatching) {
    box("Start", {0, -0.5f, -2}, {6, 1, 6});
    for (int i = 0; i < 12; ++i)
        box("Tile" + std::to_string(i), {0, -0.5f + (i % 2 ? 0.004f : -0.003f), 1.5f + i}, {6, 1, 1});
    box("Ramp", {0, 0.583f, 15.95f}, {6, 0.4f, 6}, {-15, 0, 0});  // its foot meets the last tile
    spawn({0, 0, -2});
    controls.canRun = true;
    controls.force(controls::kRun, true);
    stick({0, 1});
    run(0.6);
    int airborne = 0, slow = 0;
    float lastY = feet().y;
    while (feet().z < 17) {
        run(1.0 / 60);
        if (!motor().IsGrounded) ++airborne;
        if (horizontalSpeed(motor()) < 0.85f * motor().RunSpeed) ++slow;
        EXPECT_LT(std::abs(feet().y - lastY), 0.08f) << "at z " << feet().z;
        lastY = feet().y;
        ASSERT_LT(clock.now(), 10.0) << "stuck at z " << feet().z;
    }
    EXPECT_LE(airborne, 2);
    EXPECT_LE(slow, 4);
    controls.force(controls::kRun, false);
    stick({0, 0});
}

TEST_F(PlayerFixture, ClimbsALadderOnlyWhenPushingIntoIt) {
    floor();
    // The rails reach above the landing, as on any ladder.
    box("Ladder", {0, 3.3f, 3}, {1.2f, 6.6f, 0.2f}, Vec3(0), kClimbLayer);
    box("Landing", {0, 5.75f, 8}, {3, 0.5f, 9.8f});
    spawn();
    // Alongside the ladder nothing happens.
    player->transform().setPosition({1.6f, 0.92f, 2.6f});
    stick({0, 1});
    run(0.2);
    stick({1, 0});
    run(0.5);
    EXPECT_FALSE(state().Climbing);
    stick({0, 0});
    player->transform().setPosition({0, 0.92f, 1});
    run(0.2);
    stick({0, 1});
    bool climbed = false;
    for (int i = 0; i < 300 && feet().y < 6; ++i) {
        run(1.0 / 60);
        climbed = climbed || state().Climbing;
    }
    EXPECT_TRUE(climbed);
    run(0.6);
    stick({0, 0});
    run(1.5);
    EXPECT_GT(feet().y, 5.9f) << "up onto the landing";
    EXPECT_NEAR(feet().y, 6, 0.1f);
    EXPECT_TRUE(motor().DefaultMovement) << "the motor is handed back";
}

TEST_F(PlayerFixture, CrouchAtRunningSpeedSlidesAndSounds) {
    floor();
    spawn();
    controls.canRun = true;
    controls.force(controls::kRun, true);
    stick({0, 1});
    run(1);
    input().Crouch();
    bool sliding = false;
    float start = feet().z;
    for (int i = 0; i < 30; ++i) {
        run(1.0 / 60);
        sliding = sliding || state().Sliding;
    }
    EXPECT_TRUE(sliding);
    EXPECT_GT(feet().z - start, 2.f) << "a slide carries on at speed";
    controls.force(controls::kRun, false);
    stick({0, 0});
    run(1.5);
    EXPECT_FALSE(state().Sliding);
    EXPECT_FALSE(motor().IsCrouching) << "the end of the slide stands up";
    const auto& played = sounds().played;
    EXPECT_EQ(std::count(played.begin(), played.end(), "Slide"), 1);

    // At walking pace a crouch only crouches.
    stick({0, 1});
    run(1);
    input().Crouch();
    run(0.5);
    EXPECT_FALSE(state().Sliding);
    EXPECT_TRUE(motor().IsCrouching);
    stick({0, 0});
}

// A slide that runs out beneath a long low roof stays crouched under it and stands up by itself
// once the body has crept out from under it.
TEST_F(PlayerFixture, SlideEndingUnderALowRoofStandsUpOnceClear) {
    floor();
    box("Roof", {0, 1.6f, 7}, {4, 0.4f, 4});  // underside 1.4 from z 5 to 9
    spawn();
    controls.canRun = true;
    controls.force(controls::kRun, true);
    stick({0, 1});
    run(0.5);
    input().Crouch();
    controls.force(controls::kRun, false);
    stick({0, 0});
    run(1.5);
    ASSERT_GT(feet().z, 5.5f);
    ASSERT_LT(feet().z, 8.5f);
    EXPECT_FALSE(state().Sliding);
    EXPECT_TRUE(motor().IsCrouching) << "no room to stand";
    stick({0, 1});
    while (feet().z < 9.6f && clock.now() < 20) run(1.0 / 60);
    run(0.3);
    EXPECT_FALSE(motor().IsCrouching) << "stood up once clear";
    stick({0, 0});
}

TEST_F(PlayerFixture, DisabledControlGivesZeroAxesAndIgnoresPresses) {
    floor();
    spawn();
    input().enableControl = false;
    stick({0, 1});
    run(0.5);
    EXPECT_EQ(input().JoyY(), 0);
    input().Jump();
    input().Crouch();
    run(0.3);
    EXPECT_NEAR(feet().y, 0, 0.05f);
    EXPECT_FALSE(motor().IsCrouching);
    EXPECT_LT(horizontalSpeed(motor()), 0.01f);
    // With sprinting allowed, Run alone moves straight ahead at full axis.
    input().enableControl = true;
    controls.canRun = true;
    stick({0, 0});
    controls.force(controls::kRun, true);
    run(0.5);
    EXPECT_EQ(input().JoyY(), 1);
    EXPECT_GT(player->transform().position().z, 1.f);
}

// A small walled course with a crate, a beam, a ramp, a steep slope and a ladder; ten simulated
// minutes of random thumbs never leave it, sink into it or stop the body for long.
TEST_F(PlayerFixture, TenMinutesOfRandomInputStayOnTheCourse) {
    constexpr float kHalf = 12;
    floor(kHalf + 2);
    for (int s : {-1, 1}) {
        box("WallX", {s * kHalf, 3, 0}, {0.5f, 6, 2 * kHalf});
        box("WallZ", {0, 3, s * kHalf}, {2 * kHalf, 6, 0.5f});
    }
    box("Crate", {4, 0.5f, 4}, {1, 1, 1});
    box("Crate2", {4.5f, 0.5f, 5.02f}, {1, 1, 1}, {0, 20, 0});
    box("Beam", {-4, 1.7f, 4}, {4, 0.6f, 0.6f});
    box("Ramp", {-5, 0, -5}, {3, 1, 8}, {-18, 0, 0});
    box("Steep", {5, 1.5f, -6}, {4, 1, 6}, {60, 0, 0});
    box("Ladder", {0, 3, -kHalf + 0.4f}, {1.2f, 6, 0.2f}, Vec3(0), kClimbLayer);
    spawn({0, 0, -2});
    controls.canRun = true;
    Random random(11);
    Vec3 windowStart = player->transform().position();
    float travelled = 0;
    Vec3 last = windowStart;
    int stuckWindows = 0;
    for (int second = 0; second < 600; ++second) {
        if (second % 2 == 0) {
            float a = random.range(0.f, 6.2832f);
            float r = random.range(0.f, 1.f) < 0.15f ? 0.f : 1.f;
            stick({std::sin(a) * r, std::cos(a) * r});
            look({random.range(-1.f, 1.f), random.range(-0.3f, 0.3f)});
            controls.force(controls::kRun, random.range(0.f, 1.f) < 0.3f);
        }
        if (random.range(0.f, 1.f) < 0.3f) input().Jump();
        if (random.range(0.f, 1.f) < 0.1f) input().Crouch();
        for (int f = 0; f < 50; ++f) {
            client->frame(0.02);
            Vec3 p = player->transform().position();
            travelled += glm::length(p - last);
            last = p;
            ASSERT_LT(std::abs(p.x), kHalf) << "second " << second;
            ASSERT_LT(std::abs(p.z), kHalf) << "second " << second;
            ASSERT_GT(p.y, 0.f) << "second " << second;
            ASSERT_LT(p.y, 12.f) << "second " << second;
        }
        // Not inside anything solid.
        auto inside = world.service<PhysicsWorld>().overlapSphere(
            player->transform().position(), 0.15f, kDefaultRaycastLayers, QueryTriggers::Ignore);
        ASSERT_TRUE(inside.empty()) << "inside " << inside.front()->object().name() << " at second "
                                    << second;
        if (second % 10 == 9) {
            if (travelled < 1) ++stuckWindows;
            travelled = 0;
        }
    }
    EXPECT_EQ(stuckWindows, 0);
}

// Standing pressed against a hurdle, a jump rises its full height and lands beyond it, whichever
// physics step the press falls in: the hurdle's top edge, brushed on the way up, is no landing.
TEST_F(PlayerFixture, JumpFromAgainstAHurdleIsNotCaughtByItsEdge) {
    floor();
    box("Hurdle", {0, 0.3f, 4}, {7.8f, 0.6f, 0.4f});
    for (int phase = 0; phase < 4; ++phase) {
        SCOPED_TRACE(phase);
        spawn();
        stick({0, 1});
        run(1.5);
        run(1.0 / 60 * (1 + phase));
        float ground = feet().y, top = ground;
        input().Jump();
        for (int i = 0; i < 60; ++i) {
            run(1.0 / 60);
            top = std::max(top, feet().y);
        }
        EXPECT_GT(top - ground, 1.2f);
        EXPECT_GT(feet().z, 4.5f) << "over the hurdle";
        EXPECT_LT(feet().y, 0.05f) << "and down on the far side";
        stick({0, 0});
        player->destroy();
        run(0.1);
    }
}

}  // namespace
}  // namespace hb::test
