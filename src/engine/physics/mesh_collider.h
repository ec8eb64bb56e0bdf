// A collider made of triangles: merged static map geometry and props too irregular for boxes. It never
// moves with a dynamic body; trigger meshes work as volumes for queries only.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace hb {

class MeshCollider : public Collider {
    HB_COMPONENT(MeshCollider)
    // Data files list `vertices` ([x, y, z] each) and `triangles` (three vertex indices each).
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    // Replaces the mesh; indices outside the vertex list drop their triangle.
    void setMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);

  protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    ShapeKey shapeKey() const override {
        return {static_cast<float>(vertices.size()),
                static_cast<float>(triangles.size()),
                center.x,
                center.y,
                center.z,
                static_cast<float>(revision_)};
    }

  private:
    int revision_ = 0;
};

}  // namespace hb
