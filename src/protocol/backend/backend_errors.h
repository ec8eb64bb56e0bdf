// Error codes of the backend's answers. The account codes are the ones the menu maps to messages
// and highlighted fields; the rest are the server's own and reach the player only as a log line or
// a closed panel.
#pragma once

#include <string>
#include <string_view>

namespace hb {

enum class BackendError : int {
    None = 0,
    AccountNotFound = 1001,
    AccountBanned = 1002,
    InvalidUsernameOrPassword = 1003,
    InvalidEmailAddress = 1005,
    EmailAddressNotAvailable = 1006,
    InvalidUsername = 1007,
    InvalidPassword = 1008,
    UsernameNotAvailable = 1009,
    NameNotAvailable = 1058,
    ProfaneDisplayName = 1234,
    AccountDeleted = 1322,
    NoContactEmailAddressFound = 1325,
    // The server's own codes.
    InvalidRequest = 1400,     // malformed body, wrong field types, unknown operation
    RequestTooLarge = 1401,    // body or a list in it over its bound
    NotLoggedIn = 1402,        // missing or expired session ticket
    TooManyRequests = 1403,    // a rate limit; try later
    NotFound = 1404,           // no such item, player, deal or code
    InsufficientFunds = 1405,  // the balance does not cover the price
    WrongPrice = 1406,         // the caller's price or currency differs from the store's
    NotOwned = 1407,           // an item instance that is not the caller's
    AlreadyDone = 1408,        // a deal, referral or receipt that was already used
    NotAllowed = 1409,         // the caller may not do this (friend tags, own referral code)
    LimitReached = 1410,       // more rewards than honest play can earn in the time
    InvalidToken = 1411,       // recovery link unknown, used or expired
    UnknownFunction = 1412,    // no server-side function of that name
    Internal = 1500,           // the server failed; nothing was changed
    // The client's own: no answer came (no connection, a time-out, a refused certificate) or the
    // answer could not be read. Never sent by the server.
    Unreachable = 1600,
    BadAnswer = 1601,
};

// The member name, as sent in error bodies and to analytics ("InvalidUsername").
std::string_view backendErrorName(BackendError code);
// The code for a number on the wire; InvalidRequest for a number that names no code.
BackendError backendErrorFromInt(int code);

}  // namespace hb
