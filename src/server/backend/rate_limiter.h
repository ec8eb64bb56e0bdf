// Token buckets by key (a user name, an address, a session): `burst` requests at once, refilled
// at `perSecond`. The table forgets full buckets when it grows, so a flood of new keys costs
// bounded memory.
#pragma once

#include <string>
#include <unordered_map>

namespace hb {

class RateLimiter {
  public:
    RateLimiter(double burst, double perSecond, size_t maxKeys = 100000)
        : burst_(burst), perSecond_(perSecond), maxKeys_(maxKeys) {}
    // Takes one token for `key` at time `now` (seconds); false when none is left.
    bool take(const std::string& key, double now);

  private:
    struct Bucket {
        double tokens;
        double at;
    };
    void prune(double now);

    double burst_, perSecond_;
    size_t maxKeys_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace hb
