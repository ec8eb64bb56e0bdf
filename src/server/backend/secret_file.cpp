/*
 * Loads a secret from disk or makes one on first use, and writes private files so that the target
 * changes in a single step.
 */
#include "server/backend/secret_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/random.h"

namespace hb {

namespace fs = std::filesystem;

void writePrivateFile(const std::string& path, const std::string& text) {
    auto folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder);
        // Replaces the mode of the whole parent folder, shutting out group and others, so the path
        // should lie in a folder that belongs to this server alone.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    }
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    for (size_t at = 0; ok && at < text.size();) {
        ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        ok = n > 0;
        at += ok ? static_cast<size_t>(n) : 0;
    }
    // Syncing before the rename keeps the final name from pointing at data that has not reached
    // the disk. When a step fails, an earlier file at the path stays as it was.
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> loadOrCreateSecret(const std::string& path, size_t bytes, RandomBytes& random) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::vector<uint8_t> secret((std::istreambuf_iterator<char>(in)), {});
        if (secret.size() != bytes)
            throw std::runtime_error(path + " is not a secret of " + std::to_string(bytes) +
                                     " bytes; move it away to have a new one made");
        return secret;
    }
    std::vector<uint8_t> secret(bytes);
    random.fill(secret.data(), secret.size());
    // The new secret is returned only once it is stored, so nothing is signed with a key that a
    // restart would lose.
    writePrivateFile(path, std::string(secret.begin(), secret.end()));
    return secret;
}

}  // namespace hb
