// Lays a blob shadow on the ground under a character: a ray straight down finds the ground and the
// shadow object lies on it, tilted with the surface. Without ground it is parked far above the map.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class BlobShadowScript final : public Component {
    HB_COMPONENT(BlobShadowScript)
    Handle<Object> blobShadowParent;
    Vec3 blobShadowParentOffset{0, 0.01f, 0};
    int layerMask = -1;
    Vec3 rayv{0, 0.3f, 0};

    static constexpr float kReach = 100;  // metres
    static constexpr Vec3 kParked{0, 1000, 0};

    void update() override;
};

}  // namespace hb
