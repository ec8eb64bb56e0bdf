/*
 * Sorts a transport's reply into no answer, success, a server's error record or, when none of
 * these shapes fits, BadAnswer.
 */
#include "online/backend/backend_reply.h"

#include <cstdint>

namespace hb::online {

using nlohmann::json;

BackendResult<json> decodeBackendReply(const BackendReply& reply) {
    BackendResult<json> out;
    if (reply.status == 0) {
        out.error = BackendError::Unreachable;
        out.message = reply.body.empty() ? "no answer" : reply.body;
        return out;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // sends to BadAnswer.
    json body = json::parse(reply.body, nullptr, false);
    if (!body.is_discarded() && body.is_object()) {
        if (reply.status == 200 && body.contains("data")) {
            out.value = std::move(body["data"]);
            return out;
        }
        if (body.contains("error") && body["error"].is_object()) {
            // An error record of the wrong shape is a bad answer, not an exception on the
            // transport's thread.
            const json& error = body["error"];
            auto code = error.find("code");
            auto message = error.find("message");
            if (code != error.end() && code->is_number_integer()) {
                // Read as 64 bits so the range test sees the real number: 4294967297 cast straight
                // to a 32-bit int would become 1 and pass for that code.
                int64_t number = code->get<int64_t>();
                out.error = number >= INT32_MIN && number <= INT32_MAX
                                ? backendErrorFromInt(static_cast<int>(number))
                                : BackendError::BadAnswer;
                if (message != error.end() && message->is_string()) out.message = message->get<std::string>();
                // An error record whose code reads as None would make ok() true with no value
                // behind it.
                if (out.error == BackendError::None) out.error = BackendError::BadAnswer;
                return out;
            }
        }
    }
    out.error = BackendError::BadAnswer;
    out.message = "unreadable answer with HTTP status " + std::to_string(reply.status);
    return out;
}

}  // namespace hb::online
