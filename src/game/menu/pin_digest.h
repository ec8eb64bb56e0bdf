// The parental lock's PIN is kept only as an Argon2id digest with its own random salt, in the
// standard encoded form that carries the salt and the cost with it.
#pragma once

#include <string>

namespace hb {

// A fresh digest of `pin`; empty when the digest could not be made (out of memory).
std::string digestPin(const std::string& pin);
// Whether `pin` is the one the digest was made from; false for an empty or damaged digest.
bool pinMatches(const std::string& digest, const std::string& pin);

}  // namespace hb
