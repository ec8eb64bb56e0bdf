// Secrets that a server makes for itself on first start and keeps in its data folder (the receipt
// key, the room service's long-term key): random bytes in a file only its owner can read, written
// whole through a temporary file so a kill never leaves half a key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

class RandomBytes;

// The `bytes` long secret in `path`, made from `random` when the file does not exist yet. Throws
// std::runtime_error when the file is there but is not such a secret, or cannot be written.
std::vector<uint8_t> loadOrCreateSecret(const std::string& path, size_t bytes, RandomBytes& random);

// Writes `text` to `path` readable by its owner only, through a temporary file and a rename.
void writePrivateFile(const std::string& path, const std::string& text);

}  // namespace hb
