// The soak: ten clients play every mode in turn for a stretch of simulated time, moving, looking,
// shooting, tapping whatever is on screen, joining, leaving, pausing and losing their network at
// random by the seed, while one hostile client sends every remote call with the wrong sender, the
// wrong types and wild arguments, and malformed packets. It fails on a fault of the game, on a
// round that stays in one state longer than its mode allows, and on honest clients that disagree
// on the round once the room has been quiet for a few seconds.
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "engine/input/input_controls.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rich_text.h"
#include "game/match/network/network_view.h"
#include "game/match/network/room_network.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/round_cycle.h"
#include "game/menu/main_interface.h"
#include "game/session/online_session.h"
#include "online/rooms/room_client.h"
#include "playtest.h"
#include "protocol/room/limits.h"
#include "protocol/room/messages.h"
#include "protocol/room/packet_seal.h"

namespace hb::playtest {

namespace {

// Every mode in turn, with the maps that a player can pick for it.
const std::vector<std::pair<std::string, std::vector<std::string>>> kModes = {
    {"DeathMatch", {"Yard"}},
    {"TDM", {"Village"}},
    {"HideAndSeek", {"Station"}},
    {"Juggernaut", {"Village", "Yard"}},
    {"Impostor", {"Station"}},
    {"DeathRun", {"Course"}},
    {"PropHunt", {"Apartment", "Mansion"}},
    {"Murder", {"Mansion", "Office"}},
    {"TTT", {"Mansion", "Office"}},
    {"HungerGames", {"Island"}},
    {"GiftsFarming", {"Clubhouse"}},
    {"JustChatting", {"Clubhouse"}},
};
const std::vector<std::string> kNames = {"adele",  "bruno", "clara", "dmitri", "elena",
                                         "fatima", "greta", "hugo",  "ines",   "jonas"};
constexpr const char* kHostile = "mallory";

constexpr double kTickSeconds = 0.5;
constexpr double kQuietEverySeconds = 40;  // between the agreement checks
constexpr double kQuietSeconds = 3;        // of stillness before a check
constexpr double kSettleSeconds = 6;       // a check may take this long to hold
// On a lossy network, and as many resends longer: a lost reliable packet holds up every one behind
// it on its lane, and a write and the answer it brings about can each meet a run of losses.
constexpr double kSettleResends = 12;
// The round runs on through a check: when the master moves it to another phase meanwhile, the news
// gets a whole settling time of its own to reach everyone, up to this many in all.
constexpr int kMostSettles = 3;
constexpr float kTimerTolerance = 1.5f;    // seconds the shown timers may differ by
constexpr double kStuckSlackSeconds = 45;  // beyond a mode's longest phase
constexpr double kShortestModeSeconds = 60;
constexpr double kGatheringSeconds = 40;  // for the others to come before a mode's first round

// Operations a random tap leaves alone: they end the account, not the session.
bool spared(const TapTarget& t) {
    for (const char* word : {"Delete", "Logout", "LogOut", "SignOut"})
        if (t.operation.find(word) != std::string::npos || t.name.find(word) != std::string::npos)
            return true;
    return false;
}

}  // namespace

struct Runner::Soak {
    Runner& r;
    SoakOptions options;
    Random rng;

    struct Client {
        std::string name;
        bool hostile = false;
        double pausedUntil = -1, cutUntil = -1;
    };
    std::vector<Client> clients;
    std::string room;  // the current mode's room, while anyone is in it
    std::string mode, map;
    // The round as the room keeps it, whichever client is its master, and since when.
    struct RoundSeen {
        std::string room, state;
        int round = 0;
        double since = 0;
    } roundSeen;

    struct Summary {
        std::map<std::string, int> rounds;
        int joins = 0, leaves = 0, drops = 0, pauses = 0, taps = 0, checks = 0, restarts = 0, stumbles = 0,
            dropped = 0, hostileCalls = 0, rawPackets = 0, hostileWrites = 0;
    } summary;
    std::vector<std::string> faults;  // told and gone past, with --keep-going

