/*
 * Wraps the device store with typed reads and writes that all build their entry name through
 * key(). The per-user form puts the user's name directly before the key: user "u1" and key "vol"
 * give "u1vol". Until SetUser is called the prefix is empty, so both forms name the same entry.
 * Int lists and dates are stored as text through SaveString.
 */
#include "game/foundation/save_manager.h"

#include <charconv>

#include "engine/device/date_text.h"

namespace hb {

void SaveManager::SaveInt(const std::string& k, int value, bool useNickName) {
    store_.setInt(key(k, useNickName), value);
}

int SaveManager::GetInt(const std::string& k, int ifEmpty, bool useNickName) const {
    return store_.getInt(key(k, useNickName)).value_or(ifEmpty);
}

bool SaveManager::isSaved(const std::string& k, bool useNickName) const {
    return store_.has(key(k, useNickName));
}

void SaveManager::SaveFloat(const std::string& k, float value) {
    store_.setFloat(key(k, true), value);
}

float SaveManager::GetFloat(const std::string& k, float ifEmpty) const {
    return store_.getFloat(key(k, true)).value_or(ifEmpty);
}

void SaveManager::SaveBool(const std::string& k, bool value, bool useNickName) {
    store_.setBool(key(k, useNickName), value);
}

// An absent entry reads as false, just like a stored false; isSaved tells them apart.
bool SaveManager::GetBool(const std::string& k, bool useNickName) const {
    return store_.getBool(key(k, useNickName)).value_or(false);
}

void SaveManager::SaveString(const std::string& k, const std::string& value, bool useNickName) {
    store_.setString(key(k, useNickName), value);
}

std::string SaveManager::GetString(const std::string& k, bool useNickName) const {
    return store_.getString(key(k, useNickName)).value_or(std::string());
}

void SaveManager::Delete(const std::string& k) {
    // An entry saved under the plain key is not reached from here once a user is set.
    store_.remove(key(k, true));
}

std::string SaveManager::intListText(const std::vector<int>& list) {
    std::string out;
    for (int v : list) {
        out += std::to_string(v);
        out += kSeparator;
    }
    return out;
}

std::vector<int> SaveManager::parseIntList(const std::string& text) {
    std::vector<int> out;
    size_t start = 0;
    // For "3|7|" the pieces start at 0, 2 and 4. The last is empty and skipped, then start becomes
    // 5 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(kSeparator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            int v = 0;
            auto r = std::from_chars(text.data() + start, text.data() + end, v);
            // The whole piece must be consumed, so "12a" is dropped instead of read as 12, as is a
            // number too large for int.
            if (r.ec == std::errc() && r.ptr == text.data() + end) out.push_back(v);
        }
        start = end + 1;
    }
    return out;
}

void SaveManager::SaveIntList(const std::string& k, const std::vector<int>& list) {
    SaveString(k, intListText(list), true);
}

std::vector<int> SaveManager::GetIntList(const std::string& k) const {
    return parseIntList(GetString(k, true));
}

void SaveManager::SaveDate(const std::string& k, int64_t unixSeconds) {
    SaveString(k, isoDate(unixSeconds), false);
}

std::optional<int64_t> SaveManager::GetDate(const std::string& k) const {
    // GetString returns empty text for a missing entry, so absence is settled before any parsing.
    if (!isSaved(k, false)) return std::nullopt;
    return parseIsoDate(GetString(k, false));
}

}  // namespace hb
