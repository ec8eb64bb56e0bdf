/*
 * Checks sounds by their samples: recipes are synthesised and scanned, and sources are played into
 * a loopback device whose mix is rendered to memory and measured. In the loopback tests sound
 * advances as listen() renders, so a call whose result is dropped still moves playback on and lets
 * a change of gain settle. World frames do other work, such as reclaiming finished voices. The
 * last test installs no device, and there the frames alone carry a source through its clip.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/clock.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {
namespace {

// Root mean square of each channel, so it measures steady level and not the highest sample.
struct Loudness {
    float left = 0, right = 0;
};

// Renders `seconds` of a loopback device's mix and measures each channel's RMS.
Loudness listen(AudioDevice& device, double seconds) {
    // The buffer is interleaved stereo, left then right, hence two floats a frame. The length must
    // come to at least one frame, since the sums are divided by the frame count.
    size_t frames = static_cast<size_t>(seconds * device.sampleRate());
    std::vector<float> buffer(frames * 2);
    device.render(buffer.data(), frames);
    double l = 0, r = 0;
    for (size_t i = 0; i < frames; ++i) {
        l += buffer[2 * i] * buffer[2 * i];
        r += buffer[2 * i + 1] * buffer[2 * i + 1];
    }
    return {static_cast<float>(std::sqrt(l / frames)), static_cast<float>(std::sqrt(r / frames))};
}

// A 440 Hz sine at half amplitude, with an RMS of about 0.35. The 0.2 s and 0.1 s windows hold 88
// and 44 whole cycles, so a reading does not depend on where in the wave it starts. Two seconds
// outlast the listening in the tests below, so silence there comes from stop() and not from the
// clip's end.
AudioClip tone(float seconds = 2) {
    constexpr int kRate = 48000;
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * 440 * i / kRate);
    return AudioClip("tone", std::move(s), kRate);
}

TEST(SoundRecipes, EveryAuthoredSoundSynthesisesCleanly) {
    ClipLibrary library;
    library.loadRecipes(std::string(HB_SOURCE_DIR) + "/data/sounds");
    for (const char* name : {"Menu Button", "List Button", "Panel In", "Panel Out", "Click", "Whoosh",
                             "Gunshot", "Footstep", "Jump", "Chime", "Main Menu", "Shop Menu", "Wait Players",
                             "Finish Round", "DeathMatch Start Round", "DeathMatch Play Round"})
        EXPECT_TRUE(library.has(name)) << name;
    for (const auto& name : library.names()) {
        const AudioClip* clip = library.find(name);
        ASSERT_TRUE(clip) << name;
        ASSERT_FALSE(clip->empty()) << name;
        float peak = 0;
        for (float s : clip->samples()) {
            // Must come before the peak is taken: std::max(peak, NaN) keeps the old peak, so a NaN
            // would slip past the range check below.
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.1f) << name;
        EXPECT_LE(peak, 1.0f) << name;
    }
    // A loop lasts its bars: 8 bars of 4 beats at 104 beats a minute.
    EXPECT_NEAR(library.find("Main Menu")->length(), 8 * 4 * 60.0 / 104, 0.01);
}

TEST(SoundRecipes, FaultyRecipesNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"a:\n  layers:\n    - {wave: sine, pitch: 3}\n", "unknown"},
        {"a:\n  layers:\n    - {wave: hum}\n", "unknown wave"},
        {"a:\n  music: {bpm: 100}\n  tracks:\n    - {notes: \"C4 H9\"}\n", "not a note"},
        {"a:\n  length: 1\n", "list of layers"},
        {"a:\n  layers: []\nb:\n  length: 999\n  layers: []\n", "at most"},
    };
    // A new library for each case, so no recipe from an earlier one is present. Both the reason
    // and the file name followed by a colon must be in the message.
    for (auto [text, message] : cases) {
        ClipLibrary library;
        try {
            library.addRecipes(Data::parse(text, "bad.yaml"));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.yaml:"), std::string::npos) << e.what();
        }
    }
}

// Installs a loopback device and a clip library holding "tone" in the world, where sources find
// the clip by name. A skip in SetUp() keeps the test body from running, so the bodies can use both
// pointers without a check.
struct LoopbackFixture : ::testing::Test {
    VirtualClock clock;
    World world{"audio", clock, 1};
    AudioDevice* device = nullptr;
    ClipLibrary* clips = nullptr;
    void SetUp() override {
        device = AudioDevice::install(world, AudioDevice::openLoopback(world.log()));
        if (!device) GTEST_SKIP() << "no loopback mixing in this sound library";
        clips = &world.services().emplace<ClipLibrary>();
        clips->add(tone());
    }
    // The source is returned silent, so a test can set its spatial fields before play(). The world
    // owns the object; the reference is just borrowed.
    AudioSource& source(Vec3 at = {0, 0, 0}) {
        Object& o = world.createObject("speaker");
        o.transform().setPosition(at);
        auto& s = o.add<AudioSource>();
        s.clip = "tone";
        return s;
    }
};

TEST_F(LoopbackFixture, TheMixFollowsVolumeAndStop) {
    AudioSource& s = source();
    s.play();
    EXPECT_TRUE(s.isPlaying());
    float full = listen(*device, 0.2).left;
    EXPECT_GT(full, 0.1f);
    s.setVolume(0.25f);
    listen(*device, 0.05);  // let the mixer's gain ramp settle
    // Compared as a ratio to the full level, so the device's own overall gain cancels out.
    EXPECT_NEAR(listen(*device, 0.2).left / full, 0.25f, 0.03f);
    s.stop();
    listen(*device, 0.05);
    EXPECT_LT(listen(*device, 0.1).left, 0.001f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(LoopbackFixture, ASpatialSourceIsPlacedAndFadesWithDistance) {
    Object& ears = world.createObject("ears");
    (void)ears;
    device->setListener({0, 0, 0}, Quat(1, 0, 0, 0));
    AudioSource& s = source({5, 0, 0});  // to the listener's right
    s.spatialBlend = 1;
    s.minDistance = 1;
    s.play();
    Loudness near = listen(*device, 0.2);
    EXPECT_GT(near.right, near.left * 1.5f);
    s.transform().setPosition({50, 0, 0});
    // No world frame runs in this test, so the moved position is passed on by hand, as is the
    // changed blend below.
    s.refresh();
    listen(*device, 0.05);
    Loudness far = listen(*device, 0.2);
    EXPECT_LT(far.right, near.right * 0.3f);
    // Flat again: both ears alike and no fading.
    s.spatialBlend = 0;
    s.refresh();
    listen(*device, 0.05);
    Loudness flat = listen(*device, 0.2);
    EXPECT_NEAR(flat.left, flat.right, 0.01f);
}

TEST_F(LoopbackFixture, OneShotsLayerAndReturnTheirVoices) {
    AudioSource& s = source();
    // 480 samples at 48000 a second last 10 ms, so the 0.1 s rendered below takes both shots past
    // their end. Until a frame runs, their voices may still count as in use.
    clips->add(AudioClip("blip", std::vector<float>(480, 0.5f), 48000));
    s.playOneShot("blip");
    s.playOneShot("blip");
    EXPECT_EQ(device->voicesInUse(), 2u);
    listen(*device, 0.1);
    world.frame(0.02);  // the device reclaims finished one-shots each frame
    EXPECT_EQ(device->voicesInUse(), 0u);
}

TEST(SilentAudio, SourcesKeepTimeWithoutADevice) {
    VirtualClock clock;
    World world("silent", clock, 1);
    world.services().emplace<ClipLibrary>().add(tone(1));
    auto& s = world.createObject("speaker").add<AudioSource>();
    s.clip = "tone";
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // Steps the world in frames of 0.1 s. The clip lasts 1 s, so it is still playing after the
    // first 0.6 s and over after 1.2 s.
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 0.1) world.frame(0.1);
    };
    run(0.6);
    EXPECT_TRUE(s.isPlaying());
    run(0.6);
    EXPECT_FALSE(s.isPlaying());
    s.loop = true;
    s.play();
    run(5);
    EXPECT_TRUE(s.isPlaying());
    // The looping sound is still playing here, so a failed play() must also end what went before.
    s.clip = "missing";
    s.play();  // logged, and nothing plays
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace hb
