// Session tickets handed out at login: 32 random bytes as hex, mapped to the account for a
// limited time. Calls name their caller only through a ticket, never by a claimed id. The table
// is shared with the room and chat services' threads, which ask it whose a ticket is, so it locks.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hb {

class RandomBytes;

class SessionTable {
  public:
    SessionTable(RandomBytes& random, double lifetimeSeconds) : random_(random), lifetime_(lifetimeSeconds) {}
    std::string create(int64_t user, std::string userName, double now);
    // The account of a live ticket; each use extends it.
    std::optional<int64_t> find(const std::string& ticket, double now);
    // The account's user name, for other services that take the backend's tickets (any thread).
    std::optional<std::string> userName(std::string_view ticket, double now);
    void dropUser(int64_t user);

  private:
    struct Entry {
        int64_t user;
        std::string userName;
        double expires;
    };
    RandomBytes& random_;
    double lifetime_;
    std::mutex mutex_;  // held only for map work, never across the random source or the store
    std::unordered_map<std::string, Entry> sessions_;
    size_t createdSincePrune_ = 0;
};

}  // namespace hb
