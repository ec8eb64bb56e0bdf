// Session tickets handed out at login: 32 random bytes as hex, mapped to the account for a
// limited time. Calls name their caller only through a ticket, never by a claimed id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace hb {

class RandomBytes;

class SessionTable {
  public:
    SessionTable(RandomBytes& random, double lifetimeSeconds) : random_(random), lifetime_(lifetimeSeconds) {}
    std::string create(int64_t user, double now);
    // The account of a live ticket; each use extends it.
    std::optional<int64_t> find(const std::string& ticket, double now);
    void dropUser(int64_t user);

  private:
    struct Entry {
        int64_t user;
        double expires;
    };
    RandomBytes& random_;
    double lifetime_;
    std::unordered_map<std::string, Entry> sessions_;
    size_t createdSincePrune_ = 0;
};

}  // namespace hb
