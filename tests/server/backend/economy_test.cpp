/*
 * Runs purchases, grants, containers and crafting against a live backend and checks that money and
 * items stay in step, also when requests race or the server dies. The fixture's start() has to
 * come before players are made, and most checks read the result back through balance() or
 * GetInventory instead of relying on the answer to the call under test. Where a test needs goods
 * or funds that the calls don't give, it goes to the service directly inside runOnLoop. The last
 * test leaves the fixture aside: it runs the server binary as a child process, kills it and starts
 * a second one on the same data folder.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>

#include "server/backend/backend_fixture.h"

namespace hb::test {
namespace {

using nlohmann::json;

// A valid purchase at the store's own price. With the starting 300 SC it succeeds twice and then
// fails, and the tests below count on that.
json buyCase() {
    return wire::PurchaseRequest{"Main Shop", "00010", "SC", 150};
}

// The price and currency in a request are only compared with the store's. A mismatch is refused as
// WrongPrice, so a caller can't name a cheaper deal.
TEST_F(BackendFixture, PurchasesUseTheStoresPriceAndTheCallersOwnFunds) {
    start();
    auto alice = player("Alice");
    int64_t silver = balance(*alice, "SC");
    // Asserted because the rest depends on it: 300 pays for exactly two purchases of 150.
    ASSERT_EQ(silver, 300);
    auto cheap = wire::PurchaseRequest{"Main Shop", "00010", "SC", 1};
    EXPECT_EQ(alice->call(wire::op::PurchaseItem, cheap).error, code(BackendError::WrongPrice));
    auto otherCurrency = wire::PurchaseRequest{"Main Shop", "00010", "GC", 150};
    EXPECT_EQ(alice->call(wire::op::PurchaseItem, otherCurrency).error, code(BackendError::WrongPrice));
    ASSERT_TRUE(alice->call(wire::op::PurchaseItem, buyCase()).ok());
    ASSERT_TRUE(alice->call(wire::op::PurchaseItem, buyCase()).ok());
    // The price is right this time, so the refusal comes from the empty balance: 300 - 2 * 150 =
    // 0.
    auto broke = alice->call(wire::op::PurchaseItem, buyCase());
    EXPECT_EQ(broke.error, code(BackendError::InsufficientFunds));
    EXPECT_EQ(broke.message, "Insufficient funds");
    EXPECT_EQ(balance(*alice, "SC"), 0);
    auto inv = alice->call(wire::op::GetInventory, json::object()).data.get<wire::InventoryResult>();
    // Two items for five requests: the two with a wrong price and the one without funds left
    // nothing behind.
    EXPECT_EQ(inv.items.size(), 2u);
}

// The operator's grant gives a catalogue item to the named account only, and refuses an unknown
// account or an id that names no item.
TEST_F(BackendFixture, OperatorGrantsOnlyCatalogueItemsToExistingAccounts) {
    start();
    auto alice = player("Alice");
    // Each flag starts as the opposite of what is expected below, so an assignment that didn't
    // happen fails the test.
    bool given = false, noAccount = true, noItem = true, named = true;
    // The lambda writes to locals that are read straight afterwards, so the test relies on
    // runOnLoop returning after the lambda has run.
    server_->runOnLoop([&] {
        auto& service = server_->service();
        given = service.grantItem("Alice", "20012");
        noAccount = service.grantItem("Nobody", "20012");
        noItem = service.grantItem("Alice", "29999");
        // SQL text in an id must be treated as one more unknown id. The inventory read below also
        // shows that the item granted before it is still there.
        named = service.grantItem("Alice", "'; DROP TABLE items; --");
    });
    EXPECT_TRUE(given);
    EXPECT_FALSE(noAccount);
    EXPECT_FALSE(noItem);
    EXPECT_FALSE(named);
    auto inv = alice->call(wire::op::GetInventory, json::object()).data.get<wire::InventoryResult>();
    ASSERT_EQ(inv.items.size(), 1u);
    EXPECT_EQ(inv.items[0].itemId, "20012");
}

// The same request is sent by the owner and by a stranger, so the differing answers can only come
// from ownership. A container is used up by opening it: its second opening is refused as NotOwned,
// just like the stranger's.
TEST_F(BackendFixture, ContainersAndContractsTakeOnlyTheCallersOwnItems) {
    start();
    auto alice = player("Alice");
    auto bob = player("Bobby");
    auto bought = alice->call(wire::op::PurchaseItem, buyCase()).data.get<wire::GrantResult>();
    // at() throws when the purchase granted nothing, which fails the test here and not later with
    // an empty id.
    std::string box = bought.items.at(0).instanceId;
    EXPECT_EQ(bob->call(wire::op::UnlockContainer, {{"instanceId", box}}).error,
              code(BackendError::NotOwned));
    auto opened = alice->call(wire::op::UnlockContainer, {{"instanceId", box}});
    ASSERT_TRUE(opened.ok()) << opened.message;
    auto prize = opened.data.get<wire::GrantResult>().items.at(0);
    EXPECT_NE(prize.itemId, "00010");
    EXPECT_EQ(alice->call(wire::op::UnlockContainer, {{"instanceId", box}}).error,
              code(BackendError::NotOwned));

    // A contract of five Custom pistols makes one Industrial pistol.
    std::vector<std::string> pistols;
    // The pistols are put straight into the database, because the test needs five of one known
    // item. The service hands out its database as const, hence the cast.
    server_->runOnLoop([&] {
        auto& db = const_cast<BackendDatabase&>(server_->service().database());
        auto user = db.userByName("Alice");
        for (int i = 0; i < 5; ++i)
            pistols.push_back(db.grantItem(user->id, "10000", "", 0, "", 0).instanceId);
    });
    // Alice owns these four, so InvalidRequest is about the number of items. Bobby then sends the
    // full five, so NotOwned is about the owner. Neither refusal may use up a pistol, as the third
    // request needs all five.
    std::vector<std::string> four(pistols.begin(), pistols.begin() + 4);
    EXPECT_EQ(alice->function(wire::fn::CraftItems, {{"items", four}, {"bundle", {"00000"}}}).error,
              code(BackendError::InvalidRequest));
    EXPECT_EQ(bob->function(wire::fn::CraftItems, {{"items", pistols}, {"bundle", {"00000"}}}).error,
              code(BackendError::NotOwned));
    auto crafted = alice->function(wire::fn::CraftItems, {{"items", pistols}, {"bundle", {"00000"}}}, true);
    ASSERT_TRUE(crafted.ok()) << crafted.message;
    auto granted = crafted.data["result"].get<wire::CraftResult>().ItemGrantResults;
    ASSERT_EQ(granted.size(), 1u);
    // The test accepts any one of three ids, so it doesn't depend on which is picked.
    EXPECT_THAT(granted[0].ItemId, testing::AnyOf("10001", "10011", "10021")) << "an Industrial pistol";
    auto inv = alice->call(wire::op::GetInventory, json::object()).data.get<wire::InventoryResult>();
    EXPECT_EQ(inv.items.size(), 2u);  // the prize and the crafted pistol
}

// Two connections share one session and each tries 20 purchases, 40 in all, with funds for 20.
// More than 20 successes would mean a coin spent twice; fewer would mean that a purchase was
// refused while funds remained.
TEST_F(BackendFixture, RacingPurchasesCannotSpendACoinTwice) {
    start();
    auto alice = player("Alice");
    constexpr int kAffordable = 20;
    // Tops up the starting 300 to the exact price of 20 purchases: 20 * 150 - 300 = 2700 granted,
    // 3000 in total.
    server_->runOnLoop([&] { server_->service().grantCurrency("Alice", "SC", kAffordable * 150 - 300); });
    std::string session = alice->session();
    std::atomic<int> bought{0};
    // Each thread opens a connection of its own, so that the requests can overlap at the server.
    auto buyer = [&] {
        BackendConnection c("127.0.0.1", server_->port());
        c.setSession(session);
        for (int i = 0; i < kAffordable; ++i)
            if (c.call(wire::op::PurchaseItem, buyCase()).ok()) ++bought;
    };
    std::thread a(buyer), b(buyer);
    a.join();
    b.join();
    EXPECT_EQ(bought.load(), kAffordable);
    EXPECT_EQ(balance(*alice, "SC"), 0);
}

// Several connections of one player race to open the same case and to craft the same five items:
// each item is used once, by one request, and the others are refused.
TEST_F(BackendFixture, RacingRequestsCannotUseAnItemTwice) {
    start();
    auto alice = player("Alice");
    std::string box =
        alice->call(wire::op::PurchaseItem, buyCase()).data.get<wire::GrantResult>().items.at(0).instanceId;
    std::vector<std::string> pistols;
    server_->runOnLoop([&] {
        auto& db = const_cast<BackendDatabase&>(server_->service().database());
        auto user = db.userByName("Alice");
        for (int i = 0; i < 5; ++i)
            pistols.push_back(db.grantItem(user->id, "10000", "", 0, "", 0).instanceId);
    });
    constexpr int kRacers = 4;
    // Shared by the racers, hence atomic. Each racer sends two requests, so the three counters add
    // up to 8.
    std::atomic<int> opened{0}, crafted{0}, refused{0};
    std::vector<std::thread> racers;
    for (int i = 0; i < kRacers; ++i)
        racers.emplace_back([&] {
            BackendConnection c("127.0.0.1", server_->port());
            c.setSession(alice->session());
            auto open = c.call(wire::op::UnlockContainer, {{"instanceId", box}});
            (open.ok() ? opened : refused)++;
            auto craft = c.function(wire::fn::CraftItems, {{"items", pistols}, {"bundle", {"00000"}}}, true);
            (craft.ok() ? crafted : refused)++;
        });
    // The racers hold references to the locals above, so they must be joined before the counters
    // are read and before the function ends.
    for (auto& t : racers) t.join();
    EXPECT_EQ(opened.load(), 1);
    EXPECT_EQ(crafted.load(), 1);
    // One of four succeeds for each kind of request, which leaves 2 * (4 - 1) = 6 refusals.
    EXPECT_EQ(refused.load(), 2 * (kRacers - 1));
    auto inv = alice->call(wire::op::GetInventory, json::object()).data.get<wire::InventoryResult>();
    EXPECT_EQ(inv.items.size(), 2u)
        << "one prize and one crafted pistol; the case and the five pistols are gone";
}

// The real server program, killed with SIGKILL in the middle of a purchase stream.
class ServerProcess {
  public:
    // Starts the server as a child and waits until it has written its port to a file. The old port
    // file goes first, or a second server on the same folder would seem ready with the port of the
    // dead one. The catalogue path is made before fork() so that the child has little to do but
    // exec.
    ServerProcess(const std::filesystem::path& data, const std::filesystem::path& content) {
        portFile_ = data / "port";
        std::filesystem::remove(portFile_);
        std::string catalogue = catalogueFile();
        pid_ = fork();
        if (pid_ == 0) {
            execl(HB_SERVER_BINARY, HB_SERVER_BINARY, "--data", data.c_str(), "--content", content.c_str(),
                  "--catalogue", catalogue.c_str(), "--port", "0", "--room-port", "0", "--chat-port", "0",
                  "--port-file", portFile_.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves without running the parent's exit
            // handlers or flushing its copied output buffers.
            _exit(127);
        }
        // Waits for at most 500 * 20 ms = 10 seconds. If the file doesn't appear, port_ stays 0,
        // which the test checks for.
        for (int i = 0; i < 500 && !std::filesystem::exists(portFile_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream(portFile_) >> port_;
    }
    ~ServerProcess() { kill(SIGTERM); }
    // Signals the child and then waits for it, so on return the process is gone and its data
    // folder can be opened again. Resetting pid_ makes the destructor's later call do nothing;
    // passing 0 or -1 on to ::kill would signal a whole group of processes.
    void kill(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    uint16_t port() const { return port_; }

  private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
    std::filesystem::path portFile_;
};

// One buyer sends purchases one after the other until the server is killed, then a second server
// on the same data shows what was kept.
TEST(BackendProcess, AKilledServerKeepsEveryAcknowledgedPurchaseAndNoHalfDoneOne) {
    auto data = freshFolder("kill");
    // The shipped content, with funds for a long stream of purchases.
    constexpr int64_t kFunds = 1'000'000;
    auto content = data / "content";
    std::filesystem::copy(contentFolder(), content);
    {
        std::ifstream in(content / "store.yaml");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto at = text.find("startingBalances:");
        ASSERT_NE(at, std::string::npos);
        // Replaces the text from the key up to the end of its line. Without a newline the length
        // would exceed what is left, and replace() then stops at the end of the text.
        text.replace(at, text.find('\n', at) - at, "startingBalances: {SC: " + std::to_string(kFunds) + "}");
        std::ofstream(content / "store.yaml") << text;
    }
    // A plain int is enough: the stream thread alone changes it, and it is read after the join.
    int acknowledged = 0;
    {
        ServerProcess server(data / "db", content);
        ASSERT_NE(server.port(), 0);
        BackendConnection c("127.0.0.1", server.port());
        ASSERT_TRUE(c.registerUser("Alice", "alice@example.org", "password1").ok());
        std::atomic<bool> stop{false};
        std::thread stream([&] {
            BackendConnection buyer("127.0.0.1", server.port());
            buyer.setSession(c.session());
            while (!stop) {
                auto r = buyer.call(wire::op::PurchaseItem,
                                    wire::PurchaseRequest{"Main Shop", "00010", "SC", 150});
                if (r.ok()) ++acknowledged;
                // Status 0 must end the loop, as must an empty balance, which comes after 6666
                // purchases (1,000,000 / 150).
                if (r.status == 0 || r.error == code(BackendError::InsufficientFunds)) break;
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // SIGKILL can't be caught, so the server gets no chance to finish or flush. The stop flag
        // is set afterwards, so that the kill falls while purchases are still being sent.
        server.kill(SIGKILL);
        stop = true;
        stream.join();
    }
    ServerProcess again(data / "db", content);
    BackendConnection c("127.0.0.1", again.port());
    ASSERT_TRUE(c.login("Alice", "password1").ok());
    auto inv = c.call(wire::op::GetInventory, json::object()).data.get<wire::InventoryResult>();
    int owned = static_cast<int>(inv.items.size());
    // The one purchase under way at the kill may have been committed without its answer.
    EXPECT_GE(owned, acknowledged);
    // The buyer waits for each answer before the next request, so one purchase at most is
    // unanswered: with 120 acknowledged, 120 or 121 may be owned.
    EXPECT_LE(owned, acknowledged + 1);
    EXPECT_GT(acknowledged, 0);
    // Every purchase is whole: balance and items agree.
    EXPECT_EQ(inv.currencies["SC"], kFunds - 150 * owned);
    // The second server runs until the end of the scope, so the folder is still in use here; with
    // an error code a failed removal doesn't throw.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

}  // namespace
}  // namespace hb::test
