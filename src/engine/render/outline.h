// Highlights its object's silhouette (and its children's) in a colour, seen through walls: a
// teammate, a juggernaut, an object to pick up.
#pragma once

#include "engine/scene/component.h"

namespace hb {

class Outline : public Component {
    HB_COMPONENT(Outline)
  public:
    Color color{1, 0.85f, 0.2f, 1};
    float width = 3;  // pixels of the drawn image
};

}  // namespace hb
