// GPU copies of CPU meshes and pictures, made when first drawn and remade when their version
// changes; copies whose source is gone are dropped by `collect`.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/draw2d.h"
#include "engine/render/gpu.h"
#include "engine/render/mesh.h"

namespace hb::gpu {

struct MeshBuffers {
    VertexArray vao;
    Buffer vertices;
    Buffer indices;
    GLsizei indexCount = 0;
};

// Fills `vao` with the standard vertex layout of MeshVertex.
void uploadMesh(MeshBuffers& out, const Mesh& mesh, bool dynamic = false);

class MeshCache {
  public:
    const MeshBuffers& get(const std::shared_ptr<const Mesh>& mesh);
    void collect();

  private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        uint64_t version = 0;
        MeshBuffers buffers;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
};

class TextureCache {
  public:
    TextureCache();
    // Binds the picture (white when null) to a texture unit, with repeating or clamped edges.
    void bind(int unit, const std::shared_ptr<const Image>& image, bool repeat);
    void collect();

  private:
    struct Entry {
        std::weak_ptr<const Image> source;
        uint64_t version = 0;
        glm::ivec2 size{0, 0};
        Texture texture;
        bool mipmaps = false;
    };
    std::unordered_map<const Image*, Entry> entries_;
    Texture white_;
};

}  // namespace hb::gpu
