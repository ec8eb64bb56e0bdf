/*
 * Translates backend error codes to their names and wire numbers to codes, both by a linear search
 * of one constant table. The table is therefore the list of codes this side recognises: an enum
 * member without a row has no name and is not accepted from the wire either.
 */
#include "protocol/backend/backend_errors.h"

#include <array>
#include <utility>

namespace hb {

namespace {
// The array size is written out, so a new row needs the count raised too; the compiler rejects
// more rows than it states.
constexpr std::array<std::pair<BackendError, std::string_view>, 29> kNames{{
    {BackendError::None, "None"},
    {BackendError::AccountNotFound, "AccountNotFound"},
    {BackendError::AccountBanned, "AccountBanned"},
    {BackendError::InvalidUsernameOrPassword, "InvalidUsernameOrPassword"},
    {BackendError::InvalidEmailAddress, "InvalidEmailAddress"},
    {BackendError::EmailAddressNotAvailable, "EmailAddressNotAvailable"},
    {BackendError::InvalidUsername, "InvalidUsername"},
    {BackendError::InvalidPassword, "InvalidPassword"},
    {BackendError::UsernameNotAvailable, "UsernameNotAvailable"},
    {BackendError::NameNotAvailable, "NameNotAvailable"},
    {BackendError::ProfaneDisplayName, "ProfaneDisplayName"},
    {BackendError::AccountDeleted, "AccountDeleted"},
    {BackendError::NoContactEmailAddressFound, "NoContactEmailAddressFound"},
    {BackendError::InvalidRequest, "InvalidRequest"},
    {BackendError::RequestTooLarge, "RequestTooLarge"},
    {BackendError::NotLoggedIn, "NotLoggedIn"},
    {BackendError::TooManyRequests, "TooManyRequests"},
    {BackendError::NotFound, "NotFound"},
    {BackendError::InsufficientFunds, "InsufficientFunds"},
    {BackendError::WrongPrice, "WrongPrice"},
    {BackendError::NotOwned, "NotOwned"},
    {BackendError::AlreadyDone, "AlreadyDone"},
    {BackendError::NotAllowed, "NotAllowed"},
    {BackendError::LimitReached, "LimitReached"},
    {BackendError::InvalidToken, "InvalidToken"},
    {BackendError::UnknownFunction, "UnknownFunction"},
    {BackendError::Internal, "Internal"},
    {BackendError::Unreachable, "Unreachable"},
    {BackendError::BadAnswer, "BadAnswer"},
}};
}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view backendErrorName(BackendError code) {
    for (const auto& [c, name] : kNames)
        if (c == code) return name;
    return "Unknown";
}

// Searching instead of casting keeps unnamed values out of the enum: 1404 gives NotFound, while
// 1004, a gap in the numbering, gives InvalidRequest.
BackendError backendErrorFromInt(int code) {
    for (const auto& [c, name] : kNames)
        if (static_cast<int>(c) == code) return c;
    return BackendError::InvalidRequest;
}

}  // namespace hb
