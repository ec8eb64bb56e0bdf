// Draws a small toy-like scene at the top quality level and writes it as a PNG: to $HB_SHOT_DIR when
// set (for looking at it), otherwise to the test's temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/clock.h"
#include "engine/render/camera.h"
#include "engine/render/image_file.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb::test {
namespace {

// Builds pieces of the scene into a world it only refers to, so that world must outlive it. The
// character method assembles its figure from shape calls parented to one root.
struct Demo {
    World& world;
    Object& shape(const char* name, const char* mesh, Vec3 pos, Vec3 scale, Color color, bool isStatic,
                  const char* texture = "", Object* parent = nullptr) {
        auto& o = world.createObject(name, parent);
        // Position and scale are local: for a part of a character they are relative to its root,
        // so placing or turning the root carries the part along.
        o.transform().setLocalPosition(pos);
        o.transform().setLocalScale(scale);
        auto& r = o.add<MeshRenderer>();
        r.mesh = mesh;
        r.material.color = color;
        r.material.texture = texture;
        r.isStatic = isStatic;
        return o;
    }
    // A blocky character: body, head with eyes, arms and legs.
    Object& character(const char* name, Vec3 pos, float yaw, Color shirt, Color trousers) {
        // The root sits at ground level between the feet. Legs are centred at 0.35 and 0.7 tall,
        // so they reach from 0 to 0.7, where the body, centred at 1.05, begins.
        auto& root = world.createObject(name);
        root.transform().setPosition(pos);
        root.transform().setEuler({0, yaw, 0});
        Color skin(1.0f, 0.82f, 0.62f);
        shape("body", "cube", {0, 1.05f, 0}, {0.6f, 0.7f, 0.35f}, shirt, false, "", &root);
        shape("head", "cube", {0, 1.65f, 0}, {0.45f, 0.45f, 0.45f}, skin, false, "", &root);
        // The head's front is at z = -0.225, so slabs centred at -0.23 and 0.02 thick stick out by
        // 0.015 and are not buried in it. The face looks towards -z, the side the camera is on.
        for (float x : {-0.1f, 0.1f})
            shape("eye", "cube", {x, 1.7f, -0.23f}, {0.07f, 0.09f, 0.02f}, Color(0.1f, 0.1f, 0.15f), false,
                  "", &root);
        shape("mouth", "cube", {0, 1.55f, -0.23f}, {0.16f, 0.04f, 0.02f}, Color(0.7f, 0.2f, 0.2f), false, "",
              &root);
        // An offset of 0.4 less half the arm's width, 0.1, meets the side of the body at 0.3.
        for (float x : {-0.4f, 0.4f})
            shape("arm", "cube", {x, 1.05f, 0}, {0.2f, 0.65f, 0.22f}, shirt, false, "", &root);
        for (float x : {-0.15f, 0.15f})
            shape("leg", "cube", {x, 0.35f, 0}, {0.25f, 0.7f, 0.28f}, trousers, false, "", &root);
        // Handing back the root lets the caller attach components to the whole figure, as the
        // outline below does.
        return root;
    }
};

TEST(DemoScene, ScreenshotOfAToyScene) {
    VirtualClock clock;
    Window window(
        WindowOptions{.title = "demo", .width = 640, .height = 360, .hidden = true, .vsync = false});
    // Declared after the window it draws to, so it is destroyed first.
    Renderer renderer(window);
    renderer.setQualityLevel(5);
    World world("demo", clock, 3);
    Demo d{world};

    auto& env = world.createObject("environment").add<Environment>();
    env.skyTop = Color(0.25f, 0.55f, 0.95f);
    env.skyHorizon = Color(0.75f, 0.9f, 1.0f);
    // Matches the horizon colour, so distant pieces fade into the sky instead of standing out
    // against it.
    env.fogColor = Color(0.75f, 0.9f, 1.0f);
    env.fogStart = 25;
    env.fogEnd = 90;
    auto& sunObject = world.createObject("sun");
    sunObject.transform().setEuler({45, -35, 0});
    sunObject.add<Light>().intensity = 1.0f;

    auto& camObject = world.createObject("camera");
    camObject.transform().setPosition({1.5f, 4.2f, -9.5f});
    camObject.transform().setEuler({18, -8, 0});
    camObject.add<Camera>().fieldOfView = 55;

    d.shape("ground", "plane", {0, 0, 6}, {6, 1, 6}, Color(1, 1, 1), true, "noise(#8fd14f, #6cbf3a, 16, 2)");
    // The slab spans y = -0.01 to 0.03, which lifts its top clear of the ground plane; two
    // surfaces at the same height would flicker.
    d.shape("path", "cube", {0, 0.01f, 2}, {2.2f, 0.04f, 14}, Color(1, 1, 1), true,
            "checker(#f4e1b5, #e9cf98, 6)");
    // The remainder picks the column and the integer quotient the row. For i = 3 that gives x =
    // -2.4, y = 1.5 and z = 2.2, the upper crate of the second column.
    for (int i = 0; i < 4; ++i)
        // NOLINTNEXTLINE(bugprone-integer-division): two rows of two crates
        d.shape("crate", "cube", {-3.5f + (i % 2) * 1.1f, 0.5f + (i / 2) * 1.0f, 2 + (i % 2) * 0.2f}, Vec3(1),
                Color(1, 1, 1), true, "stripes(#f2a541, #e08b2b, 4, 90)");
    d.shape("ramp", "wedge", {3.5f, 0.6f, 3}, {2, 1.2f, 2.5f}, Color(0.95f, 0.35f, 0.4f), true)
        .transform()
        .setEuler({0, 180, 0});
    d.shape("tower", "cylinder", {5, 1.5f, 8}, {1.6f, 1.5f, 1.6f}, Color(0.95f, 0.95f, 0.9f), true,
            "stripes(#ffffff, #ff6b6b, 6, 0)");
    d.shape("roof", "cone", {5, 3.6f, 8}, {2.2f, 1.2f, 2.2f}, Color(0.35f, 0.45f, 0.95f), true);
    d.shape("wall", "cube", {-1, 1, 11}, {12, 2, 0.5f}, Color(0.98f, 0.85f, 0.5f), true,
            "checker(#fff3c4, #f7dd8a, 8)");
    d.shape("ball", "sphere", {-1.6f, 0.45f, -1.5f}, Vec3(0.9f), Color(0.25f, 0.7f, 1.0f), false,
            "stripes(#ffffff, #3aa0ff, 4, 45)");
    d.shape("pillar", "capsule", {2.6f, 1, -0.5f}, {0.6f, 0.5f, 0.6f}, Color(0.7f, 0.4f, 0.95f), false);

    d.character("red", {-0.6f, 0, 0.5f}, 20, Color(0.95f, 0.3f, 0.3f), Color(0.25f, 0.3f, 0.6f));
    auto& blue = d.character("blue", {1.3f, 0, 1.8f}, -25, Color(0.3f, 0.6f, 1.0f), Color(0.3f, 0.3f, 0.35f));
    blue.add<Outline>().color = Color(1, 0.85f, 0.1f);

    auto& lampObject = world.createObject("lamp");
    lampObject.transform().setPosition({-2.5f, 2, 0});
    auto& lamp = lampObject.add<Light>();
    lamp.lightType = LightType::Point;
    lamp.color = Color(1, 0.6f, 0.3f);
    lamp.range = 5;

    auto& signObject = world.createObject("sign");
    // Shares x and z with the red character, whose head ends at about 1.88, so the text floats
    // above it.
    signObject.transform().setPosition({-0.6f, 2.4f, 0.5f});
    auto& sign = signObject.add<TextMesh>();
    sign.text = "Hubbub!";
    sign.size = 0.45f;
    sign.bold = true;
    sign.billboard = true;

    auto& sparksObject = world.createObject("sparks");
    // Placed above the pillar, which has the same x and z.
    sparksObject.transform().setPosition({2.6f, 2.2f, -0.5f});
    auto& sparks = sparksObject.add<ParticleEmitter>();
    sparks.startColor = Color(1, 0.9f, 0.3f, 1);
    // Alpha runs from 1 to 0, so sparks fade out instead of vanishing abruptly.
    sparks.endColor = Color(1, 0.4f, 0.8f, 0);
    sparks.speed = 2;
    sparks.startSize = 0.35f;
    sparks.endSize = 0.2f;
    sparks.gravity = 2;
    // All 40 sparks are released at the start, so the world must run a frame before rendering for
    // them to appear in the picture.
    sparks.burstOnStart = 40;
    world.frame(0.3);  // start the emitter and let its sparks fly

    DrawList2D overlay;
    // The overlay is laid out for 1920 x 1080, three times the window's 640 x 360 on both axes, so
    // the quads below are in those larger units.
    overlay.targetSize = {1920, 1080};
    // The blur setting applies to quads added while it is on. It is switched off again before the
    // second quad, which is meant to be plain.
    overlay.setBlurBehind(true);
    overlay.quad({60, 880, 700, 140}, Color(1, 1, 1, 0.25f));
    overlay.setBlurBehind(false);
    overlay.quad({90, 910, 80, 80}, Color(1, 0.8f, 0.2f));

    // Rendering comes first because both the screenshot and the draw call count are taken from
    // this frame.
    renderer.render(world, &overlay);
    Image shot = renderer.captureScreenshot();
    EXPECT_LT(renderer.stats().drawCalls, 120) << "static pieces are merged";
    const char* dir = std::getenv("HB_SHOT_DIR");
    std::string path = (std::filesystem::path(dir ? dir : ::testing::TempDir()) / "demo.png").string(), error;
    ASSERT_TRUE(savePng(shot, path, &error)) << error;
    // A bright picture: the mean of all channels well above the middle.
    long sum = 0;
    // Steps over four bytes per pixel and leaves out alpha, which would otherwise raise the mean
    // of an opaque picture.
    for (size_t i = 0; i < shot.rgba.size(); i += 4)
        sum += shot.rgba[i] + shot.rgba[i + 1] + shot.rgba[i + 2];
    // Dividing by 4 and multiplying by 3 gives the number of colour samples: a 640 x 360 picture
    // has 921600 bytes and 691200 samples. The integer division rounds down, so the mean must
    // reach at least 121.
    EXPECT_GT(sum / static_cast<long>(shot.rgba.size() / 4 * 3), 120);
}

}  // namespace
}  // namespace hb::test
