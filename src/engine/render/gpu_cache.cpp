/*
 * Keeps GPU copies of meshes and images in step with their CPU originals. Both caches are keyed by
 * the object's address and hold a weak reference plus the version last uploaded, so data is sent
 * again when either differs. The caches do not keep sources alive; collect drops the entries whose
 * source is gone. All of it needs a current GL context.
 */
#include "engine/render/gpu_cache.h"

#include <cstddef>

namespace hb::gpu {

// The first call creates the buffers and records the vertex layout; later calls replace the
// contents alone.
void uploadMesh(MeshBuffers& out, const Mesh& mesh, bool dynamic) {
    if (!out.vao) {
        out.vao = makeVertexArray();
        out.vertices = makeBuffer();
        out.indices = makeBuffer();
        glBindVertexArray(out.vao.id());
        glBindBuffer(GL_ARRAY_BUFFER, out.vertices.id());
        // The vertex array remembers this binding, so it must be made while the array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indices.id());
        const GLsizei stride = sizeof(MeshVertex);
        // Slots 0 to 4 match the attribute names bound in Program.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, glOffset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, glOffset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, glOffset(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        // Normalised: byte 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, glOffset(offsetof(MeshVertex, rgba)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, glOffset(offsetof(MeshVertex, bake)));
    } else {
        glBindVertexArray(out.vao.id());
        // The index buffer comes back with the vertex array, but the GL_ARRAY_BUFFER binding is
        // not part of it and must be set again.
        glBindBuffer(GL_ARRAY_BUFFER, out.vertices.id());
    }
    GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), usage);
    out.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Unbinding keeps later index buffer bindings from changing this mesh's array.
    glBindVertexArray(0);
}

// The mesh must not be null, as its version is read. An unseen address gets an empty entry here,
// which the missing vertex array sends to upload.
const MeshBuffers& MeshCache::get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& e = entries_[mesh.get()];
    auto held = e.source.lock();
    if (held != mesh || e.version != mesh->version || !e.buffers.vao) {
        // A new mesh at a freed mesh's address is new data; so is a bumped version.
        e.source = mesh;
        e.version = mesh->version;
        uploadMesh(e.buffers, *mesh);
    }
    return e.buffers;
}

void MeshCache::collect() {
    std::erase_if(entries_, [](const auto& kv) { return kv.second.source.expired(); });
}

// One white pixel for draws without a usable picture; it samples as 1 in every channel.
TextureCache::TextureCache() {
    white_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, white_.id());
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Leaves the given unit active and the texture bound to it.
void TextureCache::bind(int unit, const std::shared_ptr<const Image>& image, bool repeat) {
    glActiveTexture(GL_TEXTURE0 + unit);
    // Rejects pictures whose pixel data is shorter than their size claims, since GL would read
    // past the end. The cast makes the product size_t, so large sizes do not overflow int.
    bool usable = image && image->width > 0 && image->height > 0 &&
                  image->rgba.size() >= static_cast<size_t>(image->width) * image->height * 4;
    if (!usable) {
        glBindTexture(GL_TEXTURE_2D, white_.id());
        return;
    }
    Entry& e = entries_[image.get()];
    auto held = e.source.lock();
    if (!e.texture || held != image) {
        // A new image at a freed image's address: the old texture is deleted and its recorded
        // version and size are forgotten.
        e = Entry{};
        e.texture = makeTexture();
        e.source = image;
    }
    glBindTexture(GL_TEXTURE_2D, e.texture.id());
    if (e.version != image->version || e.size != glm::ivec2(image->width, image->height)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // With the size unchanged the pixels are overwritten in place; otherwise the storage is
        // made anew.
        if (e.size == glm::ivec2(image->width, image->height))
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, GL_RGBA, GL_UNSIGNED_BYTE,
                            image->rgba.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, image->rgba.data());
        e.mipmaps = image->linearFilter;
        // The smaller levels derive from the full picture, so they are rebuilt after each upload.
        if (e.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        e.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, image->linearFilter ? GL_LINEAR : GL_NEAREST);
        e.version = image->version;
        e.size = {image->width, image->height};
    }
    // Wrapping belongs to the texture, not to the unit, so it is set on each bind; if one image is
    // bound twice for a draw, the last choice holds for both.
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void TextureCache::collect() {
    // Erasing an entry also deletes its texture through the owner.
    std::erase_if(entries_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace hb::gpu
