// The facades against the real server program: two players register over HTTP, become friends and
// one buys gold, which is validated and credited.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/services/iap.h"
#include "online/backend/http_backend_transport.h"
#include "services_rig.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;

class ServerProgram {
  public:
    ServerProgram() : data_(freshFolder("server-program")) {
        auto content = data_ / "content";
        fs::copy(std::string(HB_SOURCE_DIR) + "/data/server", content);
        fs::copy(std::string(HB_SOURCE_DIR) + "/data/items", data_ / "items");  // the catalogue beside it
        auto portFile = data_ / "ports";
        pid_ = fork();
        if (pid_ == 0) {
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            execl(HB_SERVER_BINARY, HB_SERVER_BINARY, "--data", data_.c_str(), "--content", content.c_str(),
                  "--port", "0", "--room-port", "0", "--port-file", portFile.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && !fs::exists(portFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the file is written whole
        std::ifstream(portFile) >> port_;
    }
    ~ServerProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    uint16_t port() const { return port_; }

  private:
    fs::path data_;
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

struct Client {
    SystemClock clock;
    World world;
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
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST(ServerProgram, FriendsAndAPurchaseOverTheRealServer) {
    ServerProgram server;
    ASSERT_NE(server.port(), 0);
    Client a("ada", server.port()), b("bea", server.port());
    for (Client* c : {&a, &b}) {
        std::string name = c->world.name() + "lovelace";
        c->backend.registerUser(nullptr, {"", name, name, name + "@example.org", "password1"}, {});
        c->settle();
        ASSERT_TRUE(c->backend.loggedIn());
        c->save.SetUser(name);
        c->facade.LoadAccountInfo();
        c->settle();
    }
    a.friends.SendFriendshipRequest(*b.facade.GetPlayerId());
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

    online::SandboxStore store(
        a.world, a.backend,
        online::readStoreProducts(Data::parseFile(std::string(HB_SOURCE_DIR) + "/data/store/products.yaml")));
    IAP iap(a.world, store, a.backend, a.save, a.statistics);
    int bought = 0;
    auto sub = iap.OnPurchaseSucces.subscribe([&] { ++bought; });
    iap.InitializePurchasing({"gold_550"});
    a.settle();
    a.facade.LoadInventory();
    a.settle();
    int64_t before = a.facade.GetGC();
    ASSERT_FALSE(iap.PurchaseItem("gold_550", "gold", "Shop"));
    store.confirm();
    a.settle();
    a.settle();
    EXPECT_EQ(bought, 1);
    a.facade.LoadInventory();
    a.settle();
    EXPECT_EQ(a.facade.GetGC(), before + 550);
}

}  // namespace
}  // namespace hb::test
