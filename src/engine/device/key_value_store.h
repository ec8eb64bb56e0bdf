// The device's persistent key/value store: int, float, bool and text entries by key, kept in one
// file in the profile folder. Every change is written at once to a temporary file, flushed to disk
// and renamed over the old one, so a kill at any moment leaves either the old or the new file whole.
// A file that cannot be read is moved aside (never overwritten) and the run starts empty.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/log.h"

namespace hb {

class Clock;

class KeyValueStore {
  public:
    // Loads `folder`/store.json (creating the folder when needed). `clock` dates a damaged file.
    KeyValueStore(std::string folder, Log& log, const Clock& clock);
    // A store that lives in memory only (tests, tools).
    explicit KeyValueStore(Log& log);

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, std::string value);

    // Empty when absent or stored as another type.
    std::optional<int> getInt(const std::string& key) const;
    std::optional<float> getFloat(const std::string& key) const;
    std::optional<bool> getBool(const std::string& key) const;
    std::optional<std::string> getString(const std::string& key) const;

    bool has(const std::string& key) const { return entries_.contains(key); }
    void remove(const std::string& key);
    size_t size() const { return entries_.size(); }

    const std::string& path() const { return path_; }

    static constexpr const char* kFileName = "store.json";

    using Entry = std::variant<int, float, bool, std::string>;
    // Reads the text of a store file; none when it is not one, whole (nothing half-read).
    static std::optional<std::map<std::string, Entry>> parse(std::string_view text);

  private:
    void set(const std::string& key, Entry value);
    void load(const Clock& clock);
    void save();

    std::string folder_;
    std::string path_;
    Log& log_;
    std::map<std::string, Entry> entries_;
    bool healthy_ = true;
};

}  // namespace hb
