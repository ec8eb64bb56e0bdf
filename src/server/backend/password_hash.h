// Argon2id password hashes in their self-describing encoded form. Slow on purpose (about 140 ms
// with the default cost): call these on a BackgroundWorker, never on the event loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

struct PasswordCost {
    uint32_t passes = 3;
    uint32_t memoryKiB = 64 * 1024;
};

constexpr size_t kPasswordSaltBytes = 16;

// Empty on failure (out of memory).
std::string hashPassword(const std::string& password, const std::vector<uint8_t>& salt, PasswordCost cost);
bool verifyPassword(const std::string& encoded, const std::string& password);

}  // namespace hb
