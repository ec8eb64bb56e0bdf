// Triangle meshes on the CPU: the built-in primitives that scenes name, and meshes built in code.
// The renderer uploads a mesh when it first draws it and again when its version changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hb {

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
    uint32_t rgba = 0xffffffff;  // 0xAABBGGRR, multiplies the material colour
    // Baked light for merged static geometry: ambient visibility and sun strength, 0..1.
    Vec2 bake{1, 0};
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    Vec3 boundsMin{0}, boundsMax{0};
    uint64_t version = 0;  // bump after changing the data

    void computeBounds();
    // Appends a quad a-b-c-d (counter-clockwise seen from the side `normal` points to).
    void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal);
};

// Unit-sized shapes centred on the origin.
namespace primitives {
Mesh cube();                       // 1 x 1 x 1
Mesh sphere(int segments = 24);    // diameter 1
Mesh capsule(int segments = 16);   // height 2, radius 0.5, along y
Mesh cylinder(int segments = 24);  // height 2, radius 0.5, along y
Mesh cone(int segments = 24);      // height 1, base radius 0.5, tip up
Mesh plane(int cells = 10);        // 10 x 10 on the xz plane, facing up, split into cells
Mesh quad();                       // 1 x 1 on the xy plane, facing -z
Mesh wedge();                      // a 1 x 1 x 1 ramp: full height at -z, down to nothing at +z
}  // namespace primitives

// Meshes by name: the primitives above, and any that code registers.
class MeshLibrary {
  public:
    MeshLibrary();
    void add(const std::string& name, std::shared_ptr<const Mesh> mesh) { meshes_[name] = std::move(mesh); }
    // Null when there is no mesh of that name.
    std::shared_ptr<const Mesh> find(const std::string& name) const;

  private:
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes_;
};

}  // namespace hb
