/*
 * Parses a small YAML rig, plays it on a model with one child and compares the pose with values
 * worked out by hand. Time moves by explicit step() calls with a chosen number of seconds; the
 * last test also runs world.frame(). A parameter set on the animator shows its effect in the step
 * that follows, so the checks come after a step. Steps add up within a test, so changing one
 * duration shifts the clip times that later numbers rest on.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_library.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/core/clock.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb::test {
namespace {

// A key is a time in seconds followed by its values, so Walk carries Arm from z = 0 to z = 2 in
// one second. The track name picks the object: Arm is the model's child, the dot is the model
// itself. Rest has no clip, so the Arms layer leaves the pose below it alone until Aim starts,
// despite its weight of 0.5.
constexpr const char* kRig = R"(
parameters: {BaseAnimation: int, Shoot: bool, Hit: trigger}
layers:
  - name: Body
    states: {Idle: Idle, Walk: {clip: Walk, speed: 2}, Flinch: Flinch}
    transitions:
      - {to: Walk, when: BaseAnimation == 1}
      - {from: Walk, to: Idle, when: BaseAnimation != 1, fade: 0.5}
      - {to: Flinch, when: Hit}
      - {from: Flinch, to: Idle, exitTime: 1}
  - name: Arms
    weight: 0.5
    states: {Rest: ~, Aim: Aim}
    transitions: [{to: Aim, when: Shoot}, {from: Aim, to: Rest, when: "!Shoot"}]
clips:
  Idle: {loop: true, tracks: {Arm: {position: [[0, 0, 0, 0]]}}}
  Walk:
    loop: true
    tracks: {Arm: {position: [[0, 0, 0, 0], [1, 0, 0, 2]]}}
  Flinch: {tracks: {.: {scale: [[0, 1, 1, 1], [0.25, 2, 2, 2]]}}}
  Aim: {tracks: {Arm: {position: [[0, 4, 0, 0]], rotation: [[0, 0, 90, 0]]}}}
  Fire:
    tracks: {Arm: {position: [[0, 0, 0, 0], [0.2, 0, 1, 0], [0.4, 0, 0, 0]]}}
)";

// Members are initialised in the order they are declared: the world needs the clock, the objects
// need the world, and arm needs its parent. The set is registered as "rig", the name by which the
// last test's ClipPlayer asks for it.
struct AnimationFixture : ::testing::Test {
    VirtualClock clock;
    World world{"anim", clock, 1};
    Object& model = world.createObject("Model");
    Object& arm = world.createObject("Arm", &model);
    std::shared_ptr<const AnimationSet> rig =
        AnimationLibrary::of(world).add("rig", Data::parse(kRig, "rig.yaml"));
    Vec3 armAt() const { return arm.transform().localPosition(); }
};

TEST(AnimationClip, SamplesKeysLinearlyAndHoldsTheEnds) {
    std::vector<Keyframe<Vec3>> keys{{0, {0, 0, 0}}, {1, {10, 0, 0}}, {3, {10, 4, 0}}};
    struct Case {
        float t;
        Vec3 expected;
    };
    // Time 2 lies half way between the keys at 1 and 3, so y is half of 4. Times -1 and 9 lie
    // outside the keys and must give the end values, not a line carried on.
    for (Case c : {Case{-1, {0, 0, 0}}, Case{0.25f, {2.5f, 0, 0}}, Case{1, {10, 0, 0}}, Case{2, {10, 2, 0}},
                   Case{9, {10, 4, 0}}}) {
        Vec3 v = sampleKeys(keys, c.t);
        EXPECT_LT(glm::length(v - c.expected), 1e-5f) << c.t;
    }
    std::vector<Keyframe<Quat>> turn{{0, quatFromEuler({0, 0, 0})}, {1, quatFromEuler({0, 90, 0})}};
    EXPECT_NEAR(eulerFromQuat(sampleKeys(turn, 0.5f)).y, 45, 1e-3f);

    AnimationClip loop;
    loop.length = 2;
    loop.loop = true;
    // With a length of 2, time 5 wraps round to 1 when looping and is held at 2 when not.
    EXPECT_FLOAT_EQ(loop.clipTime(5), 1);
    loop.loop = false;
    EXPECT_FLOAT_EQ(loop.clipTime(5), 2);
}

TEST(AnimationClip, FaultyDataNamesTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (Case c :
         {Case{"clips: {A: {tracks: {X: {position: [[0, 1, 2]]}}}}", "[time, x, y, z]"},
          Case{"clips: {A: {tracks: {X: {position: [[1, 0, 0, 0], [0, 0, 0, 0]]}}}}", "time order"},
          Case{"clips: {A: {speed: 2}}", "unknown"},
          Case{"parameters: {P: int}\nlayers:\n  - states: {S: Nope}", "no such clip"},
          Case{"parameters: {P: int}\nlayers:\n  - states: {S: ~}\n    transitions: [{to: S, when: Q}]",
               "no such parameter: Q"},
          Case{"parameters: {P: int}\nlayers:\n  - states: {S: ~}\n    transitions: [{to: S, when: P}]",
               "needs a comparison"}}) {
        try {
            AnimationSet::fromData("bad", Data::parse(c.text, "bad.yaml"));
            // Reached when the faulty text was accepted: without an exception the catch is
            // skipped, and the case would pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_EQ(e.file(), "bad.yaml");
        }
    }
}

TEST_F(AnimationFixture, ParametersSwitchStatesAndTriggersAreUsedUp) {
    auto& animator = model.add<Animator>();
    animator.setController(rig);
    animator.step(0.1f);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_FALSE(animator.setBool("BaseAnimation", true));  // wrong type
    EXPECT_FALSE(animator.setInteger("Nope", 1));
    ASSERT_TRUE(animator.setInteger("BaseAnimation", 1));
    // The transition to Walk has no fade, so 0.2 s at speed 2 puts the clip at 0.4 s, where z is
    // 0.4 of 2.
    animator.step(0.2f);  // the walk runs at twice its clip's speed
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_NEAR(armAt().z, 0.8f, 1e-4f);

    // Back to idle over half a second: half way, the arm is half way between the two poses.
    animator.setInteger("BaseAnimation", 0);
    // Walk goes on running while it fades out: 0.4 s plus 0.25 s at speed 2 gives 0.9 s. The state
    // being faded to is already the current one.
    animator.step(0.25f);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_TRUE(animator.isInTransition());
    EXPECT_NEAR(armAt().z, 0.9f, 1e-3f);  // walk at 0.9 s of its clip (z = 1.8) halfway to idle (z = 0)
    animator.step(0.3f);
    EXPECT_FALSE(animator.isInTransition());
    EXPECT_NEAR(armAt().z, 0, 1e-4f);

    animator.setTrigger("Hit");
    animator.step(0.1f);
    EXPECT_EQ(animator.currentState(), "Flinch");
    EXPECT_FALSE(animator.getBool("Hit"));
    // Flinch's last key is at 0.25 s, and 0.1 s plus 0.2 s goes beyond it.
    animator.step(0.2f);  // the flinch has played once: back to idle by exit time
    animator.step(0.01f);
    EXPECT_EQ(animator.currentState(), "Idle");
    // The idle clip does not drive the scale: once the flinch is over it is back at rest, and stays
    // where other code puts it.
    EXPECT_NEAR(model.transform().localScale().x, 1, 1e-4f);
    model.transform().setLocalScale(Vec3(3));
    animator.step(0.1f);
    EXPECT_NEAR(model.transform().localScale().x, 3, 1e-4f);
}

TEST_F(AnimationFixture, LayerWeightBlendsOverTheLayersBelow) {
    auto& animator = model.add<Animator>();
    animator.setController(rig);
    EXPECT_EQ(animator.layerIndex("Arms"), 1);
    animator.setBool("Shoot", true);
    animator.step(0.1f);
    EXPECT_EQ(animator.currentState(1), "Aim");
    EXPECT_NEAR(armAt().x, 2, 1e-4f);  // idle's 0 and aim's 4 at weight 0.5
    EXPECT_NEAR(eulerFromQuat(arm.transform().localRotation()).y, 45, 1e-2f);
    animator.setLayerWeight(1, 1);
    animator.step(0.1f);
    EXPECT_NEAR(armAt().x, 4, 1e-4f);
    // Shoot is still set, so the layer stays in Aim but must add nothing. Idle has no rotation
    // track, so the turn has to return to rest without a clip driving it there.
    animator.setLayerWeight(1, 0);
    animator.step(0.1f);
    EXPECT_NEAR(armAt().x, 0, 1e-4f);
    EXPECT_NEAR(eulerFromQuat(arm.transform().localRotation()).y, 0, 1e-2f);
}

TEST_F(AnimationFixture, ClipPlayerPlaysOnceRewindsAndChangesSpeed) {
    auto& player = model.add<ClipPlayer>();
    player.setClips(rig);
    EXPECT_FALSE(player.play("Missing"));
    ASSERT_TRUE(player.play("Fire"));
    EXPECT_TRUE(player.isPlaying("Fire"));
    player.step(0.1f);
    EXPECT_NEAR(armAt().y, 0.5f, 1e-4f);
    // From the start, 0.1 s at speed 2 reaches the key at 0.2 s, where y = 1. Without the rewind
    // the clip would stand at 0.3 s, where y = 0.5.
    player.rewind("Fire");
    player.setSpeed("Fire", 2);
    player.step(0.1f);
    EXPECT_NEAR(armAt().y, 1, 1e-4f);
    player.step(0.25f);  // past the end: stops on the last frame
    EXPECT_FALSE(player.isPlaying());
    EXPECT_NEAR(armAt().y, 0, 1e-4f);

    // Playing another clip stops the first; a looping clip keeps going.
    player.play("Fire");
    player.play("Walk");
    EXPECT_FALSE(player.isPlaying("Fire"));
    // Walk lasts 1 s, so 1.5 s wraps to 0.5 s and z = 1. The speed of 2 belongs to the animator's
    // state, not to the clip, and does not count here.
    player.step(1.5f);
    EXPECT_TRUE(player.isPlaying("Walk"));
    EXPECT_NEAR(armAt().z, 1, 1e-4f);
    // The player's wrap mode, even when set during play, wins over the clip's own loop flag.
    player.wrapMode = ClipPlayer::WrapMode::Once;
    player.step(1);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(AnimationFixture, ComponentsLoadTheirFileByNameAndRunWithTheFrame) {
    auto& player = model.add<ClipPlayer>();
    player.clips = "rig";
    player.clip = "Fire";
    player.playAutomatically = true;
    player.awake();  // as a data-built component would, with its fields set first
    world.frame(0.02f);
    EXPECT_TRUE(player.isPlaying("Fire"));
    // With the frame above this makes 31 frames, or 0.62 s, past the 0.4 s that Fire lasts.
    for (int i = 0; i < 30; ++i) world.frame(0.02f);
    EXPECT_FALSE(player.isPlaying());

    Object& other = world.createObject("Other");
    auto& animator = other.add<Animator>();
    animator.controller = "missing";
    animator.awake();
    EXPECT_FALSE(world.errors().empty());  // a missing file is reported, not a crash
    animator.step(0.1f);
}

}  // namespace
}  // namespace hb::test
