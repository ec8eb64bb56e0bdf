// What the login screens tell the player about a failed login, registration or recovery: the
// message's translation key and the fields marked, by the backend's error code. The registration's
// own checks answer with the same codes before anything is sent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/backend/backend_errors.h"

namespace hb {

class BadWordFilter;

enum class LoginStep { Login, Registration, Recovery };

// The markers of the login screens.
enum LoginMarker : int {
    kMarkLoginName = 0,
    kMarkLoginPassword = 1,
    kMarkRegisterName = 2,
    kMarkRegisterEmail = 3,
    kMarkRegisterPassword = 4,
};

struct LoginErrorView {
    std::string key;           // the message's translation key; never empty
    std::vector<int> markers;  // the fields to mark
};

// The view of an error. A code with no message of its own still tells the player something: the
// server could not be reached, or the step failed.
LoginErrorView loginErrorView(LoginStep step, BackendError code);

// The registration's checks, in order: user name of 4 to 15 characters without a rude word, an
// e-mail, a password of 7 to 34 characters. None when they pass.
constexpr size_t kMinUserName = 4, kMaxUserName = 15, kMinPassword = 7, kMaxPassword = 34;
BackendError checkRegistration(std::string_view user, std::string_view password, std::string_view email,
                               const BadWordFilter* filter);

}  // namespace hb
