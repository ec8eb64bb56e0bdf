// Outside bytes to the backend's request reading: the HTTP parser with the listener's limits, fed
// in pieces as a socket would, then the body as JSON through every request record of the wire.
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "protocol/backend/backend_wire.h"
#include "server/backend/backend_context.h"
#include "server/backend/http_request.h"

namespace {

namespace http = boost::beast::http;
using json = nlohmann::json;

// Reads the body as one record type and throws the result away. Only ApiError is caught, as the
// expected refusal; anything else thrown leaves the harness and stops the fuzzer as a crash.
template <class T>
void record(const json& body) {
    try {
        (void)hb::readArgs<T>(body);
    } catch (const hb::ApiError&) {
    }
}

// Tries the same body against one type after another. A refusal ends inside record(), so it does
// not keep the later types from being tried.
void records(const json& body) {
    using namespace hb::wire;
    record<LoginRequest>(body);
    record<RegisterRequest>(body);
    record<RecoveryRequest>(body);
    record<ResetPasswordRequest>(body);
    record<AccountInfoRequest>(body);
    record<DisplayNameRequest>(body);
    record<AvatarUrlRequest>(body);
    record<KeysRequest>(body);
    record<StoreRequest>(body);
    record<PurchaseRequest>(body);
    record<UnlockContainerRequest>(body);
    record<ReceiptRequest>(body);
    record<LeaderboardRequest>(body);
    record<AddFriendRequest>(body);
    record<FunctionRequest>(body);
    record<SetFriendStatusArgs>(body);
    record<RemoveFriendArgs>(body);
    record<FinishGameArgs>(body);
    record<AddPlayedTimeArgs>(body);
    record<WatchAddArgs>(body);
    record<FinishVideoArgs>(body);
    record<ProfileInfoRequest>(body);
    record<GetPlayerProfileArgs>(body);
    record<RedeemPromoCodeArgs>(body);
    record<ConsumeDealArgs>(body);
    record<RedeemReferralArgs>(body);
    record<LoadReferralsArgs>(body);
    record<CraftItemsArgs>(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no piece size to read, and size - 1 below would wrap around.
    if (size == 0) return 0;
    // The first byte picks the piece size, so the parser sees requests split at every place.
    size_t piece = data[0] % 64 + 1;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    http::request_parser<http::string_body> parser;
    hb::configureRequestParser(parser, hb::wire::kMaxBodyBytes);
    boost::beast::flat_buffer buffer;
    boost::beast::error_code ec;
    // A first byte of 4 gives pieces of 5, so 12 request bytes arrive as 5, 5 and 2.
    for (size_t at = 0; at < bytes.size() && !parser.is_done();) {
        size_t n = std::min(piece, bytes.size() - at);
        auto space = buffer.prepare(n);
        std::memcpy(space.data(), bytes.data() + at, n);
        buffer.commit(n);
        at += n;
        // One put() may use only part of the buffer, so it is called again until the buffer is
        // empty, the message is done or more bytes are needed.
        while (buffer.size() > 0 && !parser.is_done()) {
            size_t used = parser.put(buffer.data(), ec);
            buffer.consume(used);
            // Not a failure: the unused bytes stay in the buffer and the next piece is added
            // behind them. Staying in this loop would offer the parser the same bytes again.
            if (ec == http::error::need_more) {
                ec = {};
                break;
            }
            if (ec) return 0;
        }
    }
    // Input that ends in the middle of a request goes no further, since parser.get() is meant for
    // a whole message.
    if (!parser.is_done()) return 0;
    auto call = hb::httpCallOf(parser.get(), "127.0.0.1");
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // turns away.
    auto body = json::parse(call.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return 0;
    records(body);
    // The contains() check matters because [] on a non-const object would add a missing key as
    // null. Unlike the body, args may be JSON of any kind here.
    if (body.contains("args")) records(body["args"]);
    return 0;
}
