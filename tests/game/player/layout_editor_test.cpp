// The layout editor as a player uses it: drags and taps on the real editor scene, saved layouts
// across a restart, and the per-mode separation of the stored keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/client.h"
#include "engine/device/display.h"
#include "engine/input/input_events.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rect_transform.h"
#include "game/boot/game.h"
#include "game/foundation/save_manager.h"
#include "game/player/ui_controller.h"
#include "game/test_client.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// Built from the source directory, so the tests find the data whatever the working directory is.
const std::string kData = std::string(HB_SOURCE_DIR) + "/data";
constexpr double kFrame = 1.0 / 60;
// Indices into UIController::buttons. They must match the order of that list in the scene, because
// the tests drag by name and then check by index.
constexpr int kJoystick = 0, kJump = 1, kCrouch = 2;

// Runs a headless client on the editor scene with a profile directory of its own, and turns taps
// and drags into pointer events.
class LayoutEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's profile,
        // and the removal clears leftovers of an earlier run that had the same id.
        profile_ = (fs::temp_directory_path() / ("hb-layout-" + std::to_string(::getpid()))).string();
        fs::remove_all(profile_);
        start();
    }
    void TearDown() override {
        // The client goes first, so that nothing is still using the directory when it is deleted.
        client_.reset();
        fs::remove_all(profile_);
    }
    // Serves as first start and as restart. The old client is destroyed before the new one is
    // made, so only what was written to the profile can carry over. References into the old world,
    // such as one from ui(), are invalid afterwards.
    void start() {
        client_.reset();
        ClientOptions o = testClientOptions("editor");
        o.dataRoot = kData;
        o.profileDir = profile_;
        client_ =
            makeTestClient(o, clock_, installGame, std::make_unique<HeadlessDisplay>(ScreenSize{1280, 720}));
        client_->interface().input().setScreenSize({1280, 720});
        // The user is set before the scene loads, so it is already known when the editor's objects
        // start.
        client_->world().service<SaveManager>().SetUser("anna");
        client_->world().loadSceneNow("ControlsEditor");
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Clock and client move by the same step, which keeps time read from the clock in line
            // with frame time.
            clock_.advance(kFrame);
            client_->frame(kFrame);
        }
    }
    UIController& ui() {
        UIController* c = UIController::instance(client_->world());
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // Editor stand-ins are no buttons: find them by their object's name.
    Vec2 centreOf(const std::string& name) {
        client_->interface().refresh();
        for (const auto& b : ui().buttons)
            if (b.element && b.element->name() == name) {
                // The centre is in canvas units and pointer events are in window pixels. At a
                // scale of 0.5, a centre of (400, 200) is touched at (200, 100).
                float scale = client_->world().findComponent<Canvas>()->scale();
                return b.element->get<RectTransform>()->centre() * scale;
            }
        // Names that are not in the editor's list, such as SaveUI, are looked up as ordinary tap
        // targets. A failed lookup fails the test with the reason.
        TapTarget t;
        std::string why;
        if (!client_->interface().locate(name, t, why)) ADD_FAILURE() << why;
        return t.centre;
    }
    void pointer(PointerPhase phase, Vec2 at) {
        // All phases share pointer id 7, so they form one gesture, and a frame after each event
        // lets it take effect before the next.
        client_->handle(PointerEvent{7, phase, at, true});
        frames(1);
    }
    void tap(const std::string& name) {
        Vec2 c = centreOf(name);
        pointer(PointerPhase::Down, c);
        pointer(PointerPhase::Up, c);
    }
    // A finger drag from the control's centre by `by` window pixels, in a few moves.
    void drag(const std::string& name, Vec2 by) {
        // The centre is read once, because the control moves with the finger. With a distance of
        // -200 the moves go to -50, -100, -150 and -200, and the release is at the last point.
        Vec2 c = centreOf(name);
        pointer(PointerPhase::Down, c);
        for (int i = 1; i <= 4; ++i) pointer(PointerPhase::Move, c + by * (i / 4.0f));
        pointer(PointerPhase::Up, c + by);
    }
    RectTransform& rect(int id) {
        return *ui().buttons[static_cast<size_t>(id)].element->get<RectTransform>();
    }
    float imageAlpha(int id) {
        return ui().buttons[static_cast<size_t>(id)].element->get<UiImage>()->color.a;
    }

    VirtualClock clock_;
    std::string profile_;
    std::unique_ptr<Client> client_;
};

TEST_F(LayoutEditor, NeverEditedModeShowsDefaultsWithSecondToLastOpacity) {
    UIController& c = ui();
    ASSERT_EQ(c.currentGameTag, "HideAndSeek");
    size_t steps = c.transparentGradation.size();
    // Counted from the end of the list: with five opacity steps this is index 3.
    EXPECT_EQ(c.currentTransparency, static_cast<int>(steps) - 2);
    EXPECT_FLOAT_EQ(imageAlpha(kJump), c.transparentGradation[steps - 2]);
    EXPECT_EQ(rect(kJump).anchoredPosition, Vec2(c.buttons[kJump].resetPose));
    EXPECT_EQ(rect(kJump).sizeDelta, c.GetScale(c.buttons[kJump].resetScale));
    EXPECT_FALSE(c.haveNotSavedChanges);
}

