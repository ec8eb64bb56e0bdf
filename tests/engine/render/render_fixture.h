// A hidden window, a renderer and a world with a camera looking along +z from z = -5, for tests
// that draw offscreen and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb::test {

// Channels are ints rather than bytes, so differences can go negative before the absolute value is
// taken.
struct Pixel {
    int r, g, b, a;
    // Sums the red, green and blue differences, from 0 to 765, and leaves alpha out. Pure red
    // against pure blue gives 255 + 0 + 255 = 510.
    int distance(const Pixel& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// Rows follow each other without padding, four bytes a pixel; x and y must lie inside the image.
inline Pixel pixelAt(const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

struct RenderFixture : ::testing::Test {
    static constexpr int kWidth = 160, kHeight = 120;
    VirtualClock clock;
    // Declared before the renderer, which is built from it: members are built in this order and
    // destroyed in reverse.
    Window window{
        WindowOptions{.title = "test", .width = kWidth, .height = kHeight, .hidden = true, .vsync = false}};
    Renderer renderer{window};
    World world{"render-test", clock, 1};
    // Points to a component that belongs to the world, as sun does; both are set in SetUp.
    Camera* camera = nullptr;
    Light* sun = nullptr;

    void SetUp() override {
        auto& cam = world.createObject("camera");
        cam.transform().setPosition({0, 0, -5});
        camera = &cam.add<Camera>();
        auto& light = world.createObject("sun");
        light.transform().setEuler({50, 30, 0});
        sun = &light.add<Light>();
    }

    // Returns the component by reference so a test can adjust it before drawing.
    MeshRenderer& addShape(const std::string& name, const std::string& mesh, Vec3 position, Color color,
                           Vec3 scale = Vec3(1)) {
        auto& o = world.createObject(name);
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        auto& r = o.add<MeshRenderer>();
        r.mesh = mesh;
        r.material.color = color;
        return r;
    }

    // Renders one frame and then reads it back; without an overlay only the world is drawn.
    Image draw(const DrawList2D* overlay = nullptr) {
        renderer.render(world, overlay);
        return renderer.captureScreenshot();
    }
    Pixel centre(const Image& img) const { return pixelAt(img, img.width / 2, img.height / 2); }
};

}  // namespace hb::test
