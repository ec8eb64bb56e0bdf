// The game's backend client against the real backend, over loopback HTTP and in-process: accounts,
// inventory, purchases and error codes; answers reach only living owners, on the main thread; the
// in-process path repeats exactly.
#include <gtest/gtest.h>

#include <thread>

#include "engine/scene/object.h"
#include "online/backend/backend_client_rig.h"  // tests/online/backend

namespace hb::test {
namespace {

using nlohmann::json;
using online::BackendResult;

// An owner with no behaviour of its own, so a test that passes it to the client's calls depends on
// nothing but whether it is still alive.
class Caller : public Component {
    HB_COMPONENT(Caller)
};
HB_DEFINE_COMPONENT(Caller, "BackendTestCaller") {}

class BackendClientTest : public ::testing::TestWithParam<Link> {};

// Calls only start here; their callbacks run inside settle(), which steps frames until no client
// has a call pending. The results are locals captured by reference, so each must stay in scope
// until its settle() has returned.
TEST_P(BackendClientTest, AccountInventoryPurchaseAndErrors) {
    BackendClientRig rig(GetParam());
    World& world = rig.client("alice");
    auto& client = backend(world);
    const auto mainThread = std::this_thread::get_id();

    // Before login the server refuses, and the client hands on its code.
    BackendResult<wire::InventoryResult> early;
    client.inventory(nullptr, [&](const auto& r) { early = r; });
    rig.settle();
    EXPECT_EQ(early.error, BackendError::NotLoggedIn);

    BackendResult<wire::LoginResult> reg;
    client.registerUser(nullptr, {"", "alice1", "Alice", "alice@example.org", "password1"},
                        [&](const auto& r) {
                            EXPECT_EQ(std::this_thread::get_id(), mainThread);
                            reg = r;
                        });
    // This must hold in-process too: even with no network between them, the answer may not arrive
    // from inside the call itself.
    EXPECT_EQ(client.pending(), 1u);  // returned at once
    rig.settle();
    ASSERT_TRUE(reg.ok()) << reg.message;
    EXPECT_TRUE(reg.value.newlyCreated);
    EXPECT_TRUE(client.loggedIn());

    BackendResult<wire::LoginResult> wrong, login;
    // The wrong password gets its own settle(), so its refusal is in before the right login starts
    // and the two answers can't cross.
    client.login(nullptr, "alice1", "not-the-password", [&](const auto& r) { wrong = r; });
    rig.settle();
    EXPECT_EQ(wrong.error, BackendError::InvalidUsernameOrPassword);
    client.login(nullptr, "alice1", "password1", [&](const auto& r) { login = r; });
    rig.settle();
    ASSERT_TRUE(login.ok()) << login.message;
    // Logging in must lead back to the account that registration made, not to a new one.
    EXPECT_EQ(client.backendId(), reg.value.backendId);

    BackendResult<wire::AccountInfo> info;
    // This call and the inventory call below are in flight together; one settle() waits for both.
    // The empty argument asks about the caller's own account, as the username checked below shows.
    client.accountInfo(nullptr, {}, [&](const auto& r) { info = r; });
    BackendResult<wire::InventoryResult> before;
    client.inventory(nullptr, [&](const auto& r) { before = r; });
    rig.settle();
    ASSERT_TRUE(info.ok()) << info.message;
    EXPECT_EQ(info.value.username, "alice1");
    EXPECT_EQ(info.value.title.displayName, "Alice");
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(before.value.currencies["SC"], 300);

    BackendResult<wire::GrantResult> bought, refused;
    client.purchase(nullptr, {"Main Shop", "00010", "SC", 150}, [&](const auto& r) { bought = r; });
    // Only the price differs from the call above. The balance is 300, or 150 after the first
    // purchase, so a price of 1 could be paid either way and the refusal can only come from the
    // price check.
    client.purchase(nullptr, {"Main Shop", "00010", "SC", 1}, [&](const auto& r) { refused = r; });
    rig.settle();
    ASSERT_TRUE(bought.ok()) << bought.message;
    ASSERT_EQ(bought.value.items.size(), 1u);
    EXPECT_EQ(bought.value.items[0].itemId, "00010");
    // 300 at the start less the price of 150.
    EXPECT_EQ(bought.value.currencies["SC"], 150);
    EXPECT_EQ(refused.error, BackendError::WrongPrice);

    BackendResult<json> unknown;
    client.executeFunction(nullptr, "NoSuchFunction", json::object(), [&](const auto& r) { unknown = r; });
    rig.settle();
    EXPECT_EQ(unknown.error, BackendError::UnknownFunction);
}

TEST_P(BackendClientTest, AnswerForADestroyedOwnerTouchesNothing) {
    BackendClientRig rig(GetParam());
    World& world = rig.client("bob");
    auto& client = backend(world);
    // No callback is given, but the call still counts as pending, so settle() waits and bobby is
    // logged in before the calls below.
    client.registerUser(nullptr, {"", "bobby", "", "bob@example.org", "password1"}, {});
    rig.settle();

    Object& panel = world.createObject("panel");
    Caller& caller = panel.add<Caller>();
    Object& keeper = world.createObject("keeper");
    // Both owners are of the same class and the inventory calls are alike, so the owner's life is
    // the only thing that can make their outcomes differ.
    Caller& survivor = keeper.add<Caller>();
    int dropped = 0, delivered = 0, failures = 0;
    client.inventory(&caller, [&](const auto&) { ++dropped; });
    client.inventory(&survivor, [&](const auto&) { ++delivered; });
    client.executeFunction(&caller, "NoSuchFunction", json::object(), [&](const auto&) { ++dropped; });
    survivor.listen(client.failed, [&](const std::string&, BackendError e, const std::string&) {
        // The comparison adds 1 for UnknownFunction and 0 for any other code, so an unrelated
        // failure can't satisfy the count below.
        failures += e == BackendError::UnknownFunction;
    });
    // The component goes at once (an object goes at the end of its frame, and an answer that came
    // within that frame would still reach it).
    world.destroy(caller);
    // No frame has run since the three calls were made, so their answers are delivered only now,
    // after the caller has gone.
    rig.settle();
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(failures, 1);  // the client's own signal still hears of it
    // Answers whose owner is gone must still be counted off, or settle() would wait for them until
    // its time limit.
    EXPECT_EQ(client.pending(), 0u);
}

// The second argument gives each run a readable suffix. Suffixes must be unique, so a further Link
// value needs its own branch here; otherwise it would also be called InProcess and gtest would
// reject the duplicate.
INSTANTIATE_TEST_SUITE_P(Links, BackendClientTest, ::testing::Values(Link::Http, Link::InProcess),
                         [](const auto& info) { return info.param == Link::Http ? "Http" : "InProcess"; });

// Ten clients and the backend on one virtual clock: the same calls give the same answers, in the
// same frames, run after run.
TEST(BackendInProcess, TenClientsRepeatExactly) {
    // Each run builds its own rig, with a new clock, folder and identically seeded random bytes,
    // so nothing carries over from the first run to the second.
    auto run = [] {
        BackendClientRig rig(Link::InProcess);
        std::vector<World*> worlds;
        // The pointers stay valid as more clients are added, because the rig holds each world
        // through a unique_ptr and only those move when its vector grows.
        for (int i = 0; i < 10; ++i) worlds.push_back(&rig.client("c" + std::to_string(i)));
        std::vector<std::string> journal;
        for (int i = 0; i < 10; ++i) {
            std::string name = "player" + std::to_string(i);
            backend(*worlds[i])
                .registerUser(nullptr, {"", name, "", name + "@example.org", "password1"},
                              [&, i](const auto& r) {
                                  // The callback runs in settle(), after the loop has ended, so i
                                  // is captured by value. Entries are added as answers arrive, so
                                  // the journal compares their order as well as their content.
                                  journal.push_back(std::to_string(i) + " reg " + r.value.backendId);
                              });
        }
        rig.settle();
        for (int i = 0; i < 10; ++i)
            backend(*worlds[i]).purchase(nullptr, {"Main Shop", "00010", "SC", 150}, [&, i](const auto& r) {
                // A failed ASSERT leaves only this callback. Its entry is then missing, and the
                // journal falls short of 20.
                ASSERT_TRUE(r.ok()) << r.message;
                journal.push_back(std::to_string(i) + " buy " + r.value.items.at(0).instanceId + " frame " +
                                  std::to_string(worlds[i]->frameCount()));
            });
        rig.settle();
        return journal;
    };
    auto first = run();
    // Ten registrations and ten purchases. Without this check, two runs that delivered nothing
    // would count as equal.
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(first, run());
}

TEST(BackendHttp, NoServerIsUnreachable) {
    VirtualClock clock;
    World world("lonely", clock, 1);
    online::HttpBackendOptions options;
    options.baseUrl = "http://127.0.0.1:1";  // nothing listens on port 1
    options.timeoutSeconds = 2;
    // Declared after the world it refers to, so it is destroyed first.
    online::BackendClient client(world, std::make_unique<online::HttpBackendTransport>(options), {});
    BackendResult<wire::LoginResult> answer;
    client.login(nullptr, "someone", "password1", [&](const auto& r) { answer = r; });
    // The network needs real time, so each frame is followed by a sleep. 3000 sleeps of 1 ms last
    // at least 3 s, longer than the 2 s time-out, and the loop ends early once the answer is in.
    for (int i = 0; i < 3000 && client.pending() > 0; ++i) {
        world.frame(0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answer.error, BackendError::Unreachable);
    EXPECT_FALSE(client.loggedIn());
}

// A server that speaks TLS with a certificate it made is reached only by a client that pins that
// certificate: not by one with another pin, not by one that trusts the usual authorities, and not
// over plain HTTP.
TEST(BackendHttp, ATlsServerIsReachedOnlyWithItsPinnedCertificate) {
    auto folder = freshFolder("tls-client");
    BackendServerOptions serverOptions;
    serverOptions.dataFolder = folder.string();
    serverOptions.content = cheapContent();
    serverOptions.tls = TlsIdentity::loadOrCreate(folder.string(), "localhost");
    // Copied now, because serverOptions is moved into the server on the next line.
    std::string pin = serverOptions.tls->fingerprint;
    BackendServer server(std::move(serverOptions));
    server.log().setQuiet(true);
    server.start();
    std::string https = "https://127.0.0.1:" + std::to_string(server.port());

    struct Case {
        const char* what;
        std::string url, pin;
        bool reached;
    };
    // The other pin is 64 hex digits, a well-formed fingerprint, so that case fails because the
    // pin doesn't match and not because of its form.
    const Case cases[] = {
        {"the pinned certificate", https, pin, true},
        {"another pin", https, std::string(64, 'a'), false},
        {"no pin: the made certificate is signed by no authority", https, "", false},
        {"plain HTTP", "http://127.0.0.1:" + std::to_string(server.port()), "", false},
    };
    for (const auto& c : cases) {
        // Every case gets a new world, transport and client, so a connection made with the right
        // pin can't help a later case.
        VirtualClock clock;
        World world("player", clock, 1);
        world.log().setQuiet(true);
        online::HttpBackendOptions options;
        options.baseUrl = c.url;
        options.pinnedSha256 = c.pin;
        options.timeoutSeconds = 3;
        online::BackendClient client(world, std::make_unique<online::HttpBackendTransport>(options), {});
        BackendResult<wire::LoginResult> answer;
        client.login(nullptr, "nobody", "password1", [&](const auto& r) { answer = r; });
        // At least 5 s of real time, to outlast the 3 s time-out.
        for (int i = 0; i < 5000 && client.pending() > 0; ++i) {
            world.frame(0.001);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The server's own refusal of an unknown account shows the call got through.
        bool reached = answer.error != BackendError::Unreachable && answer.error != BackendError::BadAnswer;
        // BadAnswer counts as not reached, since something may come back from the port without
        // being an answer from the backend.
        EXPECT_EQ(reached, c.reached) << c.what << ": " << answer.message;
        // This holds for the pinned case too: the call gets through, but the account doesn't
        // exist.
        EXPECT_FALSE(client.loggedIn()) << c.what;
    }
    // The server keeps its data in this folder, so it stops before the folder is removed.
    server.stop();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST(BackendHttp, PinsAreNormalised) {
    // A SHA-256 fingerprint is 32 bytes, or 64 hex digits. Upper case is lowered; "ab:cd" is too
    // short with or without its colon; 63 digits and a "z" have the right length but a character
    // that isn't hex. Both malformed pins give an empty string.
    std::string pin(64, 'A');
    EXPECT_EQ(online::HttpBackendTransport::normalisePin(pin), std::string(64, 'a'));
    EXPECT_EQ(online::HttpBackendTransport::normalisePin("ab:cd"), "");
    EXPECT_EQ(online::HttpBackendTransport::normalisePin(std::string(63, 'a') + "z"), "");
}

}  // namespace
}  // namespace hb::test
