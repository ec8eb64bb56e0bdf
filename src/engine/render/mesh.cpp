/*
 * Builds the primitive meshes in memory and serves them by name. A generator appends vertices and
 * indices to an empty mesh, through `addQuad`, `lathe`, `disc` or its own loops, and passes it to
 * `finish`, which settles winding, bounds and version. Normals decide which side is outside, so a
 * generator must get those right, while its corner order may go either way. The library runs the
 * generators once, in its constructor, and hands out shared const meshes.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace hb {

namespace {

constexpr float kPi = 3.14159265358979f;

// Flips every triangle whose winding disagrees with its vertex normals, so that the generators below
// need not care about the order in which they emit corners.
void orient(Mesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The sum of the normals stands for the whole face on curved surfaces. A triangle
        // collapsed to a line, as at the cone's tip, gives zero and is left alone.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// One ring of a surface of revolution; `lathe` turns `normal` around the axis along with the ring.
struct ProfilePoint {
    float radius, y;
    Vec2 normal;  // (outward, up)
    float v;
};

// A surface of revolution about the y axis.
void lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const auto& p : profile) {
        // The first column is repeated at the end with u = 1 instead of 0, so the texture does not
        // run backwards across the seam. With 24 segments a ring has 25 vertices.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            Vec3 dir{std::cos(a), 0, std::sin(a)};
            MeshVertex v;
            v.position = Vec3(dir.x * p.radius, p.y, dir.z * p.radius);
            v.normal = glm::normalize(Vec3(dir.x * p.normal.x, p.normal.y, dir.z * p.normal.x));
            v.uv = {static_cast<float>(s) / segments, p.v};
            m.vertices.push_back(v);
        }
    }
    uint32_t row = segments + 1;
    // Joins each ring to the next. With base 0 and 24 segments, r = 1 and s = 2 give i0 = 27, i1 =
    // 28, i2 = 52 and i3 = 53.
    for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t i0 = base + r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    }
}

// A flat cap, fanned out from its centre. It has its own rim vertices because those of the side
// carry a different normal, and sharing them would round off the edge.
void disc(Mesh& m, float y, float radius, Vec3 normal, int segments) {
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({Vec3(0, y, 0), normal, Vec2(0.5f)});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        Vec3 p{std::cos(a) * radius, y, std::sin(a) * radius};
        m.vertices.push_back({p, normal, Vec2(0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f)});
    }
    // The last triangle ends on the repeated rim vertex, centre + 1 + segments, so no index has to
    // wrap.
    for (int s = 0; s < segments; ++s)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Must come last in a generator, since winding and bounds are worked out from the data present at
// the call.
Mesh finish(Mesh m) {
    orient(m);
    m.computeBounds();
    m.version = 1;
    return m;
}

}  // namespace

void Mesh::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    // Starting from a vertex rather than from zero keeps the origin out of the box when the mesh
    // lies away from it.
    boundsMin = boundsMax = vertices[0].position;
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

void Mesh::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, normal, {0, 1}});
    vertices.push_back({b, normal, {1, 1}});
    vertices.push_back({c, normal, {1, 0}});
    vertices.push_back({d, normal, {0, 0}});
    // The triangles a-b-c and a-c-d share the diagonal a-c. Only the first is tested and both are
    // turned together, so the corners must go round a flat, convex quad, in either direction.
    bool flip = glm::dot(glm::cross(b - a, c - a), normal) < 0;
    if (flip)
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

namespace primitives {

Mesh cube() {
    Mesh m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            // u and v are half edges along the other two axes, taken in a cycle: for axis 1, u
            // lies along z and v along x. Faces share no vertices, which makes 24 in all and keeps
            // the shading flat.
            Vec3 n(0), u(0), v(0);
            n[axis] = sign;
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            Vec3 c = n * h;
            m.addQuad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return finish(std::move(m));
}

Mesh sphere(int segments) {
    Mesh m;
    int rings = std::max(4, segments / 2);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // Latitude from -90 to 90 degrees. Its cosine and sine are the ring's normal and, halved,
        // its radius and height. The default 24 segments give 12 bands between 13 rings.
        float a = kPi * r / rings - kPi / 2;
        profile.push_back({std::cos(a) * 0.5f,
                           std::sin(a) * 0.5f,
                           {std::cos(a), std::sin(a)},
                           static_cast<float>(r) / rings});
    }
    lathe(m, profile, segments);
    return finish(std::move(m));
}

Mesh capsule(int segments) {
    Mesh m;
    int cap = std::max(3, segments / 4);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= cap; ++r) {  // bottom hemisphere, from the pole up to the equator
        float a = -kPi / 2 + (kPi / 2) * r / cap;
        profile.push_back({std::cos(a) * 0.5f, -0.5f + std::sin(a) * 0.5f, {std::cos(a), std::sin(a)}, 0});
    }
    for (int r = 0; r <= cap; ++r) {  // top hemisphere, from the equator to the pole
        float a = (kPi / 2) * r / cap;
        profile.push_back({std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f, {std::cos(a), std::sin(a)}, 1});
    }
    // Texture v follows height, from 0 at y = -1 to 1 at y = 1. The equator occurs twice, at y =
    // -0.5 and 0.5, and the band between those two rings is the straight wall.
    for (size_t i = 0; i < profile.size(); ++i) profile[i].v = (profile[i].y + 1) / 2;
    lathe(m, profile, segments);
    return finish(std::move(m));
}

Mesh cylinder(int segments) {
    Mesh m;
    lathe(m, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, segments);
    disc(m, 1, 0.5f, kUp, segments);
    disc(m, -1, 0.5f, -kUp, segments);
    return finish(std::move(m));
}

Mesh cone(int segments) {
    Mesh m;
    // Perpendicular to the side, which goes in by 0.5 while it rises by 1: 1 * -0.5 + 0.5 * 1 = 0.
    Vec2 slope = glm::normalize(Vec2(1, 0.5f));
    lathe(m, {{0.5f, -0.5f, slope, 0}, {0.0f, 0.5f, slope, 1}}, segments);
    disc(m, -0.5f, 0.5f, -kUp, segments);
    return finish(std::move(m));
}

Mesh plane(int cells) {
    Mesh m;
    // At least one cell, as the loops divide by this number. The default 10 cells give 11 x 11 =
    // 121 shared vertices and 200 triangles.
    cells = std::max(1, cells);
    const float size = 10;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            float fx = static_cast<float>(x) / cells, fz = static_cast<float>(z) / cells;
            m.vertices.push_back({Vec3((fx - 0.5f) * size, 0, (fz - 0.5f) * size), kUp, Vec2(fx, fz)});
        }
    }
    uint32_t row = cells + 1;
    for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
            uint32_t i0 = z * row + x;
            m.indices.insert(m.indices.end(), {i0, i0 + row, i0 + 1, i0 + 1, i0 + row, i0 + row + 1});
        }
    return finish(std::move(m));
}

Mesh quad() {
    Mesh m;
    m.addQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return finish(std::move(m));
}

Mesh wedge() {
    Mesh m;
    const float h = 0.5f;
    m.addQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, -kUp);                         // bottom
    m.addQuad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});                   // back
    m.addQuad({-h, h, -h}, {h, h, -h}, {h, -h, h}, {-h, -h, h}, glm::normalize(Vec3(0, 1, 1)));  // slope
    // Both triangular sides use the same corner order; `finish` turns the one that disagrees with
    // its normal.
    for (float x : {-h, h}) {
        Vec3 n{x > 0 ? 1.0f : -1.0f, 0, 0};
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{x, -h, -h}, n, {0, 1}});
        m.vertices.push_back({{x, h, -h}, n, {0, 0}});
        m.vertices.push_back({{x, -h, h}, n, {1, 1}});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return finish(std::move(m));
}

}  // namespace primitives

MeshLibrary::MeshLibrary() {
    // A later `add` under one of these names replaces the primitive for new lookups, while earlier
    // holders keep the old mesh alive.
    auto put = [this](const char* name, Mesh m) { add(name, std::make_shared<const Mesh>(std::move(m))); };
    put("cube", primitives::cube());
    put("sphere", primitives::sphere());
    put("capsule", primitives::capsule());
    put("cylinder", primitives::cylinder());
    put("cone", primitives::cone());
    put("plane", primitives::plane());
    put("quad", primitives::quad());
    put("wedge", primitives::wedge());
}

std::shared_ptr<const Mesh> MeshLibrary::find(const std::string& name) const {
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : it->second;
}

}  // namespace hb
