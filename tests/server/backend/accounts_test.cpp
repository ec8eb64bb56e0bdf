/*
 * Runs account requests against a real backend server over sockets: registration, login, password
 * recovery and malformed input. Each test starts its own server on a fresh data folder, and
 * start() has to come before client() or player(), which need its port. player() registers with
 * the name plus "@example.org" and "password1", and the tests rely on those values later. Refusals
 * are compared by number, through code().
 */
#include <fstream>

#include "server/backend/backend_fixture.h"

namespace hb::test {
namespace {

using nlohmann::json;

TEST_F(BackendFixture, RegistrationChecksEachFieldAndNamesAreUniqueRegardlessOfCase) {
    start();
    player("Alice");
    struct Case {
        std::string user, email, password;
        BackendError expected;
    };
    const Case cases[] = {
        {"abc", "a@b.org", "password1", BackendError::InvalidUsername},               // 3 characters
        {"abcdefghijklmnop", "a@b.org", "password1", BackendError::InvalidUsername},  // 16
        {"bad_name", "a@b.org", "password1", BackendError::InvalidUsername},          // not a letter or digit
        {"Bobby", "", "password1", BackendError::InvalidEmailAddress},
        {"Bobby", "bob@example.org", "short6", BackendError::InvalidPassword},
        {"Bobby", "bob@example.org", std::string(35, 'x'), BackendError::InvalidPassword},
        {"ALICE", "other@example.org", "password1", BackendError::UsernameNotAvailable},
        {"Bobby", "ALICE@example.org", "password1", BackendError::EmailAddressNotAvailable},
    };
    for (const auto& c : cases) {
        auto answer = client()->registerUser(c.user, c.email, c.password);
        EXPECT_EQ(answer.error, code(c.expected)) << c.user << " / " << c.email << " / " << c.password;
    }
    EXPECT_TRUE(client()->registerUser("Bobby", "bob@example.org", std::string(34, 'x')).ok());
}

TEST_F(BackendFixture, LoginGivesASessionAndRefusesWrongPasswordsUnknownNamesAndFloods) {
    start();
    auto alice = player("Alice");
    auto c = client();
    EXPECT_EQ(c->login("Alice", "wrong-password").error, code(BackendError::InvalidUsernameOrPassword));
    EXPECT_EQ(c->login("Nobody", "password1").error, code(BackendError::AccountNotFound));
    // Both logins so far have failed, so this connection has no session yet.
    EXPECT_EQ(c->call(wire::op::GetInventory, json::object()).error, code(BackendError::NotLoggedIn));
    auto ok = c->login("alice", "password1");  // the name in any case
    ASSERT_TRUE(ok.ok()) << ok.message;
    // The lower-case name reached the same account, and the record below keeps the spelling used
    // at registration.
    EXPECT_EQ(c->backendId(), alice->backendId());
    auto info = c->call(wire::op::GetAccountInfo, json::object());
    EXPECT_EQ(info.data["username"], "Alice");
    EXPECT_FALSE(info.data.dump().find("example.org") != std::string::npos) << "no e-mail in account records";

    // A guessing run on one name is cut off, even when the right password comes next.
    int refused = 0;
    // Counts the guesses that were cut off, without fixing at which one it starts. The last login
    // then shows that the right password is held back as well.
    for (int i = 0; i < 12; ++i)
        if (c->login("Alice", "guess" + std::to_string(i)).error == code(BackendError::TooManyRequests))
            ++refused;
    EXPECT_GT(refused, 0);
    EXPECT_EQ(c->login("Alice", "password1").error, code(BackendError::TooManyRequests));
}

TEST_F(BackendFixture, RecoveryMailCarriesASingleUseLinkThatSetsANewPassword) {
    start();
    player("Alice");
    auto c = client();
    EXPECT_EQ(c->call(wire::op::SendRecoveryEmail, {{"email", "nobody@example.org"}}).error,
              code(BackendError::NoContactEmailAddressFound));
    ASSERT_TRUE(c->call(wire::op::SendRecoveryEmail, {{"email", "alice@example.org"}}).ok());
    std::string mail;
    // Only one recovery request has succeeded, so one mail is expected here. With several files,
    // the last one visited would be kept, and the order of visits is not specified.
    for (const auto& f : std::filesystem::directory_iterator(folder_ / "outbox")) {
        std::ifstream in(f.path());
        mail.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto at = mail.find("/reset?token=");
    ASSERT_NE(at, std::string::npos) << mail;
    // "/reset?token=" is 13 characters long, and the token is the 64 characters after it.
    std::string token = mail.substr(at + 13, 64);

    // Opening the page does not use the token up: the reset after it still succeeds, and only the
    // second reset is refused.
    auto page = c->http().request("GET", "/reset?token=" + token, "");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find(token), std::string::npos);
    ASSERT_TRUE(c->call(wire::op::ResetPassword, {{"token", token}, {"password", "newpassword"}}).ok());
    // The password is of an acceptable length, so the refusal can only be about the used token.
    EXPECT_EQ(c->call(wire::op::ResetPassword, {{"token", token}, {"password", "another1"}}).error,
              code(BackendError::InvalidToken));
    EXPECT_EQ(c->login("Alice", "password1").error, code(BackendError::InvalidUsernameOrPassword));
    EXPECT_TRUE(c->login("Alice", "newpassword").ok());
}

TEST_F(BackendFixture, MalformedAndOversizedRequestsCostOnlyTheirSender) {
    start();
    auto alice = player("Alice");
    auto bad = client();
    EXPECT_EQ(bad->http().request("POST", "/api/GetTitleData", "{not json").status, 400);
    EXPECT_EQ(bad->http().request("POST", "/api/NoSuchThing", "{}").status, 400);
    EXPECT_EQ(bad->http().request("GET", "/api/GetTitleData", "").status, 400);
    // One byte over the limit. A body of spaces is not valid JSON either, so 413 in place of 400
    // shows that the size is judged first.
    EXPECT_EQ(
        bad->http().request("POST", "/api/GetTitleData", std::string(wire::kMaxBodyBytes + 1, ' ')).status,
        413);
    EXPECT_EQ(bad->http().raw("NOT HTTP AT ALL\r\n\r\n").status, 0);  // dropped
    bad->http().close();
    // Wrong member types are a clear error, not a crash.
    EXPECT_EQ(alice->call(wire::op::PurchaseItem, {{"storeId", 5}, {"itemId", json::array()}}).error,
              code(BackendError::InvalidRequest));
    EXPECT_EQ(alice->function(wire::fn::CraftItems, {{"items", json::array({1, 2})}}).error,
              code(BackendError::InvalidRequest));
    EXPECT_EQ(alice->function("NoSuchFunction", json::object()).error, code(BackendError::UnknownFunction));
    // Alice's session, opened before the bad requests, still gets its answers after them and after
    // her own refused calls.
    EXPECT_TRUE(alice->call(wire::op::GetTitleData, {{"keys", {"Version"}}}).ok());
}

}  // namespace
}  // namespace hb::test