TEST_F(LayoutEditor, DraggedResizedLayoutComesBackAfterRestartAndLeavesOtherModesAlone) {
    UIController& c = ui();
    Vec2 before = rect(kJump).anchoredPosition;
    drag("Jump", {-200, -100});
    Vec2 moved = rect(kJump).anchoredPosition;
    // The drag is about 224 window pixels long, while the position is in canvas units, so the
    // bound leaves room for the canvas scale.
    EXPECT_GT(glm::length(moved - before), 100.0f);
    EXPECT_TRUE(c.haveNotSavedChanges);
    // The release of a drag is no tap: the size stays.
    EXPECT_EQ(c.buttons[kJump].currentScale, c.buttons[kJump].resetScale);

    tap("Crouch");
    // Holds only while the default is not the last size step, since a tap on the last step wraps
    // to 0.
    int crouchStep = c.buttons[kCrouch].resetScale + 1;
    EXPECT_EQ(c.buttons[kCrouch].currentScale, crouchStep);
    tap(std::string("ChangeTransparency"));
    // Read back instead of computed, so the check after the restart holds for any number of
    // opacity steps.
    int opacity = c.currentTransparency;
    tap("SaveUI");
    EXPECT_FALSE(c.haveNotSavedChanges);

    start();  // a cold start on the same storage
    UIController& again = ui();
    EXPECT_EQ(again.currentGameTag, "HideAndSeek");
    // A small tolerance allows for rounding when the position is stored and read back.
    EXPECT_NEAR(rect(kJump).anchoredPosition.x, moved.x, 0.01f);
    EXPECT_NEAR(rect(kJump).anchoredPosition.y, moved.y, 0.01f);
    EXPECT_EQ(again.buttons[kCrouch].currentScale, crouchStep);
    EXPECT_EQ(rect(kCrouch).sizeDelta, again.GetScale(crouchStep));
    EXPECT_EQ(again.currentTransparency, opacity);

    // The next mode still has the defaults.
    tap("NextGameMode");
    EXPECT_EQ(again.currentGameTag, "DeathRun");
    EXPECT_EQ(rect(kJump).anchoredPosition, Vec2(again.buttons[kJump].resetPose));
    EXPECT_EQ(again.buttons[kCrouch].currentScale, again.buttons[kCrouch].resetScale);
    EXPECT_EQ(again.currentTransparency, static_cast<int>(again.transparentGradation.size()) - 2);
    // Paging back must load the saved layout again, not the defaults just shown for the other
    // mode.
    tap("PreviousGameMode");
    EXPECT_NEAR(rect(kJump).anchoredPosition.x, moved.x, 0.01f);
}

TEST_F(LayoutEditor, SizeStepsWrapAndFixedControlsKeepTheirSize) {
    UIController& c = ui();
    Vec2 stickSize = rect(kJoystick).sizeDelta;
    tap("Joystick");
    // A step of -1 marks a control of fixed size: tapping it changes nothing and leaves nothing to
    // save.
    EXPECT_EQ(c.buttons[kJoystick].currentScale, -1);
    EXPECT_EQ(rect(kJoystick).sizeDelta, stickSize);
    EXPECT_FALSE(c.haveNotSavedChanges);

    int steps = static_cast<int>(c.scaleGradation.size());
    // Steps up from the default to the last size. With five sizes and a default of 2, two calls
    // reach index 4, and the tap below then wraps to 0.
    for (int i = c.buttons[kJump].resetScale; i < steps - 1; ++i) c.ChangeElementScale(kJump);
    EXPECT_EQ(c.buttons[kJump].currentScale, steps - 1);
    tap("Jump");
    EXPECT_EQ(c.buttons[kJump].currentScale, 0);
    EXPECT_EQ(rect(kJump).sizeDelta, c.GetScale(0));
}

TEST_F(LayoutEditor, PagingAwayDiscardsUnsavedChangesAndResetShowsTheLastOpacity) {
    UIController& c = ui();
    drag("Jump", {-150, 0});
    // Together with the drag this leaves both a position and a size unsaved, so paging has to
    // discard each of them.
    c.ChangeElementScale(kCrouch);
    tap("NextGameMode");
    tap("PreviousGameMode");
    EXPECT_FALSE(c.haveNotSavedChanges);
    EXPECT_EQ(rect(kJump).anchoredPosition, Vec2(c.buttons[kJump].resetPose));
    EXPECT_EQ(c.buttons[kCrouch].currentScale, c.buttons[kCrouch].resetScale);

    drag("Jump", {-150, 0});
    tap("ResetUI");
    // A reset is itself an unsaved change, even though it returns controls to their default
    // places.
    EXPECT_TRUE(c.haveNotSavedChanges);
    EXPECT_EQ(rect(kJump).anchoredPosition, Vec2(c.buttons[kJump].resetPose));
    size_t steps = c.transparentGradation.size();
    // A reset picks the last opacity, while a mode that was never edited starts one step before
    // it: index 4 against 3 with five steps. That difference lets the restart below show that the
    // reset was not stored.
    EXPECT_EQ(c.currentTransparency, static_cast<int>(steps) - 1);
    EXPECT_FLOAT_EQ(imageAlpha(kJump), c.transparentGradation[steps - 1]);
    // The look label keeps its own opacity.
    EXPECT_FLOAT_EQ(imageAlpha(8), 0x33 / 255.0f);
    // A reset is stored only on saving.
    start();
    EXPECT_EQ(ui().currentTransparency, static_cast<int>(steps) - 2);
}

}  // namespace
}  // namespace hb
