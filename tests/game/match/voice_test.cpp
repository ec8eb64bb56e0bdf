// Push-to-talk in a match: the button shows once voice can flow, talks only while the player may, the
// others list the speaker and see the marker over his head, and a local mute still lists him.
#include "engine/device/permissions.h"
#include "engine/input/input_controls.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/touch_controls.h"
#include "game/match/voice/voice_manager.h"
#include "match_rig.h"
#include "online/voice/voice_chat.h"

namespace hb::test {
namespace {

struct VoiceFixture : MatchFixture {
    void SetUp() override {
        MatchFixture::SetUp();
        join("ann", "ZombieEscape");
        join("bob", "ZombieEscape");
        play(6);
        ASSERT_EQ(state("bob"), RoundState::PlayRound);
    }
    VoiceManager& manager(const std::string& name) {
        return *VoiceManager::instance(*players.at(name).world);
    }
    online::VoiceChat& voice(const std::string& name) {
        return players.at(name).world->services().get<online::VoiceChat>();
    }
    void talk(const std::string& name, bool held) {
        auto* kit = players.at(name).world->services().find<hb::InputControls>();
        if (!kit) kit = &players.at(name).world->services().emplace<hb::InputControls>();
        kit->force(VoiceManager::kTalkControl, held);
    }
    std::vector<std::string> speakers(const std::string& name) {
        std::vector<std::string> out;
        Object* list = players.at(name).world->find("Voice/List");
        for (Object* row : list->children())
            if (row->activeSelf())
                if (auto* text = row->getInChildren<Text>(true)) out.push_back(stripMarkup(text->text));
        return out;
    }
    Object* marker(const std::string& viewer, const std::string& owner) {
        return copy(viewer, owner)->object().find("Marker");
    }
};

TEST_F(VoiceFixture, TheHeldButtonTalksAndTheOthersSeeWhoSpeaks) {
    EXPECT_TRUE(manager("ann").pushToTalkButton->object().activeSelf());
    talk("ann", true);
    EXPECT_TRUE(playUntil([&] { return speakers("bob") == std::vector<std::string>{"ann"}; }, 2));
    EXPECT_TRUE(voice("ann").transmitting());
    EXPECT_TRUE(marker("bob", "ann")->activeSelf());
    EXPECT_FALSE(marker("ann", "ann")->activeSelf());  // never over one's own head

    // Muted here: still listed as speaking.
    manager("bob").MutePlayer("ann", true);
    play(0.5);
    EXPECT_EQ(speakers("bob"), std::vector<std::string>{"ann"});

    // Dead, the held button sends nothing.
    manager("ann").ActiveVoiceChat(false);
    play(0.1);
    EXPECT_FALSE(voice("ann").transmitting());
    EXPECT_TRUE(playUntil([&] { return speakers("bob").empty(); }, 2));
    talk("ann", false);
}

// A phone whose player said no to the microphone, until he says yes in the system's settings.
class RefusedMicrophone final : public Permissions {
  public:
    bool allowed = false;
    bool granted(Permission) const override { return allowed; }
    void request(Permission, std::function<void(bool)> answer) override {
        if (answer) answer(allowed);
    }
};

TEST_F(VoiceFixture, WithoutTheMicrophoneTheTalkButtonIsCrossedOutAndSendsNothing) {
    auto& refused =
        players.at("ann").world->services().add<Permissions>(std::make_unique<RefusedMicrophone>());
    VoiceManager& ann = manager("ann");
    talk("ann", true);
    play(0.5);
    EXPECT_TRUE(ann.pushToTalkButton->object().activeSelf());
    EXPECT_EQ(ann.pushToTalkButton->icon, ann.micOffIcon);
    EXPECT_FALSE(ann.pushToTalkButton->interactable);
    EXPECT_FALSE(voice("ann").transmitting());
    // A respawn allows talking again, but not without the microphone.
    ann.ActiveVoiceChat(true);
    play(0.5);
    EXPECT_FALSE(voice("ann").transmitting());
    EXPECT_TRUE(speakers("bob").empty());
    // Allowed later: the button lights and the voice goes out.
    static_cast<RefusedMicrophone&>(refused).allowed = true;
    EXPECT_TRUE(playUntil([&] { return speakers("bob") == std::vector<std::string>{"ann"}; }, 2));
    EXPECT_EQ(ann.pushToTalkButton->icon, ann.micIcon);
    talk("ann", false);
}

}  // namespace
}  // namespace hb::test
