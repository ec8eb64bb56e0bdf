/*
 * Starts whole clients on the shipped data and checks that scenes load and run, that the sound
 * bank covers the menu's modes, that clients in one process keep apart and that settings outlive a
 * client. The tests get their clients from makeClient, and game time passes through calls to
 * frame. Each test declares its clock before its clients, so the clock outlives them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/app/client.h"
#include "engine/device/display.h"
#include "engine/scene/scene_library.h"
#include "engine/ui/interface_system.h"
#include "game/boot/game.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/settings.h"
#include "game/menu/main_interface.h"
#include "game/test_client.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

const std::string kData = std::string(HB_SOURCE_DIR) + "/data";

std::unique_ptr<Client> makeClient(const Clock& clock, const std::string& name, uint64_t seed,
                                   const std::string& profile = {}) {
    ClientOptions o = testClientOptions(name);
    o.profileDir = profile;
    o.seed = seed;
    return makeTestClient(o, clock);
}

TEST(Boot, EveryShippedSceneLoadsWithoutErrors) {
    VirtualClock clock;
    auto client = makeClient(clock, "loader", 1);
    const auto& names = client->library().sceneNames();
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(client->world().loadSceneNow(name));
        // Half a second of frames lets the scene's first updates run, so errors they report show
        // up along with those of loading.
        for (int i = 0; i < 30; ++i) client->frame(1.0 / 60);
        EXPECT_TRUE(client->world().errors().empty())
            << (client->world().errors().empty() ? "" : client->world().errors().front());
    }
    // Scene files that the build does not list must load too: they are shipped all the same.
    for (auto& e : fs::directory_iterator(kData + "/scenes")) {
        std::string stem = e.path().stem().string();
        // A folder holds the parts that a scene includes.
        if (stem == "list" || e.path().extension() != ".yaml") continue;
        SCOPED_TRACE(stem);
        // Loading alone is checked here, without running frames.
        EXPECT_NO_THROW(client->world().loadSceneNow(stem));
    }
}

// The bank says nothing when a name is missing from it, so a mode without its tracks would keep the
// waiting music through its rounds: every offered mode has both round tracks, and every named sound
// of the match is there.
TEST(Boot, TheSoundBankHasEveryModesRoundMusicAndTheMatchSounds) {
    VirtualClock clock;
    auto client = makeClient(clock, "listener", 1);
    // This one scene supplies both the bank and the menu that the checks compare.
    client->world().loadSceneNow("Launcher");
    client->frame(1.0 / 60);
    AudioManager* bank = AudioManager::instance(client->world());
    ASSERT_NE(bank, nullptr);
    auto has = [](const std::vector<Sound>& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const Sound& s) { return s.name == name; });
    };
    Object* ui = client->world().find("Interface");
    ASSERT_NE(ui, nullptr);
    auto* menu = ui->get<MainInterface>();
    ASSERT_NE(menu, nullptr);
    // The exact count makes a lost or added mode fail here, so this number changes along with the
    // list of modes.
    ASSERT_EQ(menu->gameModes.size(), 12u);
    // A track's name is the mode's tag with the phase appended; the leading space in the phase is
    // part of the name.
    for (const auto& mode : menu->gameModes)
        for (const char* phase : {" Start Round", " Play Round"})
            EXPECT_TRUE(has(bank->music, mode.tag + phase)) << mode.tag + phase;
    for (const char* name : {"Main Menu", "Shop Menu", "Wait Players", "Finish Round"})
        EXPECT_TRUE(has(bank->music, name)) << name;
    for (const char* name :
         {"Menu Button", "List Button", "Panel In", "Panel Out", "Catch", "Evidence", "Disguise"})
        EXPECT_TRUE(has(bank->sounds, name)) << name;
}

TEST(Boot, TenClientsShareNothingAndOneSeedGivesOneRun) {
    VirtualClock clock;
    // Builds ten clients with seeds 42 to 51, steps them and notes each one's language and next
    // random number. The clients die with the call, so the second run starts afresh.
    auto runOnce = [&](std::vector<std::string>& languages) {
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < 10; ++i) {
            clients.push_back(makeClient(clock, "p" + std::to_string(i), 42 + i));
            startGame(*clients.back());
        }
        // Each client sets its own language; none sees another's.
        for (int i = 0; i < 10; ++i) clients[i]->world().service<Settings>().SetLanguage(i % 3);
        // The clients take turns frame by frame, so state shared between them would have a chance
        // to mix.
        for (int f = 0; f < 20; ++f)
            for (auto& c : clients) c->frame(1.0 / 60);
        languages.clear();
        for (auto& c : clients) {
            languages.push_back(std::to_string(c->world().service<Settings>().GetCurrentLanguage()) + ":" +
                                std::to_string(c->world().random().next()));
        }
    };
    std::vector<std::string> first, second;
    runOnce(first);
    runOnce(second);
    EXPECT_EQ(first, second);
    // The language ids here have one digit, so the first character is the whole id.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(first[i].substr(0, 1), std::to_string(i % 3));
    EXPECT_NE(first[0], first[3]);  // same language, different streams
}

TEST(Boot, SettingsSurviveARestart) {
    VirtualClock clock;
    // The process id keeps runs side by side apart; a folder left by an earlier process with the
    // same id is removed first.
    std::string profile = (fs::temp_directory_path() / ("hb-boot-" + std::to_string(::getpid()))).string();
    fs::remove_all(profile);
    {
        // The inner block ends the first client before the second opens the same profile, as a
        // restart would.
        auto c = makeClient(clock, "a", 1, profile);
        auto& s = c->world().service<Settings>();
        s.SetLanguage(2);
        s.SetMusicVolume(0.4f);
        s.SetQuality(1);
    }
    {
        auto c = makeClient(clock, "a", 1, profile);
        auto& s = c->world().service<Settings>();
        EXPECT_EQ(s.GetCurrentLanguage(), 2);
        EXPECT_FLOAT_EQ(s.GetMusicVolume(), 0.4f);
        EXPECT_EQ(s.GetCurrentQuality(), 1);
    }
    fs::remove_all(profile);
}

}  // namespace
}  // namespace hb
