/*
 * Holds typed entries in a map that answers all reads, and rewrites the whole file after each real
 * change. The setters go through set(), which skips equal values, and then save(); the constructor
 * with a folder calls load(), which accepts a file only if parse() understands all of it. An empty
 * path_ marks a store without a file. A failed write leaves the map changed, so the next
 * successful save() carries that change as well.
 */
#include "engine/device/key_value_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/clock.h"

namespace hb {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Each entry is stored as a one-member object naming its type, so an int stays an int.
json encode(const std::variant<int, float, bool, std::string>& v) {
    // An int 5 under the key "level" is stored as "level": {"i": 5}, and parse() relies on the
    // same four letters.
    return std::visit(
        [](const auto& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int>)
                return {{"i", x}};
            else if constexpr (std::is_same_v<T, float>)
                return {{"f", x}};
            else if constexpr (std::is_same_v<T, bool>)
                return {{"b", x}};
            else
                return {{"s", x}};
        },
        v);
}

// write() may take only part of the text, so the loop goes on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
// spinning without progress.
bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// path_ stays empty, which makes save() return before it touches the disk.
KeyValueStore::KeyValueStore(Log& log) : log_(log) {}

KeyValueStore::KeyValueStore(std::string folder, Log& log, const Clock& clock)
    : folder_(std::move(folder)), path_((fs::path(folder_) / kFileName).string()), log_(log) {
    std::error_code ec;
    // A failure is not reported here; it shows when save() cannot open its temporary file.
    fs::create_directories(folder_, ec);
    load(clock);
}

// Entries are gathered in a local map and handed over only at the end, so one bad entry rejects
// the whole text and the caller never sees part of it.
std::optional<std::map<std::string, KeyValueStore::Entry>> KeyValueStore::parse(std::string_view text) {
    std::map<std::string, Entry> loaded;
    try {
        json doc = json::parse(text);
        if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object()) return std::nullopt;
        for (auto& [key, value] : doc["entries"].items()) {
            // Exactly one member is expected, since its name alone decides the type.
            if (!value.is_object() || value.size() != 1) return std::nullopt;
            auto it = value.begin();
            if (it.key() == "i" && it->is_number_integer())
                loaded[key] = it->get<int>();
            else if (it.key() == "f" && it->is_number())
                loaded[key] = it->get<float>();
            else if (it.key() == "b" && it->is_boolean())
                loaded[key] = it->get<bool>();
            else if (it.key() == "s" && it->is_string())
                loaded[key] = it->get<std::string>();
            else
                return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return loaded;
}

void KeyValueStore::load(const Clock& clock) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // a first run
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    if (auto loaded = parse(text.str())) {
        entries_ = std::move(*loaded);
        return;
    }
    // The time in the name keeps files set aside at different seconds from replacing one another.
    std::string aside = path_ + ".damaged-" + std::to_string(clock.unixSeconds());
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec)
        log_.error("store: {} cannot be read and cannot be moved aside ({}); starting empty", path_,
                   ec.message());
    else
        log_.error("store: {} cannot be read; kept as {} and starting empty", path_, aside);
}

void KeyValueStore::save() {
    if (path_.empty()) return;
    json entries = json::object();
    for (const auto& [key, value] : entries_) entries[key] = encode(value);
    std::string text = json{{"entries", entries}}.dump(1);
    std::string temp = path_ + ".tmp";
    // Mode 0600 makes a newly created file readable by its owner only, and O_TRUNC discards what
    // an interrupted run left in the temporary file.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The data must be on disk before the rename; otherwise a power cut could leave the final name
    // pointing at incomplete content.
    bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    // close() stands first in the expression so that the descriptor is released even after a
    // failed write, and its own failure counts too.
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    // Skipped after any failure, which leaves the previous file in place.
    ok = ok && ::rename(temp.c_str(), path_.c_str()) == 0;
    if (ok) {
        // The rename itself must reach the disk too.
        int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Failing to open or flush the folder does not change ok, because the new file already has
        // its final name.
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    // Logs only the first of a row of failures; a successful save makes the next failure
    // reportable again.
    if (!ok && healthy_) log_.error("store: cannot write {}: {}", path_, std::strerror(errno));
    healthy_ = ok;
}

void KeyValueStore::set(const std::string& key, Entry value) {
    auto it = entries_.find(key);
    // Variants are equal only when both type and value agree, so replacing int 1 with float 1.0 is
    // a change and is saved.
    if (it != entries_.end() && it->second == value) return;  // nothing to write
    entries_[key] = std::move(value);
    save();
}

void KeyValueStore::setInt(const std::string& key, int value) {
    set(key, value);
}
void KeyValueStore::setFloat(const std::string& key, float value) {
    set(key, value);
}
void KeyValueStore::setBool(const std::string& key, bool value) {
    set(key, value);
}
void KeyValueStore::setString(const std::string& key, std::string value) {
    set(key, std::move(value));
}

template <class T>
static std::optional<T> read(const std::map<std::string, std::variant<int, float, bool, std::string>>& m,
                             const std::string& key) {
    auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    // get_if gives null for another type, so nothing is converted: an int 3 read as a float comes
    // back empty.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<int> KeyValueStore::getInt(const std::string& key) const {
    return read<int>(entries_, key);
}
std::optional<float> KeyValueStore::getFloat(const std::string& key) const {
    return read<float>(entries_, key);
}
std::optional<bool> KeyValueStore::getBool(const std::string& key) const {
    return read<bool>(entries_, key);
}
std::optional<std::string> KeyValueStore::getString(const std::string& key) const {
    return read<std::string>(entries_, key);
}

void KeyValueStore::remove(const std::string& key) {
    // erase() returns 0 for an absent key, and then the file is not rewritten.
    if (entries_.erase(key)) save();
}

}  // namespace hb