    // A stuck round or a disagreement ends the run, or with --keep-going is told and counted.
    void fault(const std::string& what) {
        if (!options.keepGoing) throw GameFault{{what}};
        std::printf("%.0f s: FAULT %s\n", now(), what.c_str());
        std::fflush(stdout);
        faults.push_back(what);
    }

    Soak(Runner& runner, SoakOptions o) : r(runner), options(o), rng(runner.options_.seed * 7777 + 5) {}
    // The clients outlive the soak: their logs stop counting into it.
    ~Soak() {
        r.options_.afterStep = nullptr;
        for (auto& c : clients)
            if (World* w = world(c))
                w->log().setSink([](LogLevel level, std::string_view line) {
                    if (level == LogLevel::Error)
                        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
                });
    }
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    double now() const { return r.clock_.now(); }
    Runner::Player& player(const Client& c) { return r.player(c.name); }
    World* world(const Client& c) {
        auto it = r.players_.find(c.name);
        return it != r.players_.end() && it->second.client ? &it->second.client->world() : nullptr;
    }
    online::RoomClient* rooms(const Client& c) {
        World* w = world(c);
        return w ? w->service<OnlineSession>().rooms() : nullptr;
    }
    RoomMultiplayerMenu* match(const Client& c) {
        World* w = world(c);
        return w ? RoomMultiplayerMenu::instance(*w) : nullptr;
    }
    bool away(const Client& c) const { return c.pausedUntil >= 0 || c.cutUntil >= 0; }
    bool inOurRoom(Client& c) {
        auto* rc = rooms(c);
        return rc && rc->inRoom() && rc->roomName() == room && match(c);
    }

    // One step of the tool that may not work out (a control covered by a random tap, say): it is
    // counted and the client is brought back to the menu; a fault of the game ends the run.
    template <class F>
    bool attempt(Client& c, const char* what, F&& step) {
        try {
            step();
            return true;
        } catch (const GameFault&) {
            throw;
        } catch (const LineFailed& f) {
            ++summary.stumbles;
            std::printf("  %.0f s: %s could not %s: %s\n", now(), c.name.c_str(), what, f.what.c_str());
            return false;
        }
    }

    // A client's log keeps to its errors: the calls that its receivers drop are the hostile
    // client's, thousands of them, and counted instead.
    void hush(Client& c) {
        if (World* w = world(c))
            w->log().setSink([this](LogLevel level, std::string_view line) {
                if (level == LogLevel::Error)
                    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
                else if (line.find("dropped") != std::string_view::npos)
                    ++summary.dropped;
            });
    }

    void login(Client& c) {
        r.login(player(c));
        hush(c);
    }

    // A cold start on the same storage, logged in again: the way out of any screen.
    void restart(Client& c) {
        ++summary.restarts;
        Runner::Player& p = player(c);
        if (p.client) {
            p.client->world().quit();
            p.client.reset();
        }
        r.server_->setCut(c.name, false);
        c.pausedUntil = c.cutUntil = -1;
        if (!attempt(c, "log in again", [&] { login(c); })) {
            // Once more, from a fresh start, after the backend's wait between attempts.
            if (p.client) p.client.reset();
            r.pass(60);
            login(c);
        }
    }

    void releaseControls(Client& c) {
        World* w = world(c);
        if (!w) return;
        auto& controls = player(c).client->interface().controls();
        controls.forceAxis(controls::kJoystick, {0, 0});
        controls.forceAxis(controls::kTouchpad, {0, 0});
        controls.force("Fire", false);
        controls.force("Jump", false);
        controls.force("Run", false);
    }

    // Back on the games page, whatever the client was doing.
    void toMenu(Client& c) {
        releaseControls(c);
        if (c.pausedUntil >= 0) resume(c);
        if (c.cutUntil >= 0) reconnect(c);
        if (!world(c)) {
            restart(c);
            return;
        }
        if (match(c) && !attempt(c, "leave", [&] { r.leave(player(c)); })) restart(c);
        auto* main = MainInterface::instance(*world(c));
        auto* rc = rooms(c);
        bool ready = main && rc &&
                     r.passUntil(10, [&] { return rc->connection() == online::RoomConnection::InLobby; });
        if (!ready) restart(c);
    }

