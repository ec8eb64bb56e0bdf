/*
 * Creates and frees OpenGL objects, builds shader programs and sizes render targets. The make
 * functions wrap fresh names in owners that call the matching delete function, so a GL context
 * must be current both when they are made and when they are destroyed. Program compiles two
 * shaders, links them and then caches uniform locations; Target rebuilds its attachments when its
 * description changes.
 */
#include "engine/render/gpu.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>

namespace hb::gpu {

// These wrappers give the GL delete calls the one-name signature that Name takes as its template
// argument.
void deleteBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
void deleteTexture(GLuint id) {
    glDeleteTextures(1, &id);
}
void deleteFramebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
void deleteRenderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}
void deleteVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
void deleteProgram(GLuint id) {
    glDeleteProgram(id);
}

Buffer makeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}
Texture makeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return Texture(id);
}
Framebuffer makeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return Framebuffer(id);
}
Renderbuffer makeRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return Renderbuffer(id);
}
VertexArray makeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}

namespace {

// Returns a shader the caller must delete; on failure it deletes the shader itself before
// throwing.
GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Longer logs are cut to fit, with the ending zero kept.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

Program::Program(const std::string& vertex, const std::string& fragment, const std::string& defines) {
    // The version line must come first in a GLSL ES source, so defines go after it. Fragment
    // shaders have no default float precision, and sampler2DShadow has none in either stage.
    const std::string head =
        "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump "
        "sampler2DShadow;\n" +
        defines + "\n";
    GLuint vs = compile(GL_VERTEX_SHADER, head + vertex);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, head + fragment);
    } catch (...) {
        // The vertex shader is still a bare name with no owner, so it is freed by hand before the
        // error travels on.
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots are fixed so that one vertex layout serves every program.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aNormal");
    glBindAttribLocation(program, 2, "aUv");
    glBindAttribLocation(program, 3, "aColor");
    glBindAttribLocation(program, 4, "aBake");
    // Attribute bindings take effect at link time, so they have to be made before this call.
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
    // Ownership begins once linking has succeeded, which is why the failure path above deletes the
    // program itself.
    id_ = Name<deleteProgram>(program);
}

GLint Program::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_.id(), name);
    // A name the program lacks gives -1, which is cached too; GL ignores values set at -1.
    uniforms_.emplace(name, loc);
    return loc;
}

// Like the other setters, this writes to the program in use, so call use() first. GLM stores
// matrices by column as GL expects, hence no transpose.
void Program::set(const char* name, const Mat4& m) {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Program::set(const char* name, const glm::mat3& m) {
    glUniformMatrix3fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void Target::ensure(glm::ivec2 want, int wantSamples, bool withDepth) {
    // Cheap enough to call every frame. This path binds nothing, while a rebuild leaves the new
    // framebuffer bound, so callers should bind fbo themselves.
    if (fbo && want == size && wantSamples == samples && static_cast<bool>(depth) == withDepth) return;
    size = want;
    samples = wantSamples;
    fbo = makeFramebuffer();
    // Drops both kinds of colour storage, as a change of sample count may switch between them.
    color.reset();
    colorMsaa.reset();
    depth.reset();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
    if (samples > 0) {
        // A multisampled renderbuffer cannot be sampled by a shader; it has to be resolved with a
        // blit into a single-sampled target.
        colorMsaa = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, colorMsaa.id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorMsaa.id());
    } else {
        color = makeTexture();
        glBindTexture(GL_TEXTURE_2D, color.id());
        // Storage without data: the contents are undefined until something is drawn or cleared.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id(), 0);
    }
    if (withDepth) {
        depth = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, depth.id());
        // Depth must have the same sample count as colour, or the framebuffer is incomplete.
        if (samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.id());
    }
}

}  // namespace hb::gpu
