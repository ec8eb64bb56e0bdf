// Merges static geometry into a few large meshes per material, layer and area of the map, and bakes
// sun and corner shading into their vertices: the sun term is how squarely a face meets the sun,
// the corner term darkens vertices whose surroundings are filled by other static objects (the foot
// of a wall, the inside of a shelf). The renderer then draws each merged mesh in one call.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hb {

struct StaticPiece {
    std::shared_ptr<const Mesh> mesh;
    Mat4 world{1};
    Material material;
    int layer = 0;
    bool castShadows = true;
};

struct MergedMesh {
    Material material;
    int layer = 0;
    bool castShadows = true;
    std::shared_ptr<Mesh> mesh;  // in world space
    Vec3 centre{0};
    float radius = 0;
};

// `toSun` is the unit direction towards the sun; zero when there is none.
std::vector<MergedMesh> mergeStatic(const std::vector<StaticPiece>& pieces, Vec3 toSun);

}  // namespace hb
