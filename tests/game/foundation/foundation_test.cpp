/*
 * Checks the game's base services: saved values, settings, shuffling, JSON lists, the sound bank,
 * the quality picker and guarded numbers. SettingsFixture stacks some of them, with SaveManager
 * writing into a KeyValueStore and Settings passing its values on to the display and the texts.
 * BankFixture adds a world and a loopback audio device, so that a volume setting can be measured
 * in rendered samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "engine/audio/audio_device.h"
#include "engine/audio/clip_library.h"
#include "engine/core/clock.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/guarded.h"
#include "game/foundation/helpers.h"
#include "game/foundation/json_helper.h"
#include "game/foundation/quality_picker.h"
#include "game/foundation/save_manager.h"
#include "game/foundation/settings.h"

namespace hb {
namespace {

TEST(SaveManager, PerUserKeysAndLists) {
    Log log;
    KeyValueStore store(log);
    SaveManager save(store);
    save.SaveInt("X", 5, true);
    EXPECT_EQ(save.GetInt("X", -1, false), 5);  // before a login both forms are one entry
    save.SetUser("user7");
    EXPECT_EQ(save.GetInt("X", -1, false), 5);
    EXPECT_EQ(save.GetInt("X", -1, true), -1);
    save.SaveInt("X", 9, true);
    // A per-user entry has the user's name put before its key: X becomes user7X, while the shared
    // X still holds 5.
    EXPECT_EQ(store.getInt("user7X"), 9);
    save.SaveFloat("Sensitivity", 0.3f);  // always per-user
    EXPECT_TRUE(store.has("user7Sensitivity"));
    save.SaveString("log", "a", false);
    save.SaveString("log", "b", true);
    // Delete takes the current user's entry and leaves the shared one of the same name.
    save.Delete("log");
    EXPECT_FALSE(store.has("user7log"));
    EXPECT_TRUE(store.has("log"));

    save.SaveIntList("L", {3, 7});
    EXPECT_EQ(store.getString("user7L"), "3|7|");
    // Empty pieces and pieces that are no number are skipped, and the last number needs no closing
    // bar.
    const std::pair<const char*, std::vector<int>> texts[] = {
        {"||5|", {5}}, {"", {}}, {"1|x|-2|", {1, -2}}, {"4", {4}}};
    for (auto& [text, list] : texts) EXPECT_EQ(SaveManager::parseIntList(text), list) << text;
    EXPECT_TRUE(save.GetIntList("absent").empty());
    // The seconds since 1970 are stored as UTC text, under the shared key even though a user is
    // set.
    save.SaveDate("D", 1798761600);
    EXPECT_EQ(store.getString("D"), "2027-01-01T00:00:00Z");
    EXPECT_EQ(save.GetDate("D"), 1798761600);
}

// Members are built in the order written and are handed those above them, so settings must stay
// below the four objects it takes.
struct SettingsFixture : ::testing::Test {
    Log log;
    KeyValueStore store{log};
    SaveManager save{store};
    HeadlessDisplay display{{2560, 1440}, "uk"};
    Localization texts;
    MemoryCredentialStore credentials;
    Settings settings{save, display, texts, credentials};
    void SetUp() override {
        for (const char* code : {"en", "ru", "tr-TR"}) texts.addLanguage(code, {});
    }
};

TEST_F(SettingsFixture, DefaultsAndTables) {
    int volumeEvents = 0;
    auto sub = settings.OnVolumeChanged.subscribe([&] { volumeEvents++; });
    settings.Load();
    EXPECT_EQ(texts.language(), "ru");  // a Ukrainian system starts in Russian, and it is stored
    EXPECT_EQ(save.GetInt("Language", -1, false), 1);
    // Load has already stored language 1, and a stored language outranks the system's, so this
    // change has no effect.
    display.setSystemLanguage("en");
    EXPECT_EQ(settings.GetCurrentLanguage(), 1);
    EXPECT_FLOAT_EQ(settings.GetSensitivity(), 0.8f);
    EXPECT_FLOAT_EQ(settings.GetSoundsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(settings.GetMusicVolume(), 0.15f);
    EXPECT_FLOAT_EQ(settings.GetVoiceChatVolume(), 1);
    EXPECT_EQ(display.qualityLevel(), 3);
    EXPECT_EQ(display.targetFrameRate(), 300);
    EXPECT_EQ(display.resolution(), (ScreenSize{2560, 1440}));
    // One event covers a whole Load, not one per volume.
    EXPECT_EQ(volumeEvents, 1);

    // An id outside the table shows English, yet the id itself is kept as set.
    settings.SetLanguage(7);
    EXPECT_EQ(texts.language(), "en");
    EXPECT_EQ(settings.GetCurrentLanguage(), 7);

    const std::pair<int, int> rates[] = {{0, 300}, {1, 60}, {2, 50}, {3, 40}, {4, 30}, {9, 300}};
    for (auto [id, fps] : rates) {
        settings.SetTargetFPS(id);
        EXPECT_EQ(display.targetFrameRate(), fps) << id;
    }
    settings.SetScreenResolution(3);
    EXPECT_EQ(display.resolution(), (ScreenSize{1280, 720}));
    // With the native size changed, id 0 can give 2560x1440 again only from the size kept at Load.
    display.setNativeSize({640, 480});
    settings.SetScreenResolution(9);  // outside the table: nothing changes
    EXPECT_EQ(display.resolution(), (ScreenSize{1280, 720}));
    settings.SetScreenResolution(0);  // the size captured at the first load
    EXPECT_EQ(display.resolution(), (ScreenSize{2560, 1440}));

    // Voice chat sends no volume event; sounds and music send one each, taking the count from 1 to
    // 3.
    settings.SetVoiceChatVolume(0.3f);
    EXPECT_EQ(volumeEvents, 1);
    settings.SetSoundsVolume(0.2f);
    settings.SetMusicVolume(0.4f);
    EXPECT_EQ(volumeEvents, 3);

    // The expected values fit a product: 2 * 0.5 = 1, and 1 * 0.5 = 0.5 once the first factor is
    // reset.
    settings.SetMotorAccelerationFactor(2);
    settings.SetSlopeFactor(0.5f);
    EXPECT_FLOAT_EQ(settings.MotorAccelerationFactor, 1);
    settings.ResetMotorAccelerationFactor();
    EXPECT_FLOAT_EQ(settings.MotorAccelerationFactor, 0.5f);
}

TEST_F(SettingsFixture, RememberedPasswordStaysOutOfTheStore) {
    settings.RememberAccount("nick", "hunter2");
    EXPECT_TRUE(settings.HaveLoginData());
    EXPECT_EQ(settings.GetPass(), "hunter2");
    for (const char* key : {"pass", "log"})
        EXPECT_NE(store.getString(key), std::optional<std::string>("hunter2"));
    settings.ClearLoginData();
    EXPECT_FALSE(settings.HaveLoginData());
    EXPECT_EQ(settings.GetLogin(), "");
}

TEST(Shuffle, LongListsFinishAndEveryPlaceIsReached) {
    // A fixed seed repeats the same draws on each run, so the checks on chance below give a steady
    // result.
    SeededRandomBytes bytes(42);
    ShuffleHelper shuffle(bytes);
    std::vector<int> none, one{1};
    shuffle.Shuffle(none);
    shuffle.Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{1});
    // One byte tells 256 values apart and two bytes 65536, so these lengths lie at the first
    // limit, just over it and over the second.
    for (size_t n : {256u, 300u, 70000u}) {
        std::vector<int> list(n);
        for (size_t i = 0; i < n; ++i) list[i] = static_cast<int>(i);
        shuffle.Shuffle(list);
        auto sorted = list;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(sorted[i], static_cast<int>(i));
        EXPECT_NE(list.front(), 0);
    }
    // Uniform: each of 300 indices drawn about equally often.
    std::vector<int> counts(300);
    // 60000 draws over 300 places average 200 each with a spread of about 14, so a margin of 80
    // allows for chance but not for a place drawn twice as often.
    for (int i = 0; i < 300 * 200; ++i) counts[shuffle.below(300)]++;
    for (int c : counts) EXPECT_NEAR(c, 200, 80);
}

TEST(Helpers, JsonListsAndMoves) {
    // The list is wrapped in an object under Items, and text that can't be read gives an empty
    // list instead of an exception.
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{}), "{\"Items\":[]}");
    EXPECT_TRUE(JsonHelper::FromJson<int>("{\"Items\":[]}").empty());
    EXPECT_EQ(JsonHelper::FromJson<std::string>(JsonHelper::ToJson(std::vector<std::string>{"a", "б"})),
              (std::vector<std::string>{"a", "б"}));
    EXPECT_TRUE(JsonHelper::FromJson<int>("not json").empty());
    std::vector<int> v{1, 2, 3};
    // true moves the item one place towards the end and false towards the front. At either end
    // there is no neighbour on that side, so the list is expected to stay as it is.
    ListExtensions::Move(v, 0, true);
    EXPECT_EQ(v, (std::vector<int>{2, 1, 3}));
    ListExtensions::Move(v, 0, false);
    ListExtensions::Move(v, 2, true);
    EXPECT_EQ(v, (std::vector<int>{2, 1, 3}));
}

// The sound bank through a loopback device: the mix follows the settings' volumes.
struct BankFixture : SettingsFixture {
    VirtualClock clock;
    World world{"bank", clock, 1};
    AudioDevice* device = nullptr;
    AudioManager* bank = nullptr;
    void SetUp() override {
        SettingsFixture::SetUp();
        device = AudioDevice::install(world, AudioDevice::openLoopback(world.log()));
        // A skip in SetUp also keeps the test body from running, so the tests can use device and
        // bank without a null check.
        if (!device) GTEST_SKIP() << "no loopback mixing";
        auto& clips = world.services().emplace<ClipLibrary>();
        for (auto [name, freq] : {std::pair{"beep", 440.0f}, {"song", 220.0f}, {"other", 330.0f}}) {
            std::vector<float> s(48000 * 2);
            // Two seconds of a sine with peak 0.5, longer than the stretches the tests measure.
            for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * freq * i / 48000);
            clips.add(AudioClip(name, std::move(s), 48000));
        }
        // A second Settings over the same save, display and texts as the inherited one; the tests
        // reach it through live(). The world is destroyed before the base fixture's members, so
        // the references stay valid.
        world.services().add<Settings>(std::make_unique<Settings>(save, display, texts, credentials));
        Object& o = world.createObject("Audio");
        auto bankComponent = std::make_unique<AudioManager>();
        bankComponent->sounds = {{"Menu Button", "beep"}, {"Menu Button", "other"}};
        bankComponent->music = {{"Main Menu", "song", 1, 1, true}, {"Shop Menu", "other", 1, 1, true}};
        // The lists are filled before the bank joins the object, so they are there when it starts;
        // bank is just a pointer to it.
        bank = &static_cast<AudioManager&>(o.addConfigured(std::move(bankComponent), true));
    }
    Settings& live() { return world.service<Settings>(); }
    // Returns the root mean square of the rendered samples. With two channels, 0.2 s is 9600
    // frames and 19200 floats. Rendering moves the sound on, so a call whose result is dropped
    // serves as a wait.
    float loudness(double seconds = 0.2) {
        std::vector<float> b(static_cast<size_t>(seconds * 48000) * 2);
        device->render(b.data(), b.size() / 2);
        double sum = 0;
        for (float x : b) sum += x * x;
        return static_cast<float>(std::sqrt(sum / b.size()));
    }
};

TEST_F(BankFixture, TheMixFollowsTheVolumeSettings) {
    live().Load();
    bank->PlayMusic("Main Menu");
    float quiet = loudness();  // music at 0.15
    live().SetMusicVolume(0.6f);
    loudness(0.05);
    // 0.6 / 0.15 = 4; the ratio cancels the level of the clip itself.
    EXPECT_NEAR(loudness() / quiet, 4, 0.4);
    live().SetMusicVolume(0);
    loudness(0.05);
    EXPECT_LT(loudness(), 0.001f);

    // The sound volume reaches a sound at its next play.
    live().SetSoundsVolume(1);
    // The music is at 0 by now, so the sound is alone in the mix.
    bank->Play("Menu Button");
    float loud = loudness();
    live().SetSoundsVolume(0.25f);
    bank->Play("Menu Button");
    loudness(0.05);
    EXPECT_NEAR(loudness() / loud, 0.25f, 0.05f);
}

TEST_F(BankFixture, MusicDoesNotRestartAndTheFirstSoundOfANameWins) {
    bank->PlayMusic("Main Menu");
    AudioSource& music = *bank->backgroundMusic;
    EXPECT_EQ(music.clip, "song");
    loudness(0.5);
    bank->PlayMusic("Main Menu");  // same track: keeps playing
    bank->PlayMusic("");
    bank->PlayMusic("No Such Track");
    EXPECT_EQ(music.clip, "song");
    bank->PlayMusic("Shop Menu");
    EXPECT_EQ(music.clip, "other");
    EXPECT_TRUE(music.isPlaying());
    bank->Play("Menu Button");
    EXPECT_TRUE(bank->sounds[0].source->isPlaying());
    EXPECT_FALSE(bank->sounds[1].source->isPlaying());
    // A second bank in the same world removes itself.
    Object& copy = world.createObject("Audio copy");
    copy.add<AudioManager>();
    world.frame(0.02);
    EXPECT_EQ(AudioManager::instance(world), bank);
    EXPECT_FALSE(world.find("Audio copy"));
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

TEST(QualityPicker, KeepsItsOwnEntryApartFromTheSettings) {
    VirtualClock clock;
    World world("picker", clock, 1);
    auto& store = world.services().emplace<KeyValueStore>(world.log());
    auto& display = world.services().add<Display>(std::make_unique<HeadlessDisplay>());
    display.setQualityLevel(0, true);
    world.createObject("picker").add<Example>();
    EXPECT_EQ(display.qualityLevel(), 5);  // nothing stored: the highest level
    store.setInt("Quality", 1);            // the settings' entry stays the settings' own
    world.find("picker")->get<Example>()->SetQuality(2);
    EXPECT_EQ(display.qualityLevel(), 2);
    EXPECT_EQ(store.getInt("Quality"), 1);
    World again("picker2", clock, 1);
    // The value is stored before the component is added, so it is there when the component picks
    // its level.
    again.services().emplace<KeyValueStore>(again.log()).setInt(Example::kStoreKey, 4);
    auto& d2 = again.services().add<Display>(std::make_unique<HeadlessDisplay>());
    again.createObject("picker").add<Example>();
    EXPECT_EQ(d2.qualityLevel(), 4);
}

}  // namespace
}  // namespace hb

namespace hb::test {
namespace {

// What a memory editor does: finds the bytes and rewrites them.
template <class T>
void pokeFromOutside(Guarded<T>& g) {
    auto* bytes = reinterpret_cast<unsigned char*>(&g);
    // XOR with a mask that isn't 0 changes the byte whatever it held.
    bytes[0] ^= 0x5a;
}

TEST(Guarded, ReadsLikeTheNumberAndNoticesAChangeFromOutside) {
    Guarded<int> hp = 100;
    // 100 - 30 - 1 = 69; changes made through the operators do not count as tampering, unlike the
    // rewritten byte below.
    hp -= 30;
    --hp;
    EXPECT_EQ(hp, 69);
    Guarded<int> copy = hp;
    EXPECT_EQ(copy, hp);
    EXPECT_FALSE(hp.tampered());
    // The number is not stored as itself, so a search for 69 does not find it.
    int plain = 69;
    EXPECT_NE(std::memcmp(&hp, &plain, sizeof plain), 0);
    pokeFromOutside(hp);
    EXPECT_TRUE(hp.tampered());
    EXPECT_FALSE(copy.tampered());

    // Too large for 32 bits, so the wider type must keep all of it.
    Guarded<int64_t> coins = 5'000'000'000;
    EXPECT_EQ(coins.get(), 5'000'000'000);
    pokeFromOutside(coins);
    EXPECT_TRUE(coins.tampered());
}

}  // namespace
}  // namespace hb::test

namespace hb::test {
TEST(Helpers, AnIndexIsAWholeNonNegativeNumber) {
    // -1 answers text that is not plain digits or does not fit an int: a sign, a blank, a trailing
    // letter, nothing at all. Leading zeros stay decimal, so 012 is 12 and not 10.
    const std::pair<const char*, int> cases[] = {{"3", 3},   {"012", 12}, {"0", 0}, {"-1", -1},
                                                 {"3a", -1}, {" 3", -1},  {"", -1}, {"99999999999", -1}};
    for (const auto& [name, index] : cases) EXPECT_EQ(indexNamed(name), index) << '"' << name << '"';
}
}  // namespace hb::test