    void resume(Client& c) {
        if (World* w = world(c)) w->setPaused(false);
        c.pausedUntil = -1;
    }
    void reconnect(Client& c) {
        r.server_->setCut(c.name, false);
        c.cutUntil = -1;
    }

    Client* anyoneInRoom() {
        for (auto& c : clients)
            if (!c.hostile && !away(c) && inOurRoom(c)) return &c;
        return nullptr;
    }

    bool join(Client& c) {
        Client* inRoom = anyoneInRoom();
        if (!inRoom) return false;
        // A full room turns a join away, and the room browser says so: no use trying.
        online::RoomClient* theirs = rooms(*inRoom);
        if (static_cast<int>(theirs->players().size()) >= theirs->maxPlayers()) return false;
        std::string other = inRoom->name;
        bool joined = attempt(c, "join", [&] { r.enterRoom(player(c), {other}, false); });
        if (joined) ++summary.joins;
        // A menu left on another screen by a random tap: start again and try once more.
        if (!joined) {
            restart(c);
            joined = attempt(c, "join", [&] { r.enterRoom(player(c), {other}, false); });
            if (joined) ++summary.joins;
        }
        return joined;
    }

    bool host(Client& c) {
        bool made = attempt(c, "host", [&] { r.enterRoom(player(c), {mode, map}, true); });
        if (!made) {
            restart(c);
            made = attempt(c, "host", [&] { r.enterRoom(player(c), {mode, map}, true); });
        }
        if (made) room = rooms(c)->roomName();
        return made;
    }

    void tapSomething(Client& c) {
        InterfaceSystem& ui = player(c).client->interface();
        ui.refresh();
        std::vector<TapTarget> targets;
        for (const TapTarget& t : ui.tapTargets())
            if (t.visible && t.enabled && !t.covered && t.object && t.object->activeInHierarchy() &&
                !spared(t))
                targets.push_back(t);
        if (targets.empty()) return;
        const TapTarget& t = targets[static_cast<size_t>(rng.range(0, static_cast<int>(targets.size()) - 1))];
        ++summary.taps;
        Client& touched = c;
        int id = kFirstTouchId + 1;
        player(touched).client->handle(PointerEvent{id, PointerPhase::Down, t.centre, true});
        r.pass(kFrameSeconds * 2);
        if (player(touched).client)
            player(touched).client->handle(PointerEvent{id, PointerPhase::Up, t.centre, true});
    }

    Vec2 randomAxis() { return {rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)}; }

    // What an honest client does in one tick.
    void act(Client& c) {
        if (c.pausedUntil >= 0) {
            if (now() >= c.pausedUntil) {
                resume(c);
                world(c)->setPaused(false);
            }
            return;
        }
        if (c.cutUntil >= 0 && now() >= c.cutUntil) reconnect(c);
        World* w = world(c);
        if (!w) {
            restart(c);
            return;
        }
        releaseControls(c);
        float roll = rng.value();
        if (match(c)) {
            auto& controls = player(c).client->interface().controls();
            if (rng.value() < 0.5f) controls.forceAxis(controls::kJoystick, randomAxis());
            if (rng.value() < 0.4f) controls.forceAxis(controls::kTouchpad, randomAxis() * 0.5f);
            if (rng.value() < 0.25f) controls.force("Fire", true);
            if (rng.value() < 0.05f) controls.force("Jump", true);
            if (roll < 0.08f) {
                tapSomething(c);
            } else if (roll < 0.09f) {
                ++summary.leaves;
                if (!attempt(c, "leave", [&] { r.leave(player(c)); })) restart(c);
            } else if (roll < 0.10f) {
                pause(c);
            } else if (roll < 0.11f) {
                drop(c);
            }
            return;
        }
        // In the menu.
        if (roll < 0.3f && !room.empty() && c.cutUntil < 0) {
            join(c);
        } else if (roll < 0.33f) {
            tapSomething(c);
        } else if (roll < 0.34f) {
            pause(c);
        } else if (roll < 0.35f) {
            drop(c);
        }
    }

