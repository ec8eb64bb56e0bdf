// Registers the drawing components with a world's registry, so that data files may name them.
#pragma once

namespace hb {

class ComponentRegistry;
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace hb
