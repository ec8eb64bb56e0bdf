// Draws the interface's DrawList2D over the finished 3D image: pictures uploaded as their versions
// change, clip rectangles as scissors, and under `blurBehind` commands a blurred copy of the scene
// (the menu's frosted panels). The list's canvas is stretched over the whole target.
#pragma once

#include "engine/render/draw2d.h"
#include "engine/render/gpu.h"
#include "engine/render/gpu_cache.h"

namespace hb {

class OverlayPass {
  public:
    OverlayPass();
    // Draws into the bound framebuffer of size `target`. `scene` is the 3D image as a texture (for
    // the blur), of size `sceneSize`.
    void draw(const DrawList2D& list, glm::ivec2 target, GLuint scene, glm::ivec2 sceneSize,
              gpu::TextureCache& textures, int& drawCalls);

  private:
    void makeBlur(GLuint scene, glm::ivec2 sceneSize, int& drawCalls);
    gpu::Program plain_, blurBehind_, blur_;
    gpu::VertexArray vao_;
    gpu::Buffer vertices_, indices_;
    gpu::VertexArray empty_;
    gpu::Target blurA_, blurB_;
};

}  // namespace hb
