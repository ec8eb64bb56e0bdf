// A backend answer as the game reads it: the HTTP status and body become the answer's "data"
// member or its error code. Whatever the bytes, reading them gives a result, never an exception:
// a broken or hostile server costs only the call it answered.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "protocol/backend/backend_endpoint.h"
#include "protocol/backend/backend_errors.h"

namespace hb::online {

template <class T>
struct BackendResult {
    BackendError error = BackendError::None;
    std::string message;  // the server's explanation, or the transport's, for the log
    T value{};
    bool ok() const { return error == BackendError::None; }
};

template <class T>
using BackendDone = std::function<void(const BackendResult<T>&)>;

// The answer's "data" member or its error, before it is read as a record.
BackendResult<nlohmann::json> decodeBackendReply(const BackendReply& reply);

}  // namespace hb::online
