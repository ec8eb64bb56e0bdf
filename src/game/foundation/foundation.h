// Installs the foundations into a client's world: storage with per-user keys, settings, the
// analytics facade, notifications, the shuffle, and the sound bank's component types.
#pragma once

namespace hb {

class World;

void installFoundation(World& world);

}  // namespace hb
