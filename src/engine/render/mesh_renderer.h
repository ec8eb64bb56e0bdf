// Draws a mesh with a material at its object's pose. The mesh is named (a primitive such as "cube",
// or one registered with the renderer's mesh library) or handed over in code.
//
// Static renderers (the `static` field, or any renderer below a StaticBatch) are merged at scene
// start into a few large buffers per material with sun and corner shading baked in; they must not
// move afterwards.
#pragma once

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace hb {

class MeshRenderer : public Component {
    HB_COMPONENT(MeshRenderer)
  public:
    std::string mesh = "cube";
    Material material;
    bool isStatic = false;
    bool castShadows = true;
    // A mesh built in code; used over `mesh` when set.
    std::shared_ptr<const Mesh> customMesh;
};

// Marks its object and everything below it as static geometry.
class StaticBatch : public Component {
    HB_COMPONENT(StaticBatch)
};

}  // namespace hb
