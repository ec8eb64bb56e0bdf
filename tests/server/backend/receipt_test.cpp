// The store's receipt key is the server's own secret, made in its data folder, and test purchases
// are signed only where the operator allows them.
#include <fstream>

#include "engine/core/data_error.h"
#include "server/backend/backend_fixture.h"
#include "server/backend/tls_identity.h"

namespace hb::test {
namespace {

using json = nlohmann::json;

// Follows one receipt from signing to credit: gold_100 adds 100 GC, and sending the identical
// claim again gives AlreadyDone.
TEST_F(BackendFixture, SandboxReceiptsAreSignedWithTheGeneratedKeyAndCreditedOnce) {
    start();
    auto alice = player("Alice");
    auto signedReceipt = alice->call(wire::op::SignSandboxReceipt,
                                     {{"productId", "gold_100"}, {"currency", "USD"}, {"price", 99}});
    ASSERT_TRUE(signedReceipt.ok()) << signedReceipt.message;
    auto receipt = signedReceipt.data.get<wire::SandboxReceipt>();
    // The claim repeats the currency and price that were signed for, next to the receipt and its
    // signature.
    json claim = {
        {"receipt", receipt.receipt}, {"signature", receipt.signature}, {"currency", "USD"}, {"price", 99}};
    int64_t before = balance(*alice, "GC");
    EXPECT_TRUE(alice->call(wire::op::ValidateReceipt, claim).ok());
    EXPECT_EQ(balance(*alice, "GC"), before + 100);
    EXPECT_EQ(alice->call(wire::op::ValidateReceipt, claim).error, code(BackendError::AlreadyDone));

    // The key is 32 random bytes in the data folder, readable by the owner only.
    auto key = folder_ / "secrets" / "receipt.key";
    EXPECT_EQ(std::filesystem::file_size(key), 32u);
    // The mask leaves just the permission bits, which must be read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A receipt signed with the old built-in key is worthless.
    claim["signature"] = std::string(64, '0');
    // This receipt was credited above, yet the answer is NotAllowed and not AlreadyDone: the
    // signature is judged before the question of whether the receipt was used.
    EXPECT_EQ(alice->call(wire::op::ValidateReceipt, claim).error, code(BackendError::NotAllowed));
}

// The starter pack bought for money holds what the bought one holds, and only the first is paid out.
TEST_F(BackendFixture, AStarterPackReceiptOpensThePackOnceAPlayer) {
    start();
    auto alice = player("Alice");
    // Signs anew on each call and expects that to work, so the refusal of the second purchase
    // comes from ValidateReceipt and not from the signing.
    auto buy = [&] {
        auto r = alice->call(wire::op::SignSandboxReceipt,
                             {{"productId", "starter_pack"}, {"currency", "USD"}, {"price", 249}});
        EXPECT_TRUE(r.ok()) << r.message;
        auto receipt = r.data.get<wire::SandboxReceipt>();
        return alice->call(wire::op::ValidateReceipt, {{"receipt", receipt.receipt},
                                                       {"signature", receipt.signature},
                                                       {"currency", "USD"},
                                                       {"price", 249}});
    };
    // Balances are compared with these starting values, so the test holds whatever a new player is
    // given.
    int64_t gold = balance(*alice, "GC"), silver = balance(*alice, "SC");
    auto first = buy();
    ASSERT_TRUE(first.ok()) << first.message;
    EXPECT_EQ(first.data.get<wire::GrantResult>().items.size(), 3u);  // the pack and its two cases
    EXPECT_EQ(balance(*alice, "GC"), gold + 100);
    EXPECT_EQ(balance(*alice, "SC"), silver + 500);
    EXPECT_EQ(buy().error, code(BackendError::AlreadyDone));
    // The refused receipt must not pay out in part: both balances stay where the first pack left
    // them.
    EXPECT_EQ(balance(*alice, "GC"), gold + 100);
    EXPECT_EQ(balance(*alice, "SC"), silver + 500);
}

TEST_F(BackendFixture, AServerWhoseOperatorForbidsItSignsNoTestPurchase) {
    // The first callback leaves the content as it is and the second changes the one option, so the
    // request that is signed in the first test is refused here because of that option.
    start([](BackendContent&) {}, [](BackendServerOptions& o) { o.allowSandboxReceipts = false; });
    auto alice = player("Alice");
    EXPECT_EQ(alice
                  ->call(wire::op::SignSandboxReceipt,
                         {{"productId", "gold_100"}, {"currency", "USD"}, {"price", 99}})
                  .error,
              code(BackendError::NotAllowed));
}

// Works on a copy of the shipped content with one line added, so the DataError points to that
// line.
TEST(BackendContentFile, AReceiptKeyInTheStoreFileIsRefused) {
    auto folder = freshFolder("content");
    std::filesystem::copy(contentFolder(), folder / "server");
    // The stream is a temporary that closes at the end of the statement, so the line is in the
    // file before load() reads it.
    std::ofstream(folder / "server" / "store.yaml", std::ios::app) << "receiptKey: \"built-in\"\n";
    EXPECT_THROW(BackendContent::load((folder / "server").string(), catalogueFile()), DataError);
    std::filesystem::remove_all(folder);
}

// The first call finds an empty folder and makes the identity; the second must read it back. A new
// certificate on each start would change the fingerprint and break clients that pinned the old
// one.
TEST(TlsIdentity, AMadeCertificateIsKeptSoItsFingerprintStaysPinned) {
    auto folder = freshFolder("tls");
    auto first = TlsIdentity::loadOrCreate(folder.string(), "localhost");
    auto again = TlsIdentity::loadOrCreate(folder.string(), "localhost");
    // 95 characters: 32 pairs take 64, and the 31 separators between them make up the rest.
    EXPECT_EQ(first.fingerprint.size(), 32u * 3 - 1);
    EXPECT_EQ(first.fingerprint, again.fingerprint);
    // The fingerprint can be worked out again from the certificate alone, which ties the stored
    // value to it.
    EXPECT_EQ(certificateFingerprint(first.certificatePem), first.fingerprint);
    EXPECT_EQ(certificateFingerprint("not a certificate"), "");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hb::test
