// The control-layout component types for data files.
#pragma once

namespace hb {

class ComponentRegistry;

void registerLayoutComponents(ComponentRegistry& registry);

}  // namespace hb
