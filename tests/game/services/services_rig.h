// Game clients with their online services against the real backend (in-process or over loopback
// HTTP) and the real chat service on the loopback network, all on one virtual clock. Each player's
// device store is a file of its own, so a player can be closed and started again.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/device/analytics.h"
#include "engine/device/key_value_store.h"
#include "game/foundation/save_manager.h"
#include "game/foundation/statistics.h"
#include "game/services/backend.h"
#include "game/services/friends.h"
#include "game/services/messenger.h"
#include "online/backend/backend_client_rig.h"
#include "online/chat/chat_client.h"
#include "protocol/room/loopback_network.h"
#include "server/chat/chat_server.h"
#include "server/host/backend_ticket_verifier.h"

namespace hb::test {

// The device's time zone in these tests: three hours east of UTC.
constexpr int64_t kZone = 3 * 3600;

struct Player {
    std::string name, password;
    World* world = nullptr;
    KeyValueStore* store = nullptr;
    SaveManager* save = nullptr;
    Backend* backend = nullptr;
    Friends* friends = nullptr;
    Messenger* messenger = nullptr;
    std::string id() const { return backend->GetPlayerId().value_or(""); }
};

class ServicesRig {
  public:
    explicit ServicesRig(Link link = Link::InProcess, const std::function<void(BackendContent&)>& tweak = {})
        : rig_(std::make_unique<BackendClientRig>(link, true, tweak)),
          network_(rig_->clock()),
          chatRandom_(21),
          clientRandom_(22) {
        chatLog_.setQuiet(true);
        if (rig_->local()) {
            verifier_ =
                std::make_unique<BackendTicketVerifier>(rig_->local()->service().sessions(), rig_->clock());
            auto keys = room::KeyPair::generate(chatRandom_);
            chatKey_ = keys.publicKey;
            chatHost_ = network_.listen("chat");
            chat_ = std::make_unique<chat::ChatServer>(*chatHost_, rig_->clock(), chatRandom_, *verifier_,
                                                       keys, chatLog_);
            rig_->afterStep = [this] {
                chat_->poll(0);
                chat_->service();
            };
        }
    }
    ~ServicesRig() {
        rig_->afterStep = nullptr;
        rig_->closeClients();
    }

    // A client with a device store of its own (kept across restarts of the same name).
    Player& start(const std::string& name) {
        World& world = rig_->client(name);
        Services& s = world.services();
        auto folder = (rig_->folder() / ("device-" + name)).string();
        Player& p = players_[name];
        p.name = name;
        p.world = &world;
        p.store = &s.emplace<KeyValueStore>(folder, world.log(), world.clock());
        p.save = &s.emplace<SaveManager>(*p.store);
        std::filesystem::create_directories(folder + "/analytics");
        auto& analytics = s.emplace<AnalyticsClient>(folder + "/analytics", world.clock(), world.log());
        auto& statistics = s.emplace<Statistics>(analytics);
        statistics.Initialize();
        p.backend = &s.emplace<Backend>(world, backend(world));
        p.friends = &s.emplace<Friends>(world, *p.backend, statistics);
        ChatLink link{[this] { return network_.client(); }, "chat", chatKey_};
        p.messenger = &s.emplace<Messenger>(world, *p.save, *p.backend, *p.friends, clientRandom_, link,
                                            [](int64_t) { return kZone; });
        return p;
    }

    // Registers (the first time) or logs in, then loads the account info.
    Player& login(const std::string& name) {
        Player& p = start(name);
        auto& client = backend(*p.world);
        bool known = registered_.contains(name);
        p.password = "password-" + name;
        if (known)
            client.login(nullptr, name, p.password, {});
        else
            client.registerUser(nullptr, {"", name, name + "Shown", name + "@example.org", p.password}, {});
        registered_.insert(name);
        rig_->settle();
        EXPECT_TRUE(client.loggedIn()) << name;
        p.save->SetUser(name);
        p.backend->LoadAccountInfo();
        rig_->settle();
        return p;
    }

    // Connects the player's messenger to the chat service.
    void connectChat(Player& p) {
        p.messenger->Setup("hubbub", p.name);
        run(0.5);
        EXPECT_TRUE(p.messenger->chatClient() && p.messenger->chatClient()->connected()) << p.name;
    }

    void restart(Player& p) {
        std::string name = p.name;
        rig_->closeClient(*p.world);
        players_.erase(name);
    }

    void settle() { rig_->settle(); }
    // Frames of every client for a while of virtual time.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += BackendClientRig::kFrameSeconds) rig_->step();
        rig_->settle();
    }
    BackendClientRig& rig() { return *rig_; }
    chat::ChatServer* chat() { return chat_.get(); }

  private:
    std::unique_ptr<BackendClientRig> rig_;
    room::LoopbackNetwork network_;
    SeededRandomBytes chatRandom_, clientRandom_;
    Log chatLog_{"chat"};
    std::unique_ptr<BackendTicketVerifier> verifier_;
    room::Key chatKey_{};
    std::unique_ptr<room::Host> chatHost_;
    std::unique_ptr<chat::ChatServer> chat_;
    std::map<std::string, Player> players_;
    std::set<std::string> registered_;
};

}  // namespace hb::test
