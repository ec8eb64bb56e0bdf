/*
 * Draws a list of 2D triangles over the bound framebuffer, command by command, so later ones cover
 * earlier ones. `draw` first has `makeBlur` prepare a blurred scene if a command wants it, then
 * uploads the list's vertices and indices and issues the draws. The blur changes framebuffer,
 * viewport and blending, so `draw` notes the framebuffer beforehand and sets its own state
 * afterwards. Construction needs a current GL context.
 */
#include "engine/render/overlay_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/shaders.h"

namespace hb {

namespace {
constexpr int kBlurDownscale = 4;  // the blur works on a quarter-size copy: cheaper and softer
constexpr int kBlurPasses = 2;
}  // namespace

OverlayPass::OverlayPass()
    : plain_(shaders::kOverlayVertex, shaders::kOverlayFragment),
      blurBehind_(shaders::kOverlayVertex, shaders::kOverlayFragment, "#define BLUR_BEHIND 1"),
      blur_(shaders::kFullscreenVertex, shaders::kBlurFragment) {
    vao_ = gpu::makeVertexArray();
    vertices_ = gpu::makeBuffer();
    indices_ = gpu::makeBuffer();
    // Core OpenGL wants a vertex array bound even for a draw without attributes, such as the
    // blur's fullscreen triangle.
    empty_ = gpu::makeVertexArray();
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    // The vertex array remembers this binding, so binding `vao_` in `draw` brings it back; the
    // GL_ARRAY_BUFFER binding is not remembered and is made again there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, glOffset(offsetof(Vertex2D, pos)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, glOffset(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, glOffset(offsetof(Vertex2D, rgba)));
    glBindVertexArray(0);
}

void OverlayPass::makeBlur(GLuint scene, glm::ivec2 sceneSize, int& drawCalls) {
    // Kept to at least one pixel, as a scene 3 pixels high would give 3 / 4 = 0.
    glm::ivec2 small = glm::max(glm::ivec2(1), sceneSize / kBlurDownscale);
    blurA_.ensure(small, 0, false);
    blurB_.ensure(small, 0, false);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, small.x, small.y);
    blur_.use();
    blur_.set("uSource", 0);
    glBindVertexArray(empty_.id());
    glActiveTexture(GL_TEXTURE0);
    GLuint source = scene;
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        // Horizontal into B, vertical back into A; the first pass also shrinks the scene.
        glBindFramebuffer(GL_FRAMEBUFFER, blurB_.fbo.id());
        glBindTexture(GL_TEXTURE_2D, source);
        glm::ivec2 srcSize = pass == 0 ? sceneSize : small;
        // The step is in the source's texture coordinates. For a scene 1920 wide it is 2 / 1920 on
        // the first pass, two scene pixels, and 1 / 480 on the second, one pixel of the small
        // copy.
        blur_.set("uStep", Vec2(1.0f / srcSize.x * (pass == 0 ? kBlurDownscale / 2.0f : 1.0f), 0));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, blurA_.fbo.id());
        glBindTexture(GL_TEXTURE_2D, blurB_.color.id());
        blur_.set("uStep", Vec2(0, 1.0f / small.y));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // The next pass goes on from this result, and after the last one `blurA_` holds the
        // picture that `draw` samples.
        source = blurA_.color.id();
        drawCalls += 2;
    }
}

void OverlayPass::draw(const DrawList2D& list, glm::ivec2 target, GLuint scene, glm::ivec2 sceneSize,
                       gpu::TextureCache& textures, int& drawCalls) {
    if (list.commands().empty() || list.indices().empty()) return;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    bool blurred = false;
    for (const auto& cmd : list.commands())
        if (cmd.blurBehind && cmd.indexCount > 0 && scene && !blurred) {
            makeBlur(scene, sceneSize, drawCalls);
            blurred = true;
        }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(0, 0, target.x, target.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has a source factor of one so that coverage builds up: 0.5 over an empty target leaves
    // 0.5, not 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);

    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(Vertex2D)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);

    // At least 1 each way, because `scale` divides by it.
    Vec2 canvas = glm::max(list.targetSize, Vec2(1));
    Vec2 scale = Vec2(target) / canvas;
    for (gpu::Program* p : {&plain_, &blurBehind_}) {
        p->use();
        p->set("uCanvasSize", canvas);
        p->set("uTexture", 0);
        p->set("uBlur", 1);
        p->set("uScreenSize", Vec2(target));
    }
    const uint32_t indexCount = static_cast<uint32_t>(list.indices().size());
    for (const auto& cmd : list.commands()) {
        // This test must precede the unsigned subtraction below, which would wrap for a start past
        // the end. Of 100 indices, a command for 30 starting at 90 draws 10.
        if (cmd.indexCount == 0 || cmd.firstIndex >= indexCount) continue;
        uint32_t count = std::min(cmd.indexCount, indexCount - cmd.firstIndex);
        // Clip rectangles are in canvas units with y down; scissors are in pixels with y up.
        int x0 = static_cast<int>(std::floor(cmd.clip.x * scale.x));
        int y0 = static_cast<int>(std::floor(cmd.clip.y * scale.y));
        int x1 = static_cast<int>(std::ceil((cmd.clip.x + cmd.clip.w) * scale.x));
        int y1 = static_cast<int>(std::ceil((cmd.clip.y + cmd.clip.h) * scale.y));
        if (x1 <= x0 || y1 <= y0) continue;
        // Rounding outward keeps partly covered pixels. With a target 1080 high and a scale of 2,
        // a clip at y = 10 of height 20 spans rows 20 to 60 from the top, so the scissor starts at
        // 1080 - 60 = 1020.
        glScissor(x0, target.y - y1, x1 - x0, y1 - y0);
        textures.bind(0, cmd.image, false);
        const void* offset = glOffset(cmd.firstIndex * sizeof(uint32_t));
        // The same triangles are drawn twice: first with the blurred scene, then with the
        // command's own look blended over it.
        if (cmd.blurBehind && blurred) {
            blurBehind_.use();
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, blurA_.color.id());
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset);
            ++drawCalls;
        }
        plain_.use();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset);
        ++drawCalls;
    }
    // Depth testing and face culling stay off on return, so a later pass that needs them must
    // enable them.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace hb
