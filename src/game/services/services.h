// The component types of the online services (the dialog row, the chat bubble), for a client's registry.
#pragma once

namespace hb {

class ComponentRegistry;

void registerServicesComponents(ComponentRegistry& registry);

}  // namespace hb
