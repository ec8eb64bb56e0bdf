// The match's component types: the controller, the map's settings and the networked player.
#pragma once

namespace hb {

class ComponentRegistry;
void registerMatchComponents(ComponentRegistry& registry);

}  // namespace hb
