// Layer masks: bit sets over Object::layer(). Queries and sweeps take one to choose what they may meet.
#pragma once

#include <cstdint>

namespace hb {

using LayerMask = uint32_t;

inline constexpr int kDefaultLayer = 0;
// Objects on this layer are skipped by casts that use the default mask (the local player's own body).
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

constexpr LayerMask layerBit(int layer) {
    return 1u << (layer & 31);
}
constexpr bool inMask(LayerMask mask, int layer) {
    return (mask & layerBit(layer)) != 0;
}

// Whether a query meets trigger volumes.
enum class QueryTriggers { Collide, Ignore };

}  // namespace hb
