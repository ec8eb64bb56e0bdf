// Reading what a server answers: backend replies of every shape, the health answer that names the
// services, and the address a player types.
#include <gtest/gtest.h>

#include "online/backend/backend_reply.h"
#include "online/backend/service_directory.h"

namespace hb::online {
namespace {

TEST(BackendReply, EveryShapeOfAnswerGivesAResultAndNeverThrows) {
    struct Case {
        int status;
        std::string body;
        BackendError error;
    };
    // Status 0 stands for no answer at all. An error code counts only as a nonzero integer that
    // fits an int, so the text "1001", 0 and 99999999999 all give BadAnswer. A message of the
    // wrong type does not cost the code: 1001 with message 7 still gives error 1001.
    const Case cases[] = {
        {200, R"({"data": {"x": 1}})", BackendError::None},
        {400, R"({"error": {"code": 1001, "message": "taken"}})", backendErrorFromInt(1001)},
        {0, "", BackendError::Unreachable},
        {200, "not json", BackendError::BadAnswer},
        {500, R"({"error": {"code": "1001"}})", BackendError::BadAnswer},
        {500, R"({"error": {"code": 1001, "message": 7}})", backendErrorFromInt(1001)},
        {500, R"({"error": {"code": 99999999999}})", BackendError::BadAnswer},
        {500, R"({"error": {"code": 0}})", BackendError::BadAnswer},
        {500, R"({"error": []})", BackendError::BadAnswer},
        {500, R"([1, 2])", BackendError::BadAnswer},
    };
    for (const auto& c : cases) {
        BackendResult<nlohmann::json> result;
        EXPECT_NO_THROW(result = decodeBackendReply({c.status, c.body})) << c.body;
        EXPECT_EQ(result.error, c.error) << c.body;
    }
}

TEST(ServiceDirectory, TheHealthAnswerNamesBothServicesOnTheBackendsHost) {
    // Keys travel as 64 hex digits and become 32 bytes, two digits each, so "aa" at the start
    // reads as 0xaa and index 31 is the last byte.
    std::string key(64, 'a'), other(64, '0');
    auto directory = parseServiceDirectory(R"({"status": "ok", "roomPort": 5056, "roomKey": ")" + key +
                                           R"(", "chatPort": 5057, "chatKey": ")" + other + R"("})");
    ASSERT_TRUE(directory);
    auto server = parseServerAddress("203.0.113.5:8443#AB:CD");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->baseUrl(), "https://203.0.113.5:8443");
    EXPECT_EQ(server->fingerprint, "AB:CD");
    // The host comes from the address the player typed and the port from the health answer, so
    // 8443 gives way to 5056 for rooms and 5057 for chat.
    EXPECT_EQ(directory->roomAddress(*server), "203.0.113.5:5056");
    EXPECT_EQ(directory->chatAddress(*server), "203.0.113.5:5057");
    EXPECT_EQ(directory->roomKey[0], 0xaa);
    EXPECT_EQ(directory->chatKey[31], 0x00);
    EXPECT_EQ(parseServerAddress("")->baseUrl(), "http://127.0.0.1:8080");

    // An "ok" status is not enough: an answer that names only the room port is refused whole, not
    // half filled.
    for (const char* bad : {"", "{}", R"({"status": "ok", "roomPort": 5056})",
                            R"({"status": "ok", "roomPort": 0, "roomKey": "", "chatPort": 1, "chatKey": ""})",
                            R"({"status": "down"})", "[]", "garbage"})
        EXPECT_FALSE(parseServiceDirectory(bad)) << bad;
    // Ports run from 1 to 65535 and must be digits to the end, so 0, 65536 and "8x" fail. A "#"
    // needs a fingerprint after it, and a second colon in the host is refused.
    for (const char* bad : {"host", "host:", ":80", "host:0", "host:65536", "host:80#", "a:b:80", "host:8x"})
        EXPECT_FALSE(parseServerAddress(bad)) << bad;
}

}  // namespace
}  // namespace hb::online
