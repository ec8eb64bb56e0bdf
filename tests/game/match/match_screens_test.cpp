// The match's screens in a shipped arena, as the players see them: the local player's display, the
// feed and chat, and the end-of-round board with its one report a round.
#include <algorithm>
#include <functional>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/settings.h"
#include "game/match/display/end_round_board.h"
#include "game/match/display/match_display.h"
#include "game/match/display/multiplayer_chat.h"
#include "game/match/display/status_feed.h"
#include "game/match/modes/traitor_hunt.h"
#include "game/match/network/network_view.h"
#include "game/match/network/player_properties.h"
#include "game/match/player/player_health.h"
#include "game/match/round_cycle.h"
#include "game/services/backend.h"
#include "match_screens.h"
#include "online/backend/backend_client.h"

namespace hb::test {
namespace {

bool shows(ArenaFixture& f, const std::string& name, const std::string& part) {
    auto all = f.texts(name);
    return std::any_of(all.begin(), all.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

// Two players in a deathmatch on the yard, both in the round and open to shots.
struct Duel : ArenaFixture {
    void SetUp() override {
        ArenaFixture::SetUp();
        join("anna", "DeathMatch", "Yard");
        join("boris", "DeathMatch", "Yard");
        play(7);  // the newcomer's check, then the round
        for (const char* n : {"anna", "boris"}) {
            ASSERT_EQ(menu(n).roundState, RoundState::PlayRound) << n;
            ASSERT_TRUE(menu(n).Player) << n;
            copy(n, n)->SetUnkillable(false);
        }
        play(0.2);
    }
};

TEST_F(Duel, TheDisplayFollowsTheLocalPlayersHealthDeathAndRespawn) {
    MatchDisplay& anna = menu("anna").display();
    ASSERT_TRUE(anna.healthPanel && anna.healthPanel->activeSelf());
    EXPECT_EQ(anna.health->text, "100");
    EXPECT_EQ(WeaponDisplay::of(clients.at("anna")->world()), &anna);
    EXPECT_EQ(anna.aimCamera(), menu("anna").Player->find("Camera"));
    shot("anna", "hud");

    // Boris's shot: a pain flash and fewer hit points for Anna, a damage number for Boris.
    copy("boris", "anna")->TotalDamage(30, "Striker");
    play(0.1);
    EXPECT_EQ(anna.health->text, "70");
    EXPECT_TRUE(anna.pane->object().activeSelf());
    MatchDisplay& boris = menu("boris").display();
    ASSERT_EQ(boris.damagePool.shown.size(), 1u);
    EXPECT_TRUE(shows(*this, "boris", "30"));
    shot("anna", "hurt");
    shot("boris", "damage-number");
    play(0.7);
    EXPECT_FALSE(anna.pane->object().activeSelf());  // the flash is over after 0.7 s
    EXPECT_TRUE(boris.damagePool.shown.empty());
    EXPECT_EQ(boris.damagePool.pooled.size(), 1u);

    // The kill: the popup names the killer and the weapon and counts 3, 2, 1 down to the respawn.
    copy("boris", "anna")->TotalDamage(70, "Striker");
    play(2.05);
    ASSERT_TRUE(anna.killerInfoPanel->activeSelf());
    EXPECT_EQ(anna.killer->text, "boris");
    EXPECT_NE(anna.killerWeapon->text.find("Striker"), std::string::npos);
    EXPECT_EQ(anna.timeBeforeRespawn->text, "3");
    shot("anna", "killed");
    play(1);
    EXPECT_EQ(anna.timeBeforeRespawn->text, "2");
    play(1);
    EXPECT_EQ(anna.timeBeforeRespawn->text, "1");
    play(1.1);
    EXPECT_FALSE(anna.killerInfoPanel->activeSelf());
    EXPECT_EQ(anna.health->text, "100");
}

TEST_F(Duel, TheMenuShowsTheRoomItsSettingsAndTheModesRules) {
    RoomMultiplayerMenu& m = menu("anna");
    m.ActiveMenu(true);
    play(0.05);
    EXPECT_TRUE(m.display().menu->activeSelf());
    EXPECT_EQ(m.display().serverName->text, "Arena");
    EXPECT_EQ(m.display().serverGame->text, "Deathmatch | 2/10 players");
    shot("anna", "menu-room");
    m.ActiveSettingsPanel();
    play(0.05);
    EXPECT_FALSE(m.display().menuPanels[0]->activeSelf());
    EXPECT_TRUE(m.display().menuPanels[2]->activeSelf());
    shot("anna", "menu-settings");
    m.ActiveRulesPanel();
    play(0.05);
    EXPECT_EQ(m.display().rules->text, m.GetTranslate("DeathMatchRules"));
    EXPECT_NE(m.display().rules->text, "DeathMatchRules");
    shot("anna", "menu-rules");
    m.ActiveMenu(false);
    EXPECT_FALSE(m.display().menu->activeSelf());
}

TEST_F(Duel, FeedLinesArePooledAndPlayersTextShowsAsTyped) {
    StatusFeed& feed = menu("anna").feed();
    play(5.1);  // the connection lines are over
    size_t before = feed.status.made();
    for (int i = 0; i < 12; ++i) feed.OnSendUIStatus("line " + std::to_string(i), true);
    EXPECT_EQ(feed.status.shown.size(), 12u);
    EXPECT_EQ(feed.status.made(), std::max<size_t>(before, 12));
    play(5.1);
    ASSERT_TRUE(feed.status.shown.empty());
    Handle<Object> oldest = feed.status.pooled.front();
    feed.OnSendUIStatus("again", true);
    EXPECT_EQ(feed.status.made(), std::max<size_t>(before, 12));  // reused, oldest-returned first
    ASSERT_EQ(feed.status.shown.size(), 1u);
    EXPECT_EQ(feed.status.shown.front(), oldest);

    // A typed line reaches everyone under the sender's name from the room service; markup in it
    // shows as typed and rude words are masked.
    menu("boris").feed().chatInput->setText("<color=red>hi</color> you bastard");
    menu("boris").OnSubmitChat();
    EXPECT_TRUE(menu("boris").feed().chatInput->text.empty());
    play(0.2);
    ASSERT_EQ(feed.chatLittle.shown.size() + feed.chatBig.shown.size(), 1u);
    EXPECT_TRUE(shows(*this, "anna", ">boris</color></b></size> : &lt;color=red>hi&lt;/color> you *******"));
    shot("anna", "chat");

    // A forged colour is not taken as markup.
    menu("boris").view().Call("NetOnSendChat", room::Target::All, std::string("ok"),
                              std::string("#fff><b>x"));
    play(0.2);
    EXPECT_TRUE(shows(*this, "anna", "<color=#FFFFFF>boris</color>"));
}

// A backend that keeps every call and answers none.
struct RecordingTransport : online::BackendTransport {
    std::vector<BackendCall>* calls;
    explicit RecordingTransport(std::vector<BackendCall>* c) : calls(c) {}
    void send(BackendCall call, Done) override { calls->push_back(std::move(call)); }
};

TEST_F(Duel, TheBoardReportsTheResultOnceARoundHoweverOftenItOpens) {
    std::vector<BackendCall> calls;
    World& world = clients.at("anna")->world();
    auto& backendClient = world.services().emplace<online::BackendClient>(
        world, std::make_unique<RecordingTransport>(&calls), online::BackendClientConfig{"hubbub"});
    world.services().emplace<Backend>(world, backendClient);
    auto finished = [&] {
        return std::count_if(calls.begin(), calls.end(), [](const BackendCall& c) {
            return c.body.find("FinishGame") != std::string::npos;
        });
    };

    RoomMultiplayerMenu& anna = menu("anna");
    anna.players().AddPoints(anna.localPlayer(), 3);
    play(0.2);
    anna.round().FinishRound();  // the deathmatch board opens for the most points
    play(0.3);
    ASSERT_TRUE(anna.endRoundMainPanel->activeSelf());
    EXPECT_EQ(anna.board().playersListCount, 2);
    EXPECT_EQ(anna.board().endRoundStatus->text, anna.GetTranslate("WIN"));
    EXPECT_EQ(anna.board().endRoundReward->text, "+100 xp    +10 sc");
    EXPECT_TRUE(shows(*this, "anna", "anna " + anna.GetTranslate("wonPlayer")));
    shot("anna", "board");
    // The same round's winner announced again rebuilds the board but reports nothing more.
    anna.OnWinnerAnnounced.raise("anna", 0);
    play(0.1);
    EXPECT_EQ(anna.board().playersListCount, 2);
    EXPECT_EQ(anna.board().endRoundPanelList.size(), 2u);
    EXPECT_EQ(finished(), 1);
    EXPECT_NE(calls.back().body.find("Won"), std::string::npos);
    EXPECT_EQ(menu("boris").board().endRoundStatus->text, menu("boris").GetTranslate("LOSE"));

    // The next round reports again.
    anna.round().StartBeforeRound();
    play(1.5);
    EXPECT_FALSE(anna.endRoundMainPanel->activeSelf());
    anna.players().AddPoints(anna.localPlayer(), 2);
    play(0.2);
    anna.round().FinishRound();
    play(0.3);
    EXPECT_EQ(finished(), 2);
}

TEST_F(Duel, AChatLineCarriesTheSendersDisplayName) {
    RoomMultiplayerMenu& boris = menu("boris");
    boris.players().SetDisplayName(boris.localPlayer(), "Boris the Bold");
    play(0.2);
    boris.feed().OnSendChat("over here");
    play(0.2);
    EXPECT_TRUE(shows(*this, "anna", "Boris the Bold</color></b></size> : over here"));
}

TEST_F(Duel, TheScreenStaysAwakeAndALostRoomStillShowsTheQuittingScreen) {
    auto& screen = dynamic_cast<HeadlessDisplay&>(clients.at("anna")->world().service<Display>());
    EXPECT_EQ(screen.sleepTimeout(), Display::kNeverSleep);
    // Boris's room is gone without the leave button (a removal vote, a lost connection, a pause).
    MatchDisplay& boris = menu("boris").display();
    ASSERT_TRUE(boris.initializationPanel);
    ASSERT_FALSE(boris.initializationPanel->object().activeSelf());
    rooms.at("boris")->leaveRoom();
    play(0.1);
    EXPECT_TRUE(boris.initializationPanel->object().activeSelf());
    EXPECT_FALSE(boris.initializationMapName->object().activeSelf());
}

TEST(StatusColours, AreHexOfTheClampedParts) {
    EXPECT_EQ(StatusFeed::ToRGBHex({1, 0.5f, 0, 1}), "#FF7F00");
    EXPECT_EQ(StatusFeed::ToRGBHex({2, -1, 0.999f, 0.2f}), "#FF00FE");
}

TEST_F(Duel, TheQuickChatKeepsEightLinesAndWorksWithOnlyOneSide) {
    auto* chat = clients.at("anna")->world().findComponent<MultiplayerChat>();
    auto* borisChat = clients.at("boris")->world().findComponent<MultiplayerChat>();
    ASSERT_TRUE(chat && borisChat);
    // A deathmatch has one side besides the spectators: a line from a spectator takes no second
    // side's colour that is not there.
    menu("boris").players().SetTeam(menu("boris").localPlayer(), "Spectators");
    play(0.2);
    borisChat->chatInput = "hello";
    borisChat->SendChat();
    play(0.2);
    ASSERT_EQ(chat->messages.size(), 1u);
    EXPECT_EQ(chat->messages[0].name, "  boris: ");
    EXPECT_EQ(chat->messages[0].text, " hello");
    Color c = chat->messages[0].color;
    EXPECT_TRUE(c.r == 1 && c.g == 1 && c.b == 1) << c.r << " " << c.g << " " << c.b;
    EXPECT_TRUE(borisChat->chatInput.empty());
    // What a player typed shows as typed, never as markup.
    borisChat->chatInput = "<b>hi</b> <size=300>";
    borisChat->SendChat();
    play(0.2);
    auto shown = clients.at("anna")->interface().visibleTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), " <b>hi</b> <size=300>"), shown.end());
    chat->messages.clear();
    for (int i = 0; i < 8; ++i) chat->AddMessage("x", std::to_string(i), "Players");
    ASSERT_EQ(chat->messages.size(), 8u);
    EXPECT_EQ(chat->messages[0].text, "0");
    play(30.1);
    EXPECT_TRUE(chat->messages.empty());
}

TEST_F(Duel, TheZoomNarrowsTheEyeAloneAndTheWayBackRestoresIt) {
    RoomMultiplayerMenu& m = menu("anna");
    MatchDisplay& d = m.display();
    auto* me = m.Player->get<PlayerNetworkController>();
    auto& settings = clients.at("anna")->world().service<Settings>();
    auto* eye = me->mainCamera->get<Camera>();
    ASSERT_TRUE(me->weaponCamera);
    Camera& hand = *me->weaponCamera;
    float normal = eye->fieldOfView, stored = settings.GetSensitivity();
    auto models = [&] {
        bool shown = false;
        for (auto& part : me->weapons().held()->script->weaponModels) shown |= part && part->activeSelf();
        return shown;
    };
    struct Zoom {
        int weapon;
        ZoomType type;
        float view, sensitivityShare;
        const char* shot;
    };
    for (Zoom z :
         {Zoom{kScopedRifle, ZoomType::Scope, MatchDisplay::kScopeFieldOfView, 2.5f, "scope"},
          Zoom{kRedDotRifle, ZoomType::Calimator, MatchDisplay::kCollimatorFieldOfView, 1.5f, "red-dot"}}) {
        SCOPED_TRACE(z.shot);
        me->weapons().AddWeapon(z.weapon, -1, -1);
        play(0.3);
        ASSERT_EQ(me->weapons().held()->script->zoomType, z.type);
        // The weapon in hand is drawn by the weapon camera alone; its muzzle light still lights the
        // world that the eye sees.
        int boxes = 0, lights = 0;
        std::function<void(Object&)> check = [&](Object& o) {
            if (o.get<MeshRenderer>()) {
                ++boxes;
                EXPECT_TRUE(hand.seesLayer(o.layer()) && !eye->seesLayer(o.layer())) << o.name();
            }
            if (o.get<Light>()) {
                ++lights;
                EXPECT_TRUE(eye->seesLayer(o.layer())) << o.name();
            }
            for (Object* child : o.children()) check(*child);
        };
        check(me->weapons().held()->script->object());
        EXPECT_GT(boxes, 0);
        EXPECT_GT(lights, 0);
        bool scoped = z.type == ZoomType::Scope;
        d.ZoomButton();
        EXPECT_TRUE(d.zoom);
        EXPECT_FLOAT_EQ(eye->fieldOfView, z.view);
        // The weapon in hand keeps its size: only the eye narrows.
        EXPECT_FLOAT_EQ(hand.fieldOfView, normal);
        EXPECT_FLOAT_EQ(settings.GetSensitivity(), stored / z.sensitivityShare);
        EXPECT_EQ(d.scope->activeSelf(), scoped);
        EXPECT_EQ(d.croshair->activeSelf(), !scoped);
        if (scoped) {
            EXPECT_FALSE(models());
        }
        shot("anna", z.shot);
        d.ZoomButton();
        EXPECT_FALSE(d.zoom);
        EXPECT_FLOAT_EQ(eye->fieldOfView, normal);
        EXPECT_FLOAT_EQ(hand.fieldOfView, normal);
        EXPECT_FLOAT_EQ(settings.GetSensitivity(), stored);
        EXPECT_TRUE(d.croshair->activeSelf());
        EXPECT_FALSE(d.scope->activeSelf());
        if (scoped) {
            EXPECT_TRUE(models());
        }
    }
}

TEST_F(ArenaFixture, TheTraitorHuntsHolsterButtonAndHealthBands) {
    for (const char* n : {"anna", "boris", "carl"}) join(n, "TTT", "Mansion");
    for (int i = 0; i < 400 && menu("anna").roundState != RoundState::PlayRound; ++i) play(0.1);
    ASSERT_EQ(menu("anna").roundState, RoundState::PlayRound);
    auto* hud = clients.at("anna")->world().findComponent<TTTCustomScript>();
    ASSERT_TRUE(hud && hud->showHideWeaponIcon && menu("anna").Player);
    ASSERT_TRUE(copy("anna", "anna")->weapons().HaveWeapons());
    Text& icon = *hud->showHideWeaponIcon;
    EXPECT_EQ(icon.text, hud->weaponShownIcon);
    hud->ShowHideWeaponButton();
    EXPECT_FALSE(copy("anna", "anna")->weapons().weaponVisibility);
    EXPECT_EQ(icon.text, hud->weaponHiddenIcon);
    shot("anna", "ttt-holstered");
    hud->ShowHideWeaponButton();
    EXPECT_EQ(icon.text, hud->weaponShownIcon);
    // How hurt the player in front looks, by the hit points left of 100 (and of 10, where the last
    // band is under a whole third).
    struct Band {
        int hp, full;
        size_t band;
    };
    for (Band b : {Band{100, 100, 0}, Band{96, 100, 0}, Band{95, 100, 1}, Band{63, 100, 1}, Band{62, 100, 2},
                   Band{33, 100, 2}, Band{32, 100, 3}, Band{0, 100, 3}, Band{3, 10, 2}, Band{2, 10, 3}})
        EXPECT_EQ(hud->healthBand(b.hp, b.full), b.band) << b.hp << " of " << b.full;
}

TEST_F(ArenaFixture, TheVillageHostsATeamMatchOnItsOwnMap) {
    join("anna", "TDM", "Village", "Easy");
    play(0.6);
    EXPECT_TRUE(menu("anna").display().initializationPanel->object().activeSelf());
    shot("anna", "loading");
    join("boris", "TDM", "Village");
    play(12);
    RoomMultiplayerMenu& m = menu("anna");
    ASSERT_EQ(m.gameType(), GameType::TDM);
    ASSERT_TRUE(m.Player);
    EXPECT_NE(m.players().GetTeam(m.localPlayer()), m.players().GetTeam(menu("boris").localPlayer()));
    EXPECT_FALSE(m.display().initializationPanel->object().activeSelf());  // the loading screen is gone
    // In an easy room the firing aid shoots: no fire buttons, the rest of the weapon controls stay.
    EXPECT_FALSE(m.display().fireButton->activeSelf());
    EXPECT_FALSE(m.display().fireButton2->activeSelf());
    EXPECT_TRUE(m.display().reloadButton->activeSelf());
    shot("anna", "village");
    shot("boris", "village-boris");
    // The arenas from above, for a look at their cover and high ground.
    for (auto [scene, file] : {std::pair{"Village", "village-above"}, std::pair{"Yard", "yard-above"}}) {
        if (std::string(scene) == "Yard") {
            clients.at("anna")->world().loadSceneNow("Yard");
            play(4);
        }
        if (!menu("anna").Player) continue;
        menu("anna").Player->transform().setPosition(Vec3(-26, 14, -26));
        menu("anna").Player->find("Camera")->transform().setRotation(quatFromEuler(Vec3(25, 45, 0)));
        play(0.05);
        shot("anna", file);
    }
}

}  // namespace
}  // namespace hb::test
