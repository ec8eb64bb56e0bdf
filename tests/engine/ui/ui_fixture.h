// A world with an interface on a 1920x1080 window, and helpers that touch it like a finger.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rect_transform.h"

namespace hb::test {

// A menu-like receiver of control operations.
class Shop : public Component {
    HB_COMPONENT(Shop)
  public:
    int opened = 0;
    // -1 means nothing chosen yet, so index 0 still counts as a choice.
    int selected = -1;
    void open() { ++opened; }
    void select(int i) { selected = i; }
};

struct UiFixture : ::testing::Test {
    // The order of these members matters: world is built with clock, ui lives in world's services,
    // and input is taken from ui.
    VirtualClock clock;
    World world{"ui", clock, 1};
    InterfaceSystem& ui = world.services().emplace<InterfaceSystem>(world);
    Input& input = ui.input();
    Object* canvas = nullptr;

    UiFixture() {
        // The component types are registered before the first object takes one.
        registerUiComponents(world.registry());
        input.setScreenSize({1920, 1080});
        canvas = &world.createObject("Canvas");
        canvas->add<RectTransform>();
        canvas->add<Canvas>();
    }
    // A null parent puts the element straight on the canvas.
    Object& element(const std::string& name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        Object& o = world.createObject(name, parent ? parent : canvas);
        o.add<RectTransform>().place(anchor, pos, size);
        return o;
    }
    // The world steps before the input moves on to its next frame, so events sent since the last
    // call reach this step.
    void frame(double dt = 1.0 / 60) {
        world.frame(dt);
        input.beginFrame();
    }
    // Runs no frame, so a drag or a hold can place frames between Down and Up.
    void send(PointerPhase phase, Vec2 at, int id = kFirstTouchId, bool touch = true) {
        input.handle(PointerEvent{id, phase, at, touch});
    }
    void tap(Vec2 at, int id = kFirstTouchId) {
        send(PointerPhase::Down, at, id);
        send(PointerPhase::Up, at, id);
        frame();
    }
};

}  // namespace hb::test