    void pause(Client& c) {
        ++summary.pauses;
        releaseControls(c);
        world(c)->setPaused(true);
        c.pausedUntil = now() + rng.range(2.0f, 20.0f);
    }
    void drop(Client& c) {
        ++summary.drops;
        r.server_->setCut(c.name, true);
        c.cutUntil = now() + rng.range(2.0f, 30.0f);
    }

    // ---- the hostile client ----

    room::Value wild(room::ValueType kind, const std::vector<int>& actors) {
        auto pick = [&](auto... v) {
            std::vector<room::Value> all{room::Value(v)...};
            return all[static_cast<size_t>(rng.range(0, static_cast<int>(all.size()) - 1))];
        };
        switch (kind) {
            case room::ValueType::Bool:
                return rng.value() < 0.5f;
            case room::ValueType::Int:
                return pick(int32_t{-1}, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max(), int32_t{1000000}, int32_t{rng.range(-3, 40)},
                            int32_t{0});
            case room::ValueType::Float:
                return pick(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -1e30f, 1e30f, -1.0f, 0.0f, 3.4e38f, rng.range(-100.0f, 1000.0f));
            case room::ValueType::Text:
                return pick(std::string(), std::string(room::kMaxTextLength, 'W'), std::string("EndRound"),
                            std::string("PlayRound"), std::string("<color=#ff0000>x</color>{0}{1}"),
                            std::string("Murderer"), std::string("Spectators"), std::string("\xff\xfe"),
                            std::string(kHostile));
            case room::ValueType::Vector:
                return pick(Vec3(std::numeric_limits<float>::quiet_NaN()), Vec3(1e30f), Vec3(-1e9f, 0, 1e9f),
                            Vec3(rng.range(-50.0f, 50.0f), 1, rng.range(-50.0f, 50.0f)));
            case room::ValueType::Rotation:
                return pick(Quat(0, 0, 0, 0), Quat(1e30f, 0, 0, 0),
                            Quat(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1), Quat(1, 0, 0, 0));
            case room::ValueType::IntArray: {
                room::IntArray a;
                int n = rng.value() < 0.5f ? rng.range(0, 3) : static_cast<int>(room::kMaxArrayLength);
                for (int i = 0; i < n; ++i)
                    a.push_back(std::get<int32_t>(wild(room::ValueType::Int, actors)));
                return a;
            }
            case room::ValueType::Player: {
                int32_t actor =
                    rng.value() < 0.5f && !actors.empty()
                        ? actors[static_cast<size_t>(rng.range(0, static_cast<int>(actors.size()) - 1))]
                        : std::get<int32_t>(wild(room::ValueType::Int, actors));
                return room::PlayerRef{actor};
            }
            case room::ValueType::Null:
                break;
        }
        return std::monostate{};
    }

    room::ValueType otherKind(room::ValueType kind) {
        auto k = static_cast<room::ValueType>(rng.range(1, 8));
        return k == kind ? room::ValueType::Null : k;
    }

