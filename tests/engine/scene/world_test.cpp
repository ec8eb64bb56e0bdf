/*
 * Steps a World by hand, frame by frame, and checks what its objects, components, routines,
 * timers, tweens and messages did. The fixture gives each test a new clock, journal and world, and
 * the Recorders it makes write their callbacks to that one journal. Destruction, posted work and
 * timed calls take effect inside a frame, so tests act, run frames and only then compare. The last
 * test uses no fixture: it builds several worlds on one clock to show that they share nothing
 * else.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/scene/registry.h"
#include "engine/scene/test_components.h"
#include "engine/scene/world.h"

namespace hb::test {
namespace {

struct WorldFixture : ::testing::Test {
    VirtualClock clock;
    Journal journal;  // outlives the world, whose objects write to it as they go
    World world{"test", clock, 7};
    // The component is already awake when add() returns, so its awake is not in the journal; tests
    // that need that line must attach the journal before adding.
    Recorder& make(Object& o, std::string label) {
        auto& r = o.add<Recorder>();
        r.journal = &journal;
        r.label = std::move(label);
        return r;
    }
    // At the default step 30 frames are half a second of game time; the counts in the tests below
    // rest on this.
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
};

TEST_F(WorldFixture, CallbacksRunInLifeCycleOrder) {
    auto& o = world.createObject("a");
    // Components added in code wake at once; the journal is set after awake, so attach it first.
    auto r = std::make_unique<Recorder>();
    r->journal = &journal;
    r->label = "a";
    o.addConfigured(std::move(r), true);
    frames(2);
    o.setActive(false);
    o.setActive(true);
    world.destroy(o);
    frames(1);
    // The second enable brings no second start, and the destroyed object still gets one update in
    // its last frame before disable and destroy.
    std::vector<std::string> want{"a.awake",   "a.enable", "a.start",  "a.update",  "a.update",
                                  "a.disable", "a.enable", "a.update", "a.disable", "a.destroy"};
    EXPECT_EQ(journal.lines, want);
}

TEST_F(WorldFixture, HandlesEmptyOnceDestroyed) {
    auto& parent = world.createObject("p");
    auto& child = world.createObject("c", &parent);
    Handle<Object> hp = &parent, hc = &child;
    Handle<Recorder> hr = &child.add<Recorder>();
    // Only the parent is named, yet the child and the child's component must go with it.
    world.destroy(parent);
    EXPECT_TRUE(hc);  // destruction waits for the end of the frame
    frames(1);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(world.find("p"), nullptr);
}

TEST_F(WorldFixture, InactiveParentHidesChildrenAndStopsTheirUpdates) {
    auto& parent = world.createObject("p");
    auto& child = world.createObject("c", &parent);
    make(child, "c");
    parent.setActive(false);
    // Drops what the deactivation itself recorded, so the check below covers the frame alone.
    journal.lines.clear();
    frames(1);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    // The plain search passes over inactive objects; passing true includes them.
    EXPECT_EQ(parent.getInChildren<Recorder>(), nullptr);
    EXPECT_NE(parent.getInChildren<Recorder>(true), nullptr);
}

// The coroutine keeps the pointer across its waits, so the int must outlive the routine. Stage 1
// is set before the first wait, 2 after a second and 3 one frame later.
Routine countdown(Recorder&, int* stage) {
    *stage = 1;
    co_await wait(1.0);
    *stage = 2;
    co_await nextFrame();
    *stage = 3;
}

// Sets after only once the awaited countdown has run to its end, which shows that control came
// back from the nested routine.
Routine outer(Recorder& r, int* stage, int* after) {
    co_await countdown(r, stage);
    *after = 1;
}

TEST_F(WorldFixture, RoutinesWaitNestAndStopByName) {
    auto& r = make(world.createObject("a"), "a");
    int stage = 0, after = 0;
    r.startRoutine(outer(r, &stage, &after), "outer");
    EXPECT_EQ(stage, 1);  // runs to the first wait at once
    frames(30);
    EXPECT_EQ(stage, 1);
    // With the 30 before, that is 61 frames: 60 for the one-second wait and one for nextFrame().
    frames(31);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(r.isRoutineRunning("outer"));

    int stage2 = 0, after2 = 0;
    r.startRoutine(outer(r, &stage2, &after2), "again");
    // Stopping the outer routine by name must also end the countdown it is waiting on, or stage2
    // would move past 1.
    r.stopRoutine("again");
    frames(120);
    EXPECT_EQ(stage2, 1);
}

TEST_F(WorldFixture, RoutinesTimersAndTweensEndWithTheirComponent) {
    auto& o = world.createObject("a");
    auto& r = make(o, "a");
    int stage = 0, fired = 0;
    float tweened = 0;
    r.startRoutine(countdown(r, &stage));
    r.after(0.5f, [&] { ++fired; });
    r.tween(1.0f, [&](float t) { tweened = t; });
    // Removes the component alone; its object stays. The 120 frames that follow last two seconds,
    // longer than the wait, the timer and the tween, so any survivor would show.
    world.destroy(r);
    frames(120);
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(tweened, 0);
}

TEST_F(WorldFixture, InvokeByNameOnceAndRepeating) {
    auto& r = make(world.createObject("a"), "a");
    r.invoke("Hit", 0.5f);
    // 20 frames are about 0.33 s, short of the 0.5 s delay; 40 are about 0.67 s, past it.
    frames(20);
    EXPECT_EQ(r.hits, 0);
    frames(20);
    EXPECT_EQ(r.hits, 1);
    r.invokeRepeating("Hit", 0.0f, 0.25f);
    frames(61);  // about a second: the call at 0 and every quarter second after
    // One hit is left from before. Calls at 0, 0.25, 0.5, 0.75 and 1 second make five more, and
    // the lower bound allows for the last falling just outside the frames run.
    EXPECT_GE(r.hits, 1 + 4);
    EXPECT_LE(r.hits, 1 + 5);
    r.cancelInvoke("Hit");
    int before = r.hits;
    frames(60);
    EXPECT_EQ(r.hits, before);
}

TEST_F(WorldFixture, TweenReachesItsEndAndCompletes) {
    auto& r = make(world.createObject("a"), "a");
    float value = 0;
    bool done = false;
    r.tween(0.5f, [&](float t) { value = t; }).ease(Ease::OutQuad).onComplete([&] { done = true; });
    // About 0.17 s of 0.5 s, so the eased value must lie strictly between its ends.
    frames(10);
    EXPECT_GT(value, 0);
    EXPECT_LT(value, 1);
    frames(30);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(done);
}

TEST_F(WorldFixture, MessagesReachOnlyMatchingReceivers) {
    auto& parent = world.createObject("p");
    auto& child = world.createObject("c", &parent);
    auto& rp = make(parent, "p");
    auto& rc = make(child, "c");
    // The returned count is the number of receivers that took the message. The child ends with 1 +
    // 3 = 4 hits and the parent, reached only by the upward call, with 3.
    EXPECT_EQ(child.sendMessage("Hit"), 1);
    EXPECT_EQ(child.sendMessageUpwards("HitBy", Value{3}), 2);
    EXPECT_EQ(child.sendMessage("NoSuchOperation"), 0);
    EXPECT_EQ(child.sendMessage("HitBy", Value{std::string("x")}), 0);  // wrong argument type is dropped
    EXPECT_EQ(parent.broadcastMessage("Say", Value{std::string("hi")}), 2);
    EXPECT_EQ(rc.hits, 4);
    EXPECT_EQ(rp.hits, 3);
    EXPECT_EQ(rc.lastText, "hi");
}

TEST_F(WorldFixture, ExceptionInACallbackIsReportedNotFatal) {
    struct Thrower : Recorder {
        void update() override { throw std::runtime_error("boom"); }
    };
    world.createObject("t").add<Thrower>();
    make(world.createObject("b"), "b");
    frames(1);
    ASSERT_FALSE(world.errors().empty());
    EXPECT_NE(world.errors().front().find("boom"), std::string::npos);
    // The other object must still get its update in the frame in which the first one threw.
    EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "b.update"), journal.lines.end());
}

TEST_F(WorldFixture, PostedWorkRunsOnTheNextFrame) {
    int ran = 0;
    std::thread other([&] { world.post([&] { ++ran; }); });
    // Joining first makes sure the work is queued before the check; the zero then shows that
    // post() did not run it on the calling thread.
    other.join();
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(WorldFixture, FixedStepsFollowGameTimeAndInterpolate) {
    struct Stepper : Recorder {
        int steps = 0;
        void fixedUpdate() override {
            ++steps;
            transform().translate({1, 0, 0});
        }
    };
    auto& o = world.createObject("s");
    auto& s = o.add<Stepper>();
    o.transform().interpolate = true;
    world.frame(0.05);  // two and a half steps of 0.02
    EXPECT_EQ(s.steps, 2);
    // Two steps use 0.04 of the 0.05 s; the 0.01 s left is half a step.
    EXPECT_NEAR(world.interpolationAlpha(), 0.5f, 1e-3f);
    Vec3 drawn = Vec3(o.transform().drawMatrix(world.interpolationAlpha())[3]);
    // The last two steps ended at x = 1 and x = 2, so halfway between them is 1.5. Column 3 of the
    // matrix holds the translation.
    EXPECT_NEAR(drawn.x, 1.5f, 1e-4f);
    // At scale 0 real time still passes but game time does not, so no step may run.
    world.setTimeScale(0);
    world.frame(0.05);
    EXPECT_EQ(s.steps, 2);
}

TEST(Worlds, SameSeedSameRunAndNoSharedState) {
    VirtualClock clock;
    std::vector<std::unique_ptr<World>> worlds;
    for (int i = 0; i < 10; ++i)
        worlds.push_back(std::make_unique<World>("w" + std::to_string(i), clock, 99));
    std::vector<uint64_t> firsts;
    for (auto& w : worlds) {
        w->createObject("only-here");
        // The worlds differ in name but share seed 99, so the first draws must be equal; a
        // generator common to all of them would give ten different values.
        firsts.push_back(w->random().next());
    }
    for (auto v : firsts) EXPECT_EQ(v, firsts.front());
    // Destroys the object in one world only; its namesake in the next must remain.
    worlds[3]->destroy(*worlds[3]->find("only-here"));
    worlds[3]->frame(0.016);
    EXPECT_EQ(worlds[3]->find("only-here"), nullptr);
    EXPECT_NE(worlds[4]->find("only-here"), nullptr);
    World other("x", clock, 100);
    EXPECT_NE(other.random().next(), firsts.front());
}

}  // namespace
}  // namespace hb::test
