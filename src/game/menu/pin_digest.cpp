#include "game/menu/pin_digest.h"

#include <sodium.h>

namespace hb {

namespace {
// A PIN is checked only when a parent types it: the interactive cost is a fraction of a second.
constexpr unsigned long long kOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}  // namespace

std::string digestPin(const std::string& pin) {
    if (!ready()) return {};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pin.data(), pin.size(), kOps, kMemory, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return out;
}

bool pinMatches(const std::string& digest, const std::string& pin) {
    if (!ready() || digest.empty() || digest.size() >= crypto_pwhash_STRBYTES) return false;
    // Only the Argon2id form is accepted.
    if (digest.rfind("$argon2id$", 0) != 0) return false;
    return crypto_pwhash_str_verify(digest.c_str(), pin.data(), pin.size()) == 0;
}

}  // namespace hb