    // A burst of calls that honest clients would never send, at random objects of the room.
    void harass(Client& c) {
        auto* rc = rooms(c);
        World* w = world(c);
        if (!rc || !w || !rc->inRoom() || !match(c)) return;
        // Calls of the master are not this client's to send: it hands the role on when it gets it.
        if (rc->isMaster() && rc->players().size() > 1) {
            rc->setMaster(rc->nextPlayer(rc->localActor()));
        }
        std::vector<int> actors;
        for (const auto& [actor, p] : rc->players()) actors.push_back(actor);
        struct Aim {
            int viewId;
            const RemoteCallTable::Entry* entry;
        };
        std::vector<Aim> aims;
        for (NetworkView* view : w->findComponents<NetworkView>()) {
            if (view->viewId() == 0) continue;
            for (auto& part : view->object().components()) {
                auto* receiver = part && part->alive() ? dynamic_cast<RemoteReceiver*>(part.get()) : nullptr;
                if (!receiver) continue;
                for (const auto& e : receiver->remoteCalls().entries()) aims.push_back({view->viewId(), &e});
            }
        }
        if (aims.empty()) return;
        for (int i = 0; i < 6; ++i) {
            const Aim& aim = aims[static_cast<size_t>(rng.range(0, static_cast<int>(aims.size()) - 1))];
            std::vector<room::Value> args;
            float how = rng.value();
            for (room::ValueType kind : aim.entry->kinds) {
                // Mostly the declared types with wild values, so the receivers' own checks are met.
                room::ValueType sent = how < 0.2f ? otherKind(kind) : kind;
                args.push_back(wild(sent, actors));
            }
            if (how > 0.9f) args.push_back(wild(static_cast<room::ValueType>(rng.range(1, 8)), actors));
            if (how > 0.95f && !args.empty()) args.clear();
            auto target = static_cast<room::Target>(rng.range(0, 5));
            int targetActor =
                target == room::Target::Player
                    ? actors[static_cast<size_t>(rng.range(0, static_cast<int>(actors.size()) - 1))]
                    : 0;
            if (target == room::Target::Master) targetActor = rc->masterActor();
            if (rc->call(aim.viewId, aim.entry->method, target, std::move(args), targetActor))
                ++summary.hostileCalls;
        }
        // Writes that are not this client's: another player's counters and team, the room's round.
        if (rng.value() < 0.2f) {
            int other = actors[static_cast<size_t>(rng.range(0, static_cast<int>(actors.size()) - 1))];
            if (other != rc->localActor()) {
                rc->setPlayerProperties(
                    other,
                    {{"Kills", int32_t{999}}, {"TeamName", std::string("Spectators")}, {"isDead", true}});
                ++summary.hostileWrites;
            }
            rc->setRoomProperties({{"RoundState", std::string("EndRound")}, {"Round", int32_t{-5}}});
            ++summary.hostileWrites;
        }
        // Its own player's counters, wild.
        if (rng.value() < 0.1f) {
            rc->setPlayerProperties(rc->localActor(), {{"Kills", int32_t{-2147483647}},
                                                       {"Role", std::string(room::kMaxNameLength, 'R')},
                                                       {"Place", int32_t{1000000}},
                                                       {"ColorId", int32_t{-7}}});
            ++summary.hostileWrites;
        }
    }

    // A bare connection that sends what no client would: garbage before and after the handshake.
    void rawPackets() {
        auto host = r.server_->rawRoomHost();
        room::PeerId peer = host->connect(LocalServer::roomAddress());
        std::vector<room::NetEvent> events;
        auto await = [&](room::NetEvent::Type type) {
            bool seen = false;
            r.passUntil(3, [&] {
                host->poll(events, 0);
                for (auto& e : events) seen = seen || e.type == type;
                return seen;
            });
            return seen;
        };
        if (!await(room::NetEvent::Type::Connected)) return;
        std::vector<uint8_t> junk(static_cast<size_t>(rng.range(1, 300)));
        for (auto& b : junk) b = static_cast<uint8_t>(rng.range(0, 255));
        if (rng.value() < 0.5f) {
            host->send(peer, room::Lane::Control, room::Delivery::Reliable, junk);
        } else {
            SeededRandomBytes bytes(rng.next());
            auto mine = room::KeyPair::generate(bytes);
            host->send(peer, room::Lane::Control, room::Delivery::Reliable, room::makeHello(mine.publicKey));
            events.clear();
            if (await(room::NetEvent::Type::Received)) {
                std::optional<room::Welcome> welcome;
                for (auto& e : events)
                    if (e.type == room::NetEvent::Type::Received) welcome = room::readWelcome(e.data);
                if (welcome) {
                    if (auto keys = room::clientSessionKeys(mine, welcome->serverPublic, welcome->nonce)) {
                        room::PacketSeal seal(*keys);
                        junk[0] = static_cast<uint8_t>(rng.range(0, 80));
                        host->send(peer, room::Lane::Control, room::Delivery::Reliable,
                                   seal.seal(room::Lane::Control, junk));
                    }
                }
            }
        }
        host->flush();
        ++summary.rawPackets;
        r.pass(0.5);
        host->disconnect(peer);
        r.pass(kFrameSeconds);
    }

