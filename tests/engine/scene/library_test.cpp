/*
 * Writes small YAML files into a temporary folder, opens them through a SceneLibrary and checks
 * the objects a World builds from them. The tests first write their files, then call open(), which
 * attaches the library and registers the component types, and only then load scenes. They cover
 * how templates, overrides, styles and references combine, how faults are reported, and when an
 * asynchronous load swaps scenes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/clock.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_library.h"
#include "engine/scene/test_components.h"
#include "engine/scene/world.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;

// A second kind of component, to pick by its type among an object's components.
class Marker final : public Component {
    HB_COMPONENT(Marker)
};
// The body is empty because Marker has no fields; only its type matters.
HB_DEFINE_COMPONENT(Marker, "Marker") {}

// A data folder in a temporary directory, written file by file.
struct DataFolder {
    // The process id and the test's name keep test processes running side by side out of each
    // other's folders. The name exists only while a test runs, so a DataFolder has to be created
    // inside one, as the fixture does.
    fs::path root =
        fs::temp_directory_path() / ("hb-scene-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    DataFolder() {
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
    }
    ~DataFolder() { fs::remove_all(root); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
};

struct LibraryFixture : ::testing::Test {
    DataFolder data;
    VirtualClock clock;
    World world{"test", clock, 1};
    std::unique_ptr<SceneLibrary> library;
    // A scene can use Recorder and Marker only once their types are registered, so this has to run
    // before any load.
    void open() {
        library = std::make_unique<SceneLibrary>(data.root.string());
        world.setSceneLibrary(library.get());
        world.registry().add<Recorder>();
        world.registry().add<Marker>();
    }
    // Returns an empty string when the load succeeds, so a fault that goes unreported fails the
    // caller's search for the file name. Exceptions other than DataError pass through.
    std::string loadError(const std::string& scene) {
        try {
            world.loadSceneNow(scene);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LibraryFixture, TemplatesOverridesStylesAndReferences) {
    data.write("templates/props.yaml", R"(
templates:
  Crate:
    tag: Prop
    components:
      - Recorder: {label: crate, speed: 2}
    children:
      - name: Lid
        components:
          - Recorder: {label: lid, buddy: "@root"}
      - name: Handle
        components:
          - Recorder: {label: handle, speed: 4}
styles:
  Recorder:
    fast: {speed: 9, tint: "#ff8000"}
)");
    // Position in this list gives a scene its index: Intro is 0 and Yard is 1. Intro has no file,
    // and loading Yard does not need one.
    data.write("scenes/list.yaml", "scenes: [Intro, Yard]\n");
    data.write("scenes/Yard.yaml", R"(
objects:
  - name: Ground
    position: [0, -1, 0]
    components:
      - Recorder: {style: fast, numbers: [1, 2, 3], target: "@Box/Lid", part: "@Box:Marker"}
  - template: Crate
    name: Box
    position: [1, 2, 3]
    components:
      - Recorder: {label: box}
      - +Recorder: {label: second}
      - Marker: {}
    children:
      - name: Lid
        active: false
)");
    open();
    Scene& s = world.loadSceneNow("Yard");
    EXPECT_EQ(s.index(), 1);
    Object* ground = s.find("Ground");
    Object* box = s.find("Box");
    ASSERT_TRUE(ground && box);
    auto* g = ground->get<Recorder>();
    // The scene sets no speed on Ground; the 9 comes from the style "fast".
    EXPECT_EQ(g->speed, 9);
    // The green part of #ff8000 is hex 80, which is 128 of 255.
    EXPECT_FLOAT_EQ(g->tint.g, 128 / 255.0f);
    EXPECT_EQ(g->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(g->target.get(), box->find("Lid"));
    EXPECT_EQ(g->part.get(), box->get<Marker>());  // by its type, past the Recorders before it

    auto all = box->getAll<Recorder>();
    // A plain Recorder entry changes the one from the template, while +Recorder adds another,
    // hence two rather than one or three.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->label, "box");
    EXPECT_EQ(all[0]->speed, 2);  // kept from the template
    EXPECT_EQ(all[1]->label, "second");
    EXPECT_EQ(box->tag(), "Prop");
    EXPECT_EQ(box->transform().position(), Vec3(1, 2, 3));
    Object* lid = box->find("Lid");
    // The scene's child entry named Lid changed the template's child instead of adding a second
    // Lid.
    EXPECT_FALSE(lid->activeSelf());
    // "@root" means the root of the built template, here Box, and a component reference without a
    // type after it picks the first Recorder there.
    EXPECT_EQ(lid->getAll<Recorder>().front()->buddy.get(), all[0]);

    // Instances of the template made at run time resolve their references within themselves.
    Object* another = world.instantiate("Crate", {5, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(another, nullptr);
    // The buddy must be the new crate's own Recorder; pointing to Box's would mean the reference
    // was shared between instances.
    EXPECT_EQ(another->find("Lid")->get<Recorder>()->buddy.get(), another->get<Recorder>());
    // A copy of a built object is built again from its data.
    Object* copy = world.instantiate(*ground);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get<Recorder>()->speed, 9);
    // So is a copy of a part that came from a template, long after the template was merged.
    for (int i = 0; i < 20; ++i) world.instantiate("Crate", {0, 0, 0}, Quat(1, 0, 0, 0));
    Object* handle = box->find("Handle");
    ASSERT_NE(handle, nullptr);
    Object* handleCopy = world.instantiate(*handle);
    ASSERT_NE(handleCopy, nullptr);
    EXPECT_EQ(handleCopy->name(), "Handle");
    // The speed of 4 is written only in the template, so the copy must still reach that data.
    EXPECT_EQ(handleCopy->get<Recorder>()->speed, 4);
}

TEST_F(LibraryFixture, FaultyFilesNameTheirFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
        // The line the message must name, counted from 1. Zero skips that check, as for the
        // unclosed list, whose empty expected text also matches any message.
        int line;
    };
    const Case cases[] = {
        {"objects:\n  - name: A\n    name: B\n", "duplicate key 'name'", 3},
        {"objects:\n  - name: A\n    colour: red\n", "unknown key 'colour'", 3},
        {"objects:\n  - name: A\n    components:\n      - Nothing: {}\n", "unknown component type 'Nothing'",
         4},
        {"objects:\n  - name: A\n    components:\n      - Recorder: {sped: 3}\n", "no field 'sped'", 4},
        {"objects:\n  - name: A\n    components:\n      - Recorder: {speed: fast}\n", "expected a number", 4},
        {"objects:\n  - name: A\n    components:\n      - Recorder:\n          target: \"@Nowhere\"\n",
         "no object at 'Nowhere'", 5},
        {"objects:\n  - name: A\n    components:\n      - Recorder:\n          part: \"@A:Marker\"\n",
         "object 'A' has no Marker", 5},
        {"objects:\n  - template: Missing\n", "no template named 'Missing'", 2},
        {"objects:\n  - name: [unclosed\n", "", 0},
    };
    int i = 0;
    for (const auto& c : cases) {
        std::string name = "Bad" + std::to_string(i++);
        data.write("scenes/" + name + ".yaml", c.text);
    }
    open();
    // Starting again from 0 gives the same names as the writing loop, Bad0 to Bad8, so each case
    // meets its own file.
    i = 0;
    for (const auto& c : cases) {
        std::string name = "Bad" + std::to_string(i++);
        std::string err = loadError(name);
        SCOPED_TRACE(c.text);
        // The colon after the file name shows that a position follows it.
        EXPECT_NE(err.find(name + ".yaml:"), std::string::npos) << err;
        if (c.line) {
            EXPECT_NE(err.find(".yaml:" + std::to_string(c.line) + ":"), std::string::npos) << err;
        }
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

TEST_F(LibraryFixture, AsyncLoadKeepsPersistentObjects) {
    data.write("scenes/One.yaml", "objects:\n  - name: Bank\n    keep: true\n  - name: Local\n");
    data.write("scenes/Two.yaml", "objects:\n  - name: Other\n");
    open();
    world.loadSceneNow("One");
    auto load = world.loadSceneAsync("Two");
    // One frame is not enough to finish the load; the switch to Two shows after the second.
    world.frame(0.016);
    EXPECT_FALSE(load->done);
    EXPECT_NE(world.find("Local"), nullptr);  // the old scene runs until the new one is ready
    world.frame(0.016);
    EXPECT_TRUE(load->done);
    EXPECT_EQ(world.activeScene().name(), "Two");
    EXPECT_EQ(world.find("Local"), nullptr);
    // Bank survives the switch because of "keep: true", while Local, from the same scene, goes.
    EXPECT_NE(world.find("Bank"), nullptr);
    EXPECT_NE(world.find("Other"), nullptr);

    // No file was written for Three. The load must report failure through its handle and leave the
    // running scene active.
    auto bad = world.loadSceneAsync("Three");
    world.frame(0.016);
    EXPECT_TRUE(bad->failed);
    EXPECT_EQ(world.activeScene().name(), "Two");
}

}  // namespace
}  // namespace hb::test
