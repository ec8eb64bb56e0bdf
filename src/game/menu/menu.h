// The menu's component types for data files.
#pragma once

namespace hb {

class ComponentRegistry;

void registerMenuComponents(ComponentRegistry& registry);

}  // namespace hb
