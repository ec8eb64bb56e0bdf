// The pieces of the drawing module that need no picture: recipes, glyphs, camera maths, data fields
// and the window's error.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/clock.h"
#include "engine/core/data.h"
#include "engine/render/camera.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/render_components.h"
#include "engine/render/window.h"
#include "engine/scene/load_context.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace hb::test {
namespace {

// Good and faulty recipes go through one loop: a good one must give an image with four bytes per
// pixel, a faulty one must give null and an error holding the expected fragment. Each check prints
// its recipe, since the line number alone would not tell which case failed.
TEST(ProceduralTexture, RecipesMakePicturesAndFaultsAreNamed) {
    struct Case {
        const char* recipe;
        bool ok;
        const char* errorPart;
    };
    for (const Case& c :
         {Case{"checker(#ff0000, #0000ff, 2)", true, ""}, Case{"stripes(#ffffff, #000000, 4, 90)", true, ""},
          Case{"noise(#7bc950, #5fa83c, 8, 3)", true, ""}, Case{"gradient(#ffffff, #000000)", true, ""},
          Case{"dot(#ffffff)", true, ""}, Case{"checker", false, "form"},
          Case{"plaid(#ffffff)", false, "unknown texture recipe"},
          Case{"checker(#gg0000)", false, "bad colour"}, Case{"checker(#ffffff, 3x)", false, "bad number"},
          Case{"checker(4, #ffffff)", false, "colours come before"}}) {
        std::string error;
        auto img = makeProceduralTexture(c.recipe, &error);
        EXPECT_EQ(img != nullptr, c.ok) << c.recipe;
        if (c.ok) {
            ASSERT_TRUE(img);
            EXPECT_EQ(img->rgba.size(), static_cast<size_t>(img->width * img->height * 4));
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.recipe << ": " << error;
        }
    }
    // Two cells a side: the top left cell is the first colour, the one beside it the second.
    auto checker = makeProceduralTexture("checker(#ff0000, #0000ff, 2)");
    EXPECT_EQ(checker->rgba[0], 255);
    // The last pixel of the top row starts at byte (width - 1) * 4, and adding 2 picks its blue
    // channel: 255 for #0000ff, 0 for #ff0000.
    size_t right = static_cast<size_t>(checker->width - 1) * 4;
    EXPECT_EQ(checker->rgba[right + 2], 255);
}

TEST(ProceduralTexture, LibraryPrefersRegisteredPictures) {
    TextureLibrary lib;
    auto mine = std::make_shared<Image>();
    lib.add("wood", mine);
    EXPECT_EQ(lib.find("wood"), mine);
    // Shared pointers compare by address, so equality here means the second lookup returned the
    // picture made by the first, not an equal copy.
    EXPECT_EQ(lib.find("gradient(#ffffff, #000000)"), lib.find("gradient(#ffffff, #000000)")) << "made once";
    EXPECT_EQ(lib.find(""), nullptr);
    std::string error;
    EXPECT_EQ(lib.find("nothing-by-this-name", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(Meshes, PrimitivesFaceOutwardsAndFitTheirSize) {
    MeshLibrary lib;
    struct Case {
        const char* name;
        Vec3 size;
    };
    // The sizes are full extents, not half extents: capsule and cylinder stand 2 high, the plane
    // is flat in y and the quad flat in z.
    for (const Case& c : {Case{"cube", {1, 1, 1}}, Case{"sphere", {1, 1, 1}}, Case{"capsule", {1, 2, 1}},
                          Case{"cylinder", {1, 2, 1}}, Case{"cone", {1, 1, 1}}, Case{"plane", {10, 0, 10}},
                          Case{"quad", {1, 1, 0}}, Case{"wedge", {1, 1, 1}}}) {
        auto m = lib.find(c.name);
        ASSERT_TRUE(m) << c.name;
        Vec3 size = m->boundsMax - m->boundsMin;
        EXPECT_LT(glm::length(size - c.size), 0.02f) << c.name;
        Vec3 mid = (m->boundsMin + m->boundsMax) * 0.5f;
        // Steps one triangle at a time. Writing the bound as i + 2 < size() keeps an empty index
        // list from wrapping round, as an unsigned size() - 2 would.
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            const auto &a = m->vertices[m->indices[i]], &b = m->vertices[m->indices[i + 1]],
                       &d = m->vertices[m->indices[i + 2]];
            // The cross product's direction follows the order of the three indices, so a triangle
            // wound the wrong way gives a negative dot product below.
            Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // Triangles without area have no direction to test, and the plane and the quad contain
            // their own middle, so "outwards" means nothing for them.
            if (glm::length(face) < 1e-6f || c.size.y == 0 || c.size.z == 0) continue;
            // Convex shapes: every face points away from the middle.
            EXPECT_GE(glm::dot(face, (a.position + b.position + d.position) / 3.0f - mid), -1e-4f)
                << c.name << " " << i;
        }
    }
    EXPECT_EQ(lib.find("teapot"), nullptr);
}

TEST(GlyphAtlas, MeasuresAndDecodes) {
    GlyphAtlas atlas(kDefaultFontPath, 32);
    EXPECT_GT(atlas.measure("Hubbub").x, atlas.measure("Hub").x);
    EXPECT_GT(atlas.measure("Привет").x, 0) << "Cyrillic is covered";
    // The version number shows whether the atlas picture changed: a glyph not asked for before has
    // to be drawn into the image, which must raise it.
    uint64_t before = atlas.image()->version;
    atlas.glyph(U'∞');
    EXPECT_GT(atlas.image()->version, before);
    EXPECT_EQ(GlyphAtlas::decodeUtf8("a\xd0\x96"), std::u32string(U"a\u0416"));
    // FF can never start a UTF-8 sequence, and the final D0 lacks its second byte, so each becomes
    // U+FFFD while the b between them survives. The literal is split because a hex escape swallows
    // all hex digits that follow: "\xffb" would be read as one number.
    EXPECT_EQ(GlyphAtlas::decodeUtf8("a\xff"
                                     "b\xd0"),
              std::u32string(U"a\ufffdb\ufffd"));
    EXPECT_THROW(GlyphAtlas("/no/such/font.ttf", 16), std::runtime_error);
}

TEST(CameraMaths, ViewportPointsAndRaysAgree) {
    VirtualClock clock;
    World world("cam", clock, 1);
    auto& o = world.createObject("camera");
    o.transform().setPosition({1, 2, 3});
    o.transform().setEuler({0, 90, 0});  // looking along +x
    auto& cam = o.add<Camera>();
    Ray ray = cam.viewportPointToRay({0.5f, 0.5f}, 1.5f);
    EXPECT_LT(glm::length(ray.direction - Vec3(1, 0, 0)), 1e-3f);
    // The camera stands at x = 1 looking along +x, so a point at x = 11 is 10 units ahead. That
    // distance comes back in z, while x and y are viewport fractions with 0.5 at the centre.
    Vec3 ahead = cam.worldToViewport({11, 2, 3}, 1.5f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4);
    EXPECT_NEAR(ahead.z, 10, 1e-3);
    // Something to the camera's right lands right of centre, something above it above centre.
    Vec3 right = cam.worldToViewport(Vec3(11, 2, 3) + o.transform().right(), 1.5f);
    Vec3 up = cam.worldToViewport({11, 3, 3}, 1.5f);
    EXPECT_GT(right.x, 0.5f);
    // Viewport y grows downwards, so a point above the centre has a y below 0.5.
    EXPECT_LT(up.y, 0.5f);
}

TEST(RenderComponents, ReadTheirFieldsFromData) {
    VirtualClock clock;
    World world("data", clock, 1);
    registerRenderComponents(world.registry());
    const TypeInfo* type = world.registry().find("MeshRenderer");
    ASSERT_TRUE(type);
    auto& o = world.createObject("box");
    // The registry hands out components by their base type; the cast holds because the type was
    // looked up as "MeshRenderer".
    auto& r = static_cast<MeshRenderer&>(o.add(*type));
    LoadContext ctx(world, &o);
    Data d = Data::parse(
        "mesh: wedge\nstatic: true\nmaterial: {color: '#ff0000', texture: 'checker(#ffffff, #000000)', "
        "unlit: true}\n",
        "box.yaml");
    // Applies the fields by hand: the key picks a field of the type, which is then called with the
    // component, the value and the load context.
    for (const auto& [key, value] : d.entries()) (*type->findField(key))(r, value, ctx);
    EXPECT_EQ(r.mesh, "wedge");
    EXPECT_TRUE(r.isStatic);
    EXPECT_EQ(r.material.color, Color(1, 0, 0));
    EXPECT_TRUE(r.material.unlit);
    Data bad = Data::parse("material: {colour: '#ff0000'}\n", "box.yaml");
    // A misspelt key nested inside the material must throw rather than be skipped, or a typing
    // error in a data file would go unnoticed.
    EXPECT_THROW((*type->findField("material"))(r, bad.at("material"), ctx), DataError);
    const TypeInfo* camera = world.registry().find("Camera");
    ASSERT_TRUE(camera);
    Data clear = Data::parse("clearFlags: Depth\n", "cam.yaml");
    auto& cam = static_cast<Camera&>(world.createObject("cam").add(*camera));
    (*camera->findField("clearFlags"))(cam, clear.at("clearFlags"), ctx);
    EXPECT_EQ(cam.clearFlags, ClearFlags::Depth);
}

TEST(WindowOpening, WithoutADisplayFailsWithOneClearLine) {
    const char* was = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because a later setenv may invalidate the pointer from getenv. After
    // that, the pointer only tells an unset variable from an empty one.
    std::string saved = was ? was : "";
    // A driver name SDL does not know makes opening fail even on a machine that has a display.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    try {
        Window w(WindowOptions{.hidden = true});
        // Records the failure without leaving the test. The other checks here do not return early
        // either, so a failed check still lets the code below restore the environment.
        ADD_FAILURE() << "opened a window without a display";
    } catch (const WindowError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("no display"), std::string::npos) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos);
    }
    if (was)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace hb::test
