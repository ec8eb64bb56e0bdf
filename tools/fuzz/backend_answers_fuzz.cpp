// Outside bytes as the game reads a server's answers: a backend reply (status and body) decoded and
// then read as every answer record of the wire, and the health answer that names the services.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/backend/backend_reply.h"
#include "online/backend/service_directory.h"
#include "protocol/backend/backend_wire.h"

namespace {

template <class T>
void record(const nlohmann::json& data) {
    try {
        (void)data.get<T>();
    } catch (const nlohmann::json::exception&) {
        // The client reports these as bad answers (BackendClient::readAs).
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const int kStatuses[] = {0, 200, 400, 401, 429, 500, 503, 302};
    std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto reply = hb::online::decodeBackendReply({kStatuses[data[0] % 8], body});
    if (reply.ok()) {
        using namespace hb::wire;
        record<LoginResult>(reply.value);
        record<DataResult>(reply.value);
        record<InventoryResult>(reply.value);
        record<StoreResult>(reply.value);
        record<GrantResult>(reply.value);
        record<LeaderboardResult>(reply.value);
        record<FriendsResult>(reply.value);
        record<FunctionResult>(reply.value);
        record<CraftResult>(reply.value);
        record<SandboxReceipt>(reply.value);
    }
    (void)hb::online::parseServiceDirectory(body);
    (void)hb::online::parseServerAddress(body);
    return 0;
}
