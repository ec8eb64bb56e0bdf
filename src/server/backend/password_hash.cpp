/*
 * Makes and checks Argon2id hashes as text that carries its own salt and cost, so verifyPassword()
 * needs only that text and the password, and hashes made with an earlier cost still verify.
 */
#include "server/backend/password_hash.h"

#include <argon2.h>

namespace hb {

namespace {
constexpr uint32_t kLanes = 1;
constexpr size_t kHashBytes = 32;
}  // namespace

std::string hashPassword(const std::string& password, const std::vector<uint8_t>& salt, PasswordCost cost) {
    size_t length = argon2_encodedlen(cost.passes, cost.memoryKiB, kLanes, static_cast<uint32_t>(salt.size()),
                                      kHashBytes, Argon2_id);
    std::string encoded(length, '\0');
    int rc = argon2id_hash_encoded(cost.passes, cost.memoryKiB, kLanes, password.data(), password.size(),
                                   salt.data(), salt.size(), kHashBytes, encoded.data(), encoded.size());
    if (rc != ARGON2_OK) return {};
    // The length from argon2_encodedlen includes the terminating zero, which must not stay inside
    // the std::string.
    encoded.resize(encoded.find('\0') == std::string::npos ? encoded.size() : encoded.find('\0'));
    return encoded;
}

bool verifyPassword(const std::string& encoded, const std::string& password) {
    // hashPassword() returns an empty string on failure; such a value matches no password.
    if (encoded.empty()) return false;
    return argon2id_verify(encoded.c_str(), password.data(), password.size()) == ARGON2_OK;
}

}  // namespace hb
