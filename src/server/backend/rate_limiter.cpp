#include "server/backend/rate_limiter.h"

#include <algorithm>

namespace hb {

bool RateLimiter::take(const std::string& key, double now) {
    if (buckets_.size() >= maxKeys_) prune(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) b.tokens = std::min(burst_, b.tokens + (now - b.at) * perSecond_);
    b.at = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

void RateLimiter::prune(double now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        bool full = it->second.tokens + (now - it->second.at) * perSecond_ >= burst_;
        it = full ? buckets_.erase(it) : std::next(it);
    }
    // Still full of live buckets (a flood of keys): start over rather than grow without bound.
    if (buckets_.size() >= maxKeys_) buckets_.clear();
}

}  // namespace hb
