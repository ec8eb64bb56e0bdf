// Small owners of OpenGL objects, so that buffers, textures and programs are freed with their owner.
// Only drawing code includes this.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/math.h"
#include "engine/render/gl.h"

namespace hb::gpu {

// One GL name with its delete function.
template <void (*Delete)(GLuint)>
class Name {
  public:
    Name() = default;
    explicit Name(GLuint id) : id_(id) {}
    ~Name() { reset(); }
    Name(Name&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Name& operator=(Name&& o) noexcept {
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }

  private:
    GLuint id_ = 0;
};

void deleteBuffer(GLuint id);
void deleteTexture(GLuint id);
void deleteFramebuffer(GLuint id);
void deleteRenderbuffer(GLuint id);
void deleteVertexArray(GLuint id);
void deleteProgram(GLuint id);

using Buffer = Name<deleteBuffer>;
using Texture = Name<deleteTexture>;
using Framebuffer = Name<deleteFramebuffer>;
using Renderbuffer = Name<deleteRenderbuffer>;
using VertexArray = Name<deleteVertexArray>;

Buffer makeBuffer();
Texture makeTexture();
Framebuffer makeFramebuffer();
Renderbuffer makeRenderbuffer();
VertexArray makeVertexArray();

// A linked program; `defines` are lines such as "#define PER_PIXEL 1" put after the version line.
// Throws std::runtime_error with the compiler's log on failure.
class Program {
  public:
    Program() = default;
    Program(const std::string& vertex, const std::string& fragment, const std::string& defines = {});
    void use() const { glUseProgram(id_.id()); }
    GLint uniform(const char* name);
    GLuint id() const { return id_.id(); }
    void set(const char* name, float v) { glUniform1f(uniform(name), v); }
    void set(const char* name, int v) { glUniform1i(uniform(name), v); }
    void set(const char* name, Vec2 v) { glUniform2f(uniform(name), v.x, v.y); }
    void set(const char* name, Vec3 v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
    void set(const char* name, Vec4 v) { glUniform4f(uniform(name), v.x, v.y, v.z, v.w); }
    void set(const char* name, const Mat4& m);
    void set(const char* name, const glm::mat3& m);

  private:
    Name<deleteProgram> id_;
    std::unordered_map<std::string, GLint> uniforms_;
};

// A colour (and optionally depth-stencil) target of a given size, possibly multisampled.
struct Target {
    glm::ivec2 size{0, 0};
    int samples = 0;
    Framebuffer fbo;
    Texture color;           // single-sampled targets
    Renderbuffer colorMsaa;  // multisampled targets
    Renderbuffer depth;
    // Remakes the storage when the size or sample count changes.
    void ensure(glm::ivec2 size, int samples, bool withDepth);
};

}  // namespace hb::gpu
