// Triangle mesh shapes. The shape owns its copy of the triangles, so rebuilding never leaves Bullet
// pointing at freed memory.
#include "engine/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/scene/field_codec.h"

namespace hb {

namespace {

struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};

// Base order matters: MeshHolder comes first, so the triangles exist before btBvhTriangleMeshShape
// reads them to build its tree, and they are freed after it on destruction.
class OwnedMeshShape : private MeshHolder, public btBvhTriangleMeshShape {
  public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

HB_DEFINE_COMPONENT(MeshCollider, "MeshCollider") {
    describeColliderFields(t);
    t.field("vertices", &MeshCollider::vertices).field("triangles", &MeshCollider::triangles);
}

void MeshCollider::setMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // shapeKey sees only the two counts and this number, so a new mesh of equal size would keep
    // the old shape without the bump.
    ++revision_;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) const {
    auto mesh = std::make_unique<btTriangleMesh>();
    int count = static_cast<int>(vertices.size());
    // Indices left over at the end are ignored: seven of them make two triangles, as i = 6 fails 8
    // < 7. An empty list never enters the loop, since the bound adds to i and does not subtract
    // from the unsigned size.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        mesh->addTriangle(toBt(vertices[a] * scale), toBt(vertices[b] * scale), toBt(vertices[c] * scale),
                          true);
    }
    if (mesh->getNumTriangles() == 0) return nullptr;  // nothing to collide with
    auto shape = std::make_unique<OwnedMeshShape>(std::move(mesh));
    shape->setMargin(kShapeMargin);
    return shape;
}

}  // namespace hb
