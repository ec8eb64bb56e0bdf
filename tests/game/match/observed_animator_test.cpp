/*
 * Checks how one animator's state reaches another through a track that interpolates between timed
 * states. The fixture sets a pose on the owner and packs it into floats; a test then passes those
 * floats to the copy, either sampled from the track or directly, and reads back what the copy
 * shows. Both animators use the same controller, so the packed values line up by position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/animation_library.h"
#include "engine/animation/animator.h"
#include "engine/core/clock.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/match/network/observed_animator.h"
#include "online/rooms/observed_track.h"

namespace hb::test {
namespace {

// Three ints and one bool give the four packed pose values, and two layers give two weights. Speed
// and Hop are declared too but are not among the packed values.
constexpr const char* kBody = R"(
parameters: {BaseAnimation: int, SubAnimation: int, WeaponType: int, Shoot: bool, Speed: float, Hop: trigger}
layers:
  - {name: Body, states: {Idle: ~}}
  - {name: Arms, states: {Empty: ~}}
clips: {}
)";

struct Pose {
    int base, sub, weapon;
    bool shoot;
};

struct ObservedAnimatorFixture : ::testing::Test {
    VirtualClock clock;
    World world{"anim", clock, 1};
    std::shared_ptr<const AnimationSet> body =
        AnimationLibrary::of(world).add("body", Data::parse(kBody, "body.yaml"));
    // Declared after world and body because make uses both, and members are initialised in the
    // order of declaration.
    Animator& owner = make("Owner");
    Animator& copy = make("Copy");
    Animator& make(const char* name) {
        auto& a = world.createObject(name).add<Animator>();
        a.setController(body);
        return a;
    }
    // Overwrites all four parameters of the owner and the weight of layer 1, Arms, so nothing
    // carries over from the previous call.
    std::vector<float> packed(Pose p, float armsWeight = 1) {
        owner.setInteger("BaseAnimation", p.base);
        owner.setInteger("SubAnimation", p.sub);
        owner.setInteger("WeaponType", p.weapon);
        owner.setBool("Shoot", p.shoot);
        owner.setLayerWeight(1, armsWeight);
        return packAnimator(owner);
    }
    Pose shown() const {
        return {copy.getInteger("BaseAnimation"), copy.getInteger("SubAnimation"),
                copy.getInteger("WeaponType"), copy.getBool("Shoot")};
    }
};

bool same(Pose a, Pose b) {
    return a.base == b.base && a.sub == b.sub && a.weapon == b.weapon && a.shoot == b.shoot;
}

// The room interpolates every value between two states; a copy must only ever show one of them.
TEST_F(ObservedAnimatorFixture, ACopyShowsOnlyPosesThatWereSentNeverOnesInBetween) {
    // Neighbouring poses differ in several values at once: halfway from run to idle, base would be
    // 3.5 and weapon 1, which no one sent.
    const Pose run{7, 0, 2, false}, idle{0, 0, 0, true}, strafe{1, 3, 3, false}, crouch{4, -1, 3, true};
    const Pose sequence[] = {run, idle, strafe, crouch, run};
    online::ObservedTrack track;
    for (size_t i = 0; i < std::size(sequence); ++i)
        track.push(static_cast<double>(i), {Vec3(0), Quat(1, 0, 0, 0), packed(sequence[i])});
    EXPECT_EQ(packed(run).size(), 4u + 1 + 2) << "ints and bools, the check, the layer weights";
    // A thousand samples for each gap of one second test times close to the sent states as well as
    // midway.
    for (double t = 0; t <= 4.0; t += 0.001) {
        applyAnimator(copy, track.sample(t)->animator);
        Pose s = shown();
        bool sent = false;
        for (Pose p : sequence) sent = sent || same(s, p);
        ASSERT_TRUE(sent) << "at " << t << ": base " << s.base << " sub " << s.sub << " weapon " << s.weapon;
    }
    EXPECT_TRUE(same(shown(), run));
    // Weights follow smoothly: a death lowers the arms layer.
    track.push(5.0, {Vec3(0), Quat(1, 0, 0, 0), packed({5, 0, 0, false}, 0)});
    // Halfway from 1 to 0 the weight is 0.5, although the pose values at this time lie between two
    // states.
    applyAnimator(copy, track.sample(4.5)->animator);
    EXPECT_NEAR(copy.layerWeight(1), 0.5f, 1e-4);
    applyAnimator(copy, track.sample(5.0)->animator);
    EXPECT_EQ(copy.getInteger("BaseAnimation"), 5);
}

TEST_F(ObservedAnimatorFixture, ValuesThatDoNotFitLeaveTheCopyAsItWas) {
    applyAnimator(copy, packed({1, 2, 3, true}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> good = packed({7, 0, 2, false});
    std::vector<float> shorter(good.begin(), good.end() - 1), notFinite = good, wrongCheck = good;
    notFinite[0] = nan;
    // Index 4 is the check, right after the four pose values; the rest of this vector stays valid.
    wrongCheck[4] += 3;
    for (const auto& bad : {std::vector<float>{}, shorter, notFinite, wrongCheck}) {
        EXPECT_FALSE(applyAnimator(copy, bad));
        EXPECT_TRUE(same(shown(), {1, 2, 3, true}));
    }
    // A huge pose number with a matching check is clamped before it becomes an int.
    const float huge = 3e9f;
    // 3e9 is beyond a 32-bit int, and converting such a float directly is undefined. With the
    // other values at 0, the matching check is its square.
    EXPECT_TRUE(applyAnimator(copy, {huge, 0, 0, 0, huge * huge, 1, 1}));
    EXPECT_EQ(copy.getInteger("BaseAnimation"), 1000);
}

}  // namespace
}  // namespace hb::test
