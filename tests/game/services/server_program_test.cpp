// The facades against the real server program: two players register over HTTP, become friends and
// one buys gold, which is validated and credited.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/services/iap.h"
#include "online/backend/http_backend_transport.h"
#include "server/host/server_program.h"
#include "services_rig.h"

namespace hb::test {
namespace {

// One player's services, put together by hand on the system clock, because real HTTP answers take
// real time. The order of the members matters: each is built from those above it.
struct Client {
    SystemClock clock;
    World world;
    // The world's services own this client; the constructor puts it there and keeps only the
    // reference.
    online::BackendClient& backend;
    KeyValueStore store{world.log()};
    SaveManager save{store};
    AnalyticsClient analytics{"", clock, world.log()};
    Statistics statistics{analytics};
    Backend facade{world, backend};
    Friends friends{world, facade, statistics};

    Client(const std::string& name, uint16_t port)
        : world(name, clock, 1),
          backend(world.services().emplace<online::BackendClient>(
              world,
              std::make_unique<online::HttpBackendTransport>(
                  online::HttpBackendOptions{"http://127.0.0.1:" + std::to_string(port)}),
              online::BackendClientConfig{"hubbub"})) {
        world.log().setQuiet(true);
    }
    // Runs frames until no call is pending, at least one frame each time. After 20 seconds it
    // gives up without reporting anything, so a hung call shows in the check that follows.
    void settle(std::initializer_list<Client*> others = {}) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            world.frame(0.01);
            bool waiting = backend.pending() > 0;
            for (auto* o : others) {
                o->world.frame(0.01);
                waiting |= o->backend.pending() > 0;
            }
            if (!waiting || std::chrono::steady_clock::now() > end) return;
            // The short pause gives the server time to answer instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST(ServerProgram, FriendsAndAPurchaseOverTheRealServer) {
    ServerProgram server(freshFolder("server-program"));
    // Both clients build their address from this port, so there is no point in going on without
    // it.
    ASSERT_NE(server.httpPort(), 0);
    Client a("ada", server.httpPort()), b("bea", server.httpPort());
    for (Client* c : {&a, &b}) {
        std::string name = c->world.name() + "lovelace";
        c->backend.registerUser(nullptr, {"", name, name, name + "@example.org", "password1"}, {});
        c->settle();
        // Registering also logs the user in; no separate login call is made.
        ASSERT_TRUE(c->backend.loggedIn());
        c->save.SetUser(name);
        // This brings the player id, which the steps below dereference without checking.
        c->facade.LoadAccountInfo();
        c->settle();
    }
    a.friends.SendFriendshipRequest(*b.facade.GetPlayerId());
    // Settling a finishes only a's calls. The other client learns of the change when it loads its
    // own list.
    a.settle();
    b.friends.LoadFriends();
    b.settle();
    ASSERT_TRUE(b.friends.IsRequestReceived(*a.facade.GetPlayerId()));
    b.friends.SendFriendshipResponse(*a.facade.GetPlayerId(), true);
    b.settle();
    a.friends.LoadFriends();
    a.settle();
    EXPECT_TRUE(a.friends.IsFriend(*b.facade.GetPlayerId()));
    EXPECT_TRUE(b.friends.IsFriend(*a.facade.GetPlayerId()));

    // Store and purchase service are declared after the clients whose parts they use, so they are
    // destroyed before them.
    online::SandboxStore store(
        a.world, a.backend,
        online::readStoreProducts(Data::parseFile(std::string(HB_SOURCE_DIR) + "/data/store/products.yaml")));
    IAP iap(a.world, store, a.backend, a.save, a.statistics);
    int bought = 0;
    auto sub = iap.OnPurchaseSucces.subscribe([&] { ++bought; });
    iap.InitializePurchasing({"gold_550"});
    a.settle();
    // The inventory has to be loaded before GetGC is read, here for the starting amount and again
    // after the purchase.
    a.facade.LoadInventory();
    a.settle();
    int64_t before = a.facade.GetGC();
    // A returned text would mean that no dialog was opened, and then there would be nothing to
    // confirm.
    ASSERT_FALSE(iap.PurchaseItem("gold_550", "gold", "Shop"));
    store.confirm();
    a.settle();
    // One settle ends as soon as no call is pending; the second gives further frames to work that
    // follows from the first.
    a.settle();
    EXPECT_EQ(bought, 1);
    a.facade.LoadInventory();
    a.settle();
    EXPECT_EQ(a.facade.GetGC(), before + 550);
}

}  // namespace
}  // namespace hb::test
