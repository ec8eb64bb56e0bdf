// The animation component types that data files may name.
#pragma once

namespace hb {

class ComponentRegistry;
void registerAnimationComponents(ComponentRegistry& registry);

}  // namespace hb