    // ---- the checks ----

    // A round that stays in one state longer than its mode's longest phase allows. It is read from
    // the room's own record, which outlives every master and every client that comes and goes, and
    // after every step of the clock: one tick of the clients may take many seconds (joins wait for
    // their scene), long enough for a whole phase to pass unseen.
    void watchRound() {
        Client* watcher = nullptr;
        for (auto& c : clients)
            if (!c.hostile && !away(c) && inOurRoom(c)) {
                watcher = &c;
                break;
            }
        if (!watcher) return;
        const auto& props = rooms(*watcher)->roomProperties();
        std::string state = room::getText(props, "RoundState");
        int round = room::getInt(props, "Round");
        RoundSeen& seen = roundSeen;
        if (seen.room != room || seen.state != state || seen.round != round) {
            // A round ends: counted once, as the room moves on to its end.
            if (seen.room == room && state == enumName(RoundState::EndRound)) ++summary.rounds[mode];
            seen = {room, state, round, now()};
            return;
        }
        auto* m = match(*watcher);
        const GameSettings& s = m->currentGameSettings;
        double longest = std::max({s.roundTime, s.timeBeforeRound, s.timeAfterRound});
        if (longest <= 0 || state.empty()) return;
        // Waiting for players counts only while there are enough of them.
        if (state == enumName(RoundState::WaitPlayer) && m->round().playersToStart() > 0) {
            seen.since = now();
            return;
        }
        if (now() - seen.since > longest + kStuckSlackSeconds) {
            fault(
                fmt::format("the round has been in {} for {:.0f} s in {} (seen by {}), longer than its "
                            "longest phase of {:.0f} s allows",
                            state, now() - seen.since, mode, watcher->name, longest));
            seen.since = now();  // kept going: told again only after as long a stretch
        }
    }

    struct Seen {
        std::string name;
        RoundState state;
        bool timer;
        float timeLeft;
        float timerEnd;
        double serverTime;
        int actor, master;
        std::set<int> actors;
        std::map<int, std::string> players;  // actor -> team, role, kills, dead as the properties say
        std::map<int, std::string> copies;   // actor -> the hit points and role of this client's copy
    };

    Seen see(Client& c) {
        auto* m = match(c);
        auto* rc = rooms(c);
        Seen s{c.name,
               m->roundState,
               m->round().timerRunning(),
               m->round().GetRoundTime(),
               m->round().timerEnd(),
               rc->serverTime(),
               rc->localActor(),
               rc->masterActor(),
               {},
               {},
               {}};
        for (const auto& [actor, p] : rc->players()) {
            if (p.name == kHostile) continue;
            s.actors.insert(actor);
            const auto& props = p.props;
            s.players[actor] = fmt::format("team {} role {} kills {} dead {}",
                                           room::getText(props, "TeamName"), room::getText(props, "Role"),
                                           room::getInt(props, "Kills"), room::getBool(props, "isDead"));
        }
        // The dead too: a newcomer is told a body's hit points as well as a living player's.
        for (auto* copy : world(c)->findComponents<PlayerNetworkController>())
            if (s.actors.contains(copy->owner()))
                s.copies[copy->owner()] =
                    fmt::format("hp {} role {}", copy->health().currentHp, copy->currentRole.name);
        return s;
    }

