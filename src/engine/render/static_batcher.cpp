#include "engine/render/static_batcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace hb {

namespace {

constexpr float kAreaSize = 32;      // metres: merged meshes cover areas this wide, so far ones can be culled
constexpr float kOcclusionCell = 4;  // metres: spatial hash for the corner shading
constexpr float kSampleDistance = 0.35f;  // metres from the surface where corner samples look
constexpr float kCornerDarkening = 0.6f;  // ambient lost when every sample is buried
constexpr float kThinExtent = 0.01f;      // thinner than this (planes, quads) counts as a slab
constexpr float kSlabDepth = 0.5f;        // metres a thin piece is thickened behind its face

// An oriented box of one piece, for "is this point inside something solid".
struct Solid {
    Mat4 toLocal;
    Vec3 lo, hi;
    bool contains(Vec3 p) const {
        Vec3 l = Vec3(toLocal * Vec4(p, 1));
        return l.x > lo.x && l.y > lo.y && l.z > lo.z && l.x < hi.x && l.y < hi.y && l.z < hi.z;
    }
};

struct CellKey {
    int x, y, z;
    bool operator==(const CellKey&) const = default;
};
struct CellHash {
    size_t operator()(const CellKey& k) const {
        return static_cast<size_t>(k.x) * 73856093u ^ static_cast<size_t>(k.y) * 19349663u ^
               static_cast<size_t>(k.z) * 83492791u;
    }
};
CellKey cellOf(Vec3 p, float size) {
    return {static_cast<int>(std::floor(p.x / size)), static_cast<int>(std::floor(p.y / size)),
            static_cast<int>(std::floor(p.z / size))};
}

class SolidIndex {
  public:
    explicit SolidIndex(const std::vector<StaticPiece>& pieces) {
        solids_.reserve(pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            const auto& p = pieces[i];
            Vec3 lo = p.mesh->boundsMin, hi = p.mesh->boundsMax;
            for (int a = 0; a < 3; ++a)
                if (hi[a] - lo[a] < kThinExtent) lo[a] -= kSlabDepth;  // a floor is solid below its face
            solids_.push_back({glm::inverse(p.world), lo, hi});
            // World box of the local box, to find the cells it touches.
            Vec3 wlo(1e30f), whi(-1e30f);
            for (int c = 0; c < 8; ++c) {
                Vec3 corner{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
                Vec3 w = Vec3(p.world * Vec4(corner, 1));
                wlo = glm::min(wlo, w);
                whi = glm::max(whi, w);
            }
            CellKey a = cellOf(wlo, kOcclusionCell), b = cellOf(whi, kOcclusionCell);
            long cells = static_cast<long>(b.x - a.x + 1) * (b.y - a.y + 1) * (b.z - a.z + 1);
            if (cells > 200000) continue;  // absurdly large: leave it out of the corner shading
            for (int x = a.x; x <= b.x; ++x)
                for (int y = a.y; y <= b.y; ++y)
                    for (int z = a.z; z <= b.z; ++z) grid_[{x, y, z}].push_back(static_cast<int>(i));
        }
    }
    bool solidAt(Vec3 p, int except) const {
        auto it = grid_.find(cellOf(p, kOcclusionCell));
        if (it == grid_.end()) return false;
        for (int i : it->second)
            if (i != except && solids_[i].contains(p)) return true;
        return false;
    }

  private:
    std::vector<Solid> solids_;
    std::unordered_map<CellKey, std::vector<int>, CellHash> grid_;
};

float ambientVisibility(const SolidIndex& index, Vec3 p, Vec3 n, int self) {
    Vec3 t1 =
        std::abs(n.y) < 0.9f ? glm::normalize(glm::cross(n, kUp)) : glm::normalize(glm::cross(n, kRight));
    Vec3 t2 = glm::cross(n, t1);
    const Vec3 dirs[] = {n, glm::normalize(n * 0.6f + t1), glm::normalize(n * 0.6f - t1),
                         glm::normalize(n * 0.6f + t2), glm::normalize(n * 0.6f - t2)};
    int hits = 0;
    for (Vec3 d : dirs)
        if (index.solidAt(p + n * 0.02f + d * kSampleDistance, self)) ++hits;
    return 1 - kCornerDarkening * hits / 5.0f;
}

struct GroupKey {
    size_t material;
    int layer;
    bool castShadows;
    CellKey area;
    bool operator<(const GroupKey& o) const {
        return std::tie(material, layer, castShadows, area.x, area.y, area.z) <
               std::tie(o.material, o.layer, o.castShadows, o.area.x, o.area.y, o.area.z);
    }
};

}  // namespace

std::vector<MergedMesh> mergeStatic(const std::vector<StaticPiece>& pieces, Vec3 toSun) {
    SolidIndex index(pieces);
    std::vector<Material> materials;  // distinct materials, in first-seen order
    std::map<GroupKey, size_t> groups;
    std::vector<MergedMesh> out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const StaticPiece& piece = pieces[i];
        size_t m = std::find(materials.begin(), materials.end(), piece.material) - materials.begin();
        if (m == materials.size()) materials.push_back(piece.material);
        Vec3 centre = Vec3(piece.world * Vec4((piece.mesh->boundsMin + piece.mesh->boundsMax) * 0.5f, 1));
        CellKey area = cellOf(centre, kAreaSize);
        area.y = 0;
        GroupKey key{m, piece.layer, piece.castShadows, area};
        auto [it, added] = groups.emplace(key, out.size());
        if (added) out.push_back({piece.material, piece.layer, piece.castShadows, std::make_shared<Mesh>()});
        Mesh& dst = *out[it->second].mesh;

        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(piece.world)));
        bool mirrored = glm::determinant(glm::mat3(piece.world)) < 0;
        uint32_t base = static_cast<uint32_t>(dst.vertices.size());
        for (MeshVertex v : piece.mesh->vertices) {
            v.position = Vec3(piece.world * Vec4(v.position, 1));
            v.normal = glm::normalize(normalMatrix * v.normal);
            float sun = glm::length(toSun) > 0 ? std::max(0.0f, glm::dot(v.normal, toSun)) : 0;
            v.bake = {ambientVisibility(index, v.position, v.normal, static_cast<int>(i)), sun};
            dst.vertices.push_back(v);
        }
        const auto& src = piece.mesh->indices;
        for (size_t k = 0; k + 2 < src.size(); k += 3) {
            // A mirrored piece turns its triangles inside out; swap two corners to keep them facing out.
            dst.indices.push_back(base + src[k]);
            dst.indices.push_back(base + src[k + (mirrored ? 2 : 1)]);
            dst.indices.push_back(base + src[k + (mirrored ? 1 : 2)]);
        }
    }
    for (auto& merged : out) {
        merged.mesh->computeBounds();
        merged.mesh->version = 1;
        merged.centre = (merged.mesh->boundsMin + merged.mesh->boundsMax) * 0.5f;
        merged.radius = glm::length(merged.mesh->boundsMax - merged.mesh->boundsMin) * 0.5f;
    }
    return out;
}

}  // namespace hb
