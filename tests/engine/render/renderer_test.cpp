/*
 * Draws small scenes offscreen and judges the pixels read back from them. Most tests take a
 * reference picture, change one thing, draw again and compare colours with a tolerance, so
 * lighting may vary a little without failing them. Exact matches are kept for unlit shapes, clear
 * colours and overlay quads. The fixture gives each test its own window, renderer and world, so
 * settings such as quality level or static merging do not leak from one to the next.
 */
#include <cstdlib>
#include <filesystem>

#include "engine/render/image_file.h"
#include "engine/render/outline.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/text_mesh.h"
#include "render_fixture.h"

namespace hb::test {
namespace {

class QualityLevels : public RenderFixture, public ::testing::WithParamInterface<int> {};

// Every level draws through its own shader variants, multisampling and shadow maps.
TEST_P(QualityLevels, LitCubeFillsTheCentreAndSkyTheCorners) {
    renderer.setQualityLevel(GetParam());
    // The reference is drawn at the same quality level, so only the cube can account for a
    // difference.
    Image empty = draw();
    addShape("cube", "cube", {0, 0, 0}, Color(0.9f, 0.3f, 0.2f));
    Image withCube = draw();
    ASSERT_EQ(withCube.width, kWidth);
    ASSERT_EQ(withCube.height, kHeight);
    EXPECT_GT(centre(withCube).distance(centre(empty)), 60);
    Pixel c = centre(withCube);
    EXPECT_GT(c.r, c.b) << "the cube keeps its red";
    for (auto [x, y] : {std::pair{1, 1}, {kWidth - 2, 1}, {1, kHeight - 2}, {kWidth - 2, kHeight - 2}})
        EXPECT_LT(pixelAt(withCube, x, y).distance(pixelAt(empty, x, y)), 6) << x << "," << y;
}
// Range leaves out its end, so levels 0 to 5 run.
INSTANTIATE_TEST_SUITE_P(AllLevels, QualityLevels, ::testing::Range(0, 6));

TEST_F(RenderFixture, CullingMaskHidesAnObjectOnAnotherLayer) {
    Image empty = draw();
    auto& cube = addShape("cube", "cube", {0, 0, 0}, Color(0.2f, 0.8f, 0.3f));
    cube.object().setLayer(8);
    // Each bit of the mask stands for a layer. Clearing bit 8 hides layer 8 alone; -1 has all bits
    // set and shows it again.
    camera->cullingMask = ~(1 << 8);
    EXPECT_LT(centre(draw()).distance(centre(empty)), 6);
    camera->cullingMask = -1;
    EXPECT_GT(centre(draw()).distance(centre(empty)), 60);
}

TEST_F(RenderFixture, FogTintsFarObjects) {
    auto& env = world.createObject("environment").add<Environment>();
    env.fogColor = Color(0.6f, 0.6f, 0.9f);
    env.fogStart = 10;
    env.fogEnd = 60;
    // A unit cube scaled by 60 around z = 100 has its front at z = 70, which is 75 units from the
    // camera and past fogEnd, so it takes the full fog colour.
    addShape("far", "cube", {0, 0, 100}, Color(1, 0, 0), Vec3(60));
    // Placed left of the centre so that it does not hide the far cube there. Its front is under 5
    // units from the camera, well before fogStart.
    addShape("near", "cube", {-0.5f, 0, 0}, Color(1, 0, 0), Vec3(0.5f));
    renderer.setQualityLevel(5);
    Image img = draw();
    // The fog colour in bytes: 0.6 * 255 = 153 and 0.9 * 255 = 229.5, cut to 229.
    Pixel fogged = centre(img), fog{153, 153, 229, 255};
    EXPECT_LT(fogged.distance(fog), 20) << fogged.r << " " << fogged.g << " " << fogged.b;
    Pixel nearCube = pixelAt(img, kWidth / 2 - 10, kHeight / 2);
    EXPECT_GT(nearCube.r, nearCube.b + 60) << "a near object keeps its colour";
    env.fog = false;
    Pixel clear = centre(draw());
    EXPECT_GT(clear.r, clear.b + 60);
}

TEST_F(RenderFixture, CamerasDrawInDepthOrderIntoTheirViewports) {
    camera->clearFlags = ClearFlags::Color;
    camera->backgroundColor = Color(0, 0, 1);
    auto& second = world.createObject("inset");
    second.transform().setPosition({0, 0, -5});
    auto& inset = second.add<Camera>();
    // A higher depth is drawn later and so ends up on top. The main camera keeps its default,
    // which has to lie between the 1 used here and the -1 used below.
    inset.depth = 1;
    inset.viewport = {0.5f, 0, 0.5f, 0.5f};  // top right quarter
    inset.clearFlags = ClearFlags::Color;
    inset.backgroundColor = Color(1, 1, 0);
    Image img = draw();
    Pixel topRight = pixelAt(img, kWidth * 3 / 4, kHeight / 4),
          bottomLeft = pixelAt(img, kWidth / 4, kHeight * 3 / 4);
    EXPECT_EQ(topRight.distance({255, 255, 0, 255}), 0);
    EXPECT_EQ(bottomLeft.distance({0, 0, 255, 255}), 0);
    // Drawn first, the inset is covered by the main camera's clear.
    inset.depth = -1;
    EXPECT_EQ(pixelAt(draw(), kWidth * 3 / 4, kHeight / 4).distance({0, 0, 255, 255}), 0);
}

TEST_F(RenderFixture, InterpolatedObjectsAreDrawnBetweenPhysicsSteps) {
    camera->clearFlags = ClearFlags::Color;
    camera->backgroundColor = Color(0, 0, 0);
    auto& r = addShape("mover", "cube", {3, 0, 0}, Color(1, 1, 1), Vec3(0.5f));
    // Without lighting the cube is plain white, which allows the exact comparison at the end.
    r.material.unlit = true;
    auto& t = r.object().transform();
    t.interpolate = true;
    // Halfway from x = -3 to x = 3 is x = 0, the middle of the picture. At either end the
    // half-unit cube would miss the centre pixel, so white there proves the blended pose was
    // drawn.
    t.previousPosition = {-3, 0, 0};
    world.setFixedDeltaTime(0.02f);
    world.frame(0.01);  // half a step: no step runs, the pose is drawn halfway
    ASSERT_NEAR(world.interpolationAlpha(), 0.5f, 1e-4);
    Image img = draw();
    EXPECT_EQ(centre(img).distance({255, 255, 255, 255}), 0);
}

TEST_F(RenderFixture, OverlayQuadLandsOnItsPixelsInsideItsClip) {
    DrawList2D list;
    list.targetSize = {kWidth * 2.0f, kHeight * 2.0f};  // canvas units are stretched over the window
    list.pushClip({0, 0, 60, 240});
    list.quad({20, 20, 80, 60}, Color(1, 0, 0));  // pixels 10..50 x 10..40, clipped at x = 30
    list.popClip();
    Image img = draw(&list);
    // This probe and the next sit two pixels inside opposite corners of the visible part, 10..30
    // by 10..40.
    EXPECT_EQ(pixelAt(img, 12, 12).distance({255, 0, 0, 255}), 0);
    EXPECT_EQ(pixelAt(img, 28, 38).distance({255, 0, 0, 255}), 0);
    // Pixel 32 lies within the quad but beyond the clip's edge at 30, so only the clip can keep it
    // from being red.
    EXPECT_GT(pixelAt(img, 32, 20).distance({255, 0, 0, 255}), 100) << "outside the clip";
    EXPECT_GT(pixelAt(img, 8, 20).distance({255, 0, 0, 255}), 100) << "left of the quad";
    EXPECT_GT(pixelAt(img, 20, 42).distance({255, 0, 0, 255}), 100) << "below the quad";
}

TEST_F(RenderFixture, BlurBehindSoftensTheSceneUnderAPanel) {
    camera->clearFlags = ClearFlags::Color;
    camera->backgroundColor = Color(0, 0, 0);
    camera->orthographic = true;
    camera->orthographicSize = 1;
    // Centred on x = -1 and 2 wide, the quad ends at x = 0, which puts a sharp edge in the middle
    // of the picture.
    auto& white = addShape("white", "quad", {-1, 0, 0}, Color(1, 1, 1), Vec3(2, 4, 1));  // the left half
    white.material.unlit = true;
    DrawList2D list;
    list.targetSize = {kWidth, kHeight};
    list.setBlurBehind(true);
    // At an opacity of 0.01 the panel itself hardly changes a pixel, so what differs from the
    // sharp picture comes from the blur.
    list.quad({0, 0, kWidth, kHeight}, Color(1, 1, 1, 0.01f));
    Image sharp = draw();
    Image soft = draw(&list);
    int y = kHeight / 2, edge = kWidth / 2;
    EXPECT_GT(pixelAt(sharp, edge - 3, y).r, 250);
    EXPECT_LT(pixelAt(sharp, edge + 3, y).r, 5);
    EXPECT_LT(pixelAt(soft, edge - 3, y).r, 245) << "light spreads out of the white half";
    EXPECT_GT(pixelAt(soft, edge + 3, y).r, 10);
    EXPECT_GT(pixelAt(soft, 10, y).r, 230) << "far from the edge the blur keeps the colour";
}

// The "same picture" check compares which pixels are covered and how far colours drift (baked corner
// shading darkens a little where pieces meet).
TEST_F(RenderFixture, MergingStaticGeometryCutsDrawCallsAndKeepsThePicture) {
    renderer.setQualityLevel(2);  // per-vertex light, like the baked path
    camera->transform().setPosition({0, 6, -12});
    camera->transform().setEuler({25, 0, 0});
    for (int x = -3; x <= 3; ++x)
        for (int z = 0; z < 3; ++z)
            addShape("box", "cube", {x * 1.5f, 0.5f, z * 2.0f}, Color(0.9f, 0.7f, 0.2f)).isStatic = true;
    addShape("floor", "plane", {0, 0, 0}, Color(0.4f, 0.8f, 0.4f)).isStatic = true;
    renderer.setStaticMerging(false);
    Image apart = draw();
    // Read before the second draw, so each count belongs to its own picture.
    int apartCalls = renderer.stats().drawCalls;
    renderer.setStaticMerging(true);
    Image merged = draw();
    int mergedCalls = renderer.stats().drawCalls;
    EXPECT_GE(renderer.stats().mergedMeshes, 1);
    // There are 7 * 3 = 21 boxes and a floor, all static; merging them has to save at least 15
    // calls.
    EXPECT_LE(mergedCalls + 15, apartCalls);
    long total = 0;
    int differentCoverage = 0;
    // The corner shows only sky, and a pixel further than 8 from that colour counts as covered by
    // geometry.
    Pixel sky = pixelAt(apart, 1, 1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Pixel a = pixelAt(apart, x, y), b = pixelAt(merged, x, y);
            total += a.distance(b);
            if ((a.distance(sky) > 8) != (b.distance(sky) > 8)) ++differentCoverage;
        }
    // One percent of 160 * 120 pixels is 192, which leaves room for small changes along edges.
    EXPECT_LT(differentCoverage, kWidth * kHeight / 100);
    EXPECT_LT(total / (kWidth * kHeight), 30);
}

TEST_F(RenderFixture, MergedGeometryFollowsItsSourcesWhenTheyGo) {
    auto& box = addShape("box", "cube", {0, 0, 0}, Color(1, 0, 0));
    box.isStatic = true;
    // The reference is taken with the component disabled, so the box already exists but must not
    // be drawn.
    Image empty = [&] {
        box.setEnabled(false);
        return draw();
    }();
    box.setEnabled(true);
    EXPECT_GT(centre(draw()).distance(centre(empty)), 60);
    // Switches off the whole object this time, after the box has been drawn: geometry kept from
    // the last frame must not linger.
    box.object().setActive(false);
    EXPECT_LT(centre(draw()).distance(centre(empty)), 6);
}

TEST_F(RenderFixture, TextParticlesAndOutlinesShow) {
    camera->clearFlags = ClearFlags::Color;
    camera->backgroundColor = Color(0, 0, 0);
    auto& label = world.createObject("label").add<TextMesh>();
    label.text = "HUBBUB";
    label.size = 1.5f;
    label.color = Color(1, 1, 1);
    auto countBright = [](const Image& img) {
        int n = 0;
        // Each comparison adds 0 or 1. Red and green must both be above 128, so pure blue or
        // magenta would not count.
        for (size_t i = 0; i < img.rgba.size(); i += 4) n += img.rgba[i] > 128 && img.rgba[i + 1] > 128;
        return n;
    };
    EXPECT_GT(countBright(draw()), 200);
    label.setEnabled(false);
    EXPECT_EQ(countBright(draw()), 0);

    auto& sparks = world.createObject("sparks").add<ParticleEmitter>();
    sparks.speed = 0;
    // With equal start and end values, size and colour do not depend on a particle's age.
    sparks.startSize = sparks.endSize = 1;
    sparks.startColor = sparks.endColor = Color(1, 1, 1, 1);
    // With no steady emission, the burst is the only source of particles.
    sparks.rate = 0;
    sparks.burst(5);
    EXPECT_GT(countBright(draw()), 50);
    // Removed so that white particles cannot cover the cube and its outline.
    sparks.clear();

    auto& cube = addShape("target", "cube", {0, 0, 0}, Color(0, 0, 1), Vec3(0.5f));
    auto& outline = cube.object().add<Outline>();
    outline.color = Color(1, 0, 1);
    outline.width = 3;
    Image img = draw();
    // Keeps the picture for a person to look at, only when the variable is set; the result of
    // saving does not affect the test.
    if (const char* dir = std::getenv("HB_SHOT_DIR")) savePng(img, std::string(dir) + "/outline.png");
    int magenta = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) magenta += pixelAt(img, x, y).distance({255, 0, 255, 255}) < 30;
    EXPECT_GT(magenta, 40);
    // The cube is blue, so even at full brightness it is 255 away from magenta through its missing
    // red.
    EXPECT_GT(centre(img).distance({255, 0, 255, 255}), 200) << "the object itself stays visible";
}

TEST_F(RenderFixture, RenderedIconHasASeeThroughBackground) {
    addShape("item", "sphere", {0, 0, 0}, Color(1, 0.8f, 0.1f), Vec3(2));
    Image icon = renderer.renderToImage(world, *camera, {64, 64}, true);
    ASSERT_EQ(icon.width, 64);
    // Alpha is checked directly because Pixel::distance ignores it.
    EXPECT_EQ(pixelAt(icon, 1, 1).a, 0);
    EXPECT_EQ(pixelAt(icon, 32, 32).a, 255);
    std::string path = (std::filesystem::path(::testing::TempDir()) / "hb_icon.png").string(), error;
    ASSERT_TRUE(savePng(icon, path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    // An image without pixels must be refused, even though the same path was writable just before.
    EXPECT_FALSE(savePng(Image{}, path, &error));
}

}  // namespace
}  // namespace hb::test
