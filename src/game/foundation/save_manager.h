// The one place where the game keeps data between runs, over the device's key/value store. It adds
// typed reads with a fallback, a per-user form of each key (so several accounts on one device keep
// their own data) and a text form for lists of ints ("3|7|"). One per client.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/key_value_store.h"

namespace hb {

class SaveManager {
  public:
    explicit SaveManager(KeyValueStore& store) : store_(store) {}

    // The logged-in account's name as typed at login; from now on per-user keys are prefixed with it.
    void SetUser(std::string nick) { user_ = std::move(nick); }
    const std::string& user() const { return user_; }

    // `useNickName` selects the per-user form of the key.
    void SaveInt(const std::string& key, int value, bool useNickName);
    int GetInt(const std::string& key, int ifEmpty, bool useNickName) const;
    bool isSaved(const std::string& key, bool useNickName) const;
    // Floats are always per-user: sensitivities and volumes belong to the account.
    void SaveFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float ifEmpty) const;
    void SaveBool(const std::string& key, bool value, bool useNickName);
    bool GetBool(const std::string& key, bool useNickName) const;
    void SaveString(const std::string& key, const std::string& value, bool useNickName);
    std::string GetString(const std::string& key, bool useNickName) const;
    // Removes the per-user entry.
    void Delete(const std::string& key);

    // Per-user int lists, stored as each number followed by '|'.
    void SaveIntList(const std::string& key, const std::vector<int>& list);
    std::vector<int> GetIntList(const std::string& key) const;
    void SaveIntArray(const std::string& key, const std::vector<int>& array) { SaveIntList(key, array); }
    std::vector<int> GetIntArray(const std::string& key) const { return GetIntList(key); }

    // Dates under the plain key, as ISO 8601 UTC text; empty when absent or unreadable.
    void SaveDate(const std::string& key, int64_t unixSeconds);
    std::optional<int64_t> GetDate(const std::string& key) const;

    static std::string intListText(const std::vector<int>& list);
    // Pieces that are not decimal ints are skipped.
    static std::vector<int> parseIntList(const std::string& text);

    KeyValueStore& store() { return store_; }

    static constexpr char kSeparator = '|';

  private:
    std::string key(const std::string& k, bool useNickName) const { return useNickName ? user_ + k : k; }

    KeyValueStore& store_;
    std::string user_;
};

}  // namespace hb