    std::string disagreement() {
        std::vector<Seen> seen;
        for (auto& c : clients)
            if (!c.hostile && !away(c) && inOurRoom(c)) seen.push_back(see(c));
        if (seen.size() < 2) return {};
        const Seen& a = seen.front();
        for (size_t i = 1; i < seen.size(); ++i) {
            const Seen& b = seen[i];
            auto said = [&](const std::string& what, const std::string& x, const std::string& y) {
                return fmt::format("{} sees {} {}, {} sees {} (actors {} and {}, masters {} and {}, {})",
                                   a.name, what, x, b.name, y, a.actor, b.actor, a.master, b.master,
                                   enumName(a.state));
            };
            if (a.state != b.state)
                return said("the round in", std::string(enumName(a.state)), std::string(enumName(b.state)));
            if (a.timer != b.timer)
                return said("the timer running", a.timer ? "yes" : "no", b.timer ? "yes" : "no");
            // Each client reads the server's time through its own estimate, which is off by up to
            // half a round trip: two of them by up to a whole one.
            float tolerance = kTimerTolerance + static_cast<float>(2 * r.options_.lagMs / 1000);
            if (a.timer && std::abs(a.timeLeft - b.timeLeft) > tolerance) {
                auto left = [](const Seen& s) {
                    return fmt::format("{:.1f} (to {:.1f}, its clock at {:.1f})", s.timeLeft, s.timerEnd,
                                       s.serverTime);
                };
                return said("the time left", left(a), left(b));
            }
            if (a.actors != b.actors)
                return said("players", fmt::format("{}", a.actors.size()),
                            fmt::format("{}", b.actors.size()));
            for (const auto& [actor, text] : a.players)
                if (b.players.at(actor) != text)
                    return said(fmt::format("player {} with", actor), text, b.players.at(actor));
            for (const auto& [actor, text] : a.copies) {
                auto other = b.copies.find(actor);
                if (other != b.copies.end() && other->second != text)
                    return said(fmt::format("the player object of {} with", actor), text, other->second);
            }
        }
        return {};
    }

    // A quiet moment: nobody moves, the dropped come back and the paused resume; then every honest
    // client in the room must agree on the round.
    void quietCheck() {
        for (auto& c : clients) {
            if (c.hostile) continue;
            releaseControls(c);
            if (c.pausedUntil >= 0) resume(c);
            if (c.cutUntil >= 0) reconnect(c);
        }
        r.pass(kQuietSeconds);
        std::string last;
        double settle = kSettleSeconds + kSettleResends * r.server_->resendSeconds();
        double until = now() + settle;
        std::optional<RoundState> phase = mastersPhase();
        r.passUntil(settle * kMostSettles, [&] {
            last = disagreement();
            if (last.empty()) return true;
            if (auto current = mastersPhase(); current != phase) {
                phase = current;
                until = now() + settle;
            }
            return now() >= until - 1e-9;
        });
        ++summary.checks;
        if (!last.empty()) fault(fmt::format("in {} after a quiet moment: {}", mode, last));
    }

    // The round's phase as the room's master has it, when the master is one of ours in the room.
    std::optional<RoundState> mastersPhase() {
        for (auto& c : clients) {
            if (c.hostile || !inOurRoom(c)) continue;
            auto* rc = rooms(c);
            if (rc->localActor() == rc->masterActor()) return match(c)->roundState;
        }
        return std::nullopt;
    }

    void tick() {
        for (auto& c : clients) {
            if (c.hostile) continue;
            act(c);
        }
        Client& bad = clients.back();
        if (bad.hostile) {
            if (!world(bad)) restart(bad);
            if (!match(bad) && !room.empty() && rng.value() < 0.3f && rooms(bad) &&
                rooms(bad)->connection() == online::RoomConnection::InLobby)
                join(bad);
            harass(bad);
            if (rng.value() < 0.02f) rawPackets();
        }
        r.pass(kTickSeconds);
        if (!anyoneInRoom()) room.clear();
    }

