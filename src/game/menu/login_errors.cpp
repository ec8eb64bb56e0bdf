/*
 * Maps a backend error to a message key and the fields to mark, and checks a registration locally
 * with the same codes. A code from `checkRegistration` can therefore go straight into
 * `loginErrorView` with the registration step: a three-character name gives `InvalidUsername`,
 * which marks the register name.
 */
#include "game/menu/login_errors.h"

#include "engine/device/bad_word_filter.h"
#include "engine/ui/utf8.h"

namespace hb {

LoginErrorView loginErrorView(LoginStep step, BackendError code) {
    using E = BackendError;
    // Connection failures read the same at every step, so they are settled before the switch.
    if (code == E::Unreachable || code == E::BadAnswer) return {"ServerUnreachable", {}};
    switch (step) {
        case LoginStep::Login:
            switch (code) {
                // Both fields are marked, here and for wrong credentials, as either may be the
                // mistaken one.
                case E::AccountNotFound:
                    return {"AccountNotFound", {kMarkLoginName, kMarkLoginPassword}};
                case E::AccountBanned:
                    return {"AccountBanned", {}};
                case E::InvalidUsernameOrPassword:
                    return {"InvalidUsernameOrPassword", {kMarkLoginName, kMarkLoginPassword}};
                case E::AccountDeleted:
                    return {"AccountDeleted", {}};
                // A code that belongs to another step, such as `InvalidPassword` during login,
                // leaves the switch and gets the general message below.
                default:
                    break;
            }
            break;
        case LoginStep::Registration:
            switch (code) {
                case E::InvalidEmailAddress:
                    return {"InvalidEmailAddress", {kMarkRegisterEmail}};
                case E::EmailAddressNotAvailable:
                    return {"EmailAddressNotAvailable", {kMarkRegisterEmail}};
                case E::InvalidUsername:
                    return {"InvalidUsername", {kMarkRegisterName}};
                case E::InvalidPassword:
                    return {"InvalidPassword", {kMarkRegisterPassword}};
                case E::UsernameNotAvailable:
                    return {"UsernameNotAvailable", {kMarkRegisterName}};
                case E::NameNotAvailable:
                    return {"NameNotAvailable", {kMarkRegisterName}};
                case E::ProfaneDisplayName:
                    return {"ProfaneDisplayName", {kMarkRegisterName}};
                default:
                    break;
            }
            break;
        case LoginStep::Recovery:
            if (code == E::NoContactEmailAddressFound) return {"NoContactEmailAddressFound", {}};
            // Recovery has its own key for this code and marks nothing, unlike registration, which
            // marks the e-mail field.
            if (code == E::InvalidEmailAddress) return {"InvalidEmailAddress0", {}};
            break;
    }
    // Reached from all steps, because none of the cases above handles this code.
    if (code == E::TooManyRequests) return {"TooManyRequests", {}};
    return {"SomethingWentWrong", {}};
}

BackendError checkRegistration(std::string_view user, std::string_view password, std::string_view email,
                               const BadWordFilter* filter) {
    // Lengths count characters, not bytes: "Zoë1" takes five bytes but counts as four, just
    // enough. A null filter skips the word check.
    size_t name = utf8::length(user);
    if (name < kMinUserName || name > kMaxUserName || (filter && filter->contains(user)))
        return BackendError::InvalidUsername;
    // Only the first failure is returned, so an empty e-mail hides a bad password until it is
    // filled in. The address's form is not examined here.
    if (email.empty()) return BackendError::InvalidEmailAddress;
    size_t pass = utf8::length(password);
    if (pass < kMinPassword || pass > kMaxPassword) return BackendError::InvalidPassword;
    return BackendError::None;
}

}  // namespace hb