    // A mode plays for its share of the soak, and at least for one whole round from the room's
    // making, so that its phases all run out once; never past the soak's end.
    void playMode(size_t index, double until, double end) {
        const auto& [name, maps] = kModes[index % kModes.size()];
        mode = name;
        map = maps[static_cast<size_t>(rng.range(0, static_cast<int>(maps.size()) - 1))];
        std::printf("%.0f s: %s on %s\n", now(), mode.c_str(), map.c_str());
        std::fflush(stdout);
        for (auto& c : clients) toMenu(c);
        room.clear();
        double nextQuiet = now() + kQuietEverySeconds;
        while (now() < until) {
            if (room.empty()) {
                // Someone makes the room, and the others come.
                Client& h = clients[static_cast<size_t>(rng.range(0, options.clients - 1))];
                toMenu(h);
                if (!host(h)) {
                    r.pass(5);  // and someone else tries
                    continue;
                }
                if (auto* m = match(h)) {
                    const GameSettings& s = m->currentGameSettings;
                    double round = s.timeBeforeRound + s.roundTime + s.timeAfterRound + kGatheringSeconds;
                    until = std::min(end, std::max(until, now() + round));
                }
                for (auto& c : clients)
                    if (&c != &h && !c.hostile && rng.value() < 0.8f) join(c);
                nextQuiet = now() + kQuietEverySeconds / 2;
            }
            tick();
            if (now() >= nextQuiet && !room.empty()) {
                quietCheck();
                nextQuiet = now() + kQuietEverySeconds;
            }
        }
        if (!room.empty()) quietCheck();  // every mode ends on one
    }

    std::optional<Failure> run() {
        auto wallStart = std::chrono::steady_clock::now();
        r.patience_ = 4;
        for (int i = 0; i < options.clients; ++i)
            clients.push_back({kNames[static_cast<size_t>(i) % kNames.size()] +
                               (i >= static_cast<int>(kNames.size()) ? std::to_string(i) : "")});
        if (options.hostile) clients.push_back({kHostile, true});
        double start = 0;
        double total = options.minutes * 60;
        double each = std::max(kShortestModeSeconds, total / static_cast<double>(kModes.size()));
        std::optional<Failure> failure;
        try {
            for (auto& c : clients) login(c);
            r.options_.afterStep = [this] { watchRound(); };
            start = now();
            // The seed picks the first mode, so that short soaks of several seeds go through them all.
            size_t first = static_cast<size_t>(r.options_.seed % kModes.size());
            double end = start + total;
            for (size_t i = first; now() < end; ++i) playMode(i, std::min(end, now() + each), end);
        } catch (const LineFailed& f) {
            failure =
                Failure{{}, fmt::format("soak, seed {}, at {:.0f} s: {}", r.options_.seed, now(), f.what)};
        } catch (const std::exception& e) {
            failure =
                Failure{{}, fmt::format("soak, seed {}, at {:.0f} s: {}", r.options_.seed, now(), e.what())};
        }
        if (!failure && !faults.empty())
            failure = Failure{{},
                              fmt::format("soak, seed {}: {} faults, the first: {}", r.options_.seed,
                                          faults.size(), faults.front())};
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("soak: seed %llu, %.1f simulated minutes in %.1f s of wall time%s\n",
                    static_cast<unsigned long long>(r.options_.seed), (now() - start) / 60, wall,
                    failure ? ", FAILED" : "");
        std::printf("rounds played:");
        for (const auto& [m, maps] : kModes) std::printf(" %s %d", m.c_str(), summary.rounds[m]);
        std::printf(
            "\njoins %d, leaves %d, drops %d, pauses %d, taps %d, checks %d, restarts %d, "
            "steps that did not work out %d\n",
            summary.joins, summary.leaves, summary.drops, summary.pauses, summary.taps, summary.checks,
            summary.restarts, summary.stumbles);
        if (options.hostile)
            std::printf(
                "hostile: %d calls, %d property writes, %d raw connections; %d calls dropped by the "
                "receivers\n",
                summary.hostileCalls, summary.hostileWrites, summary.rawPackets, summary.dropped);
        return failure;
    }
};

std::optional<Failure> Runner::soak(const SoakOptions& options) {
    Soak s(*this, options);
    return s.run();
}

}  // namespace hb::playtest
