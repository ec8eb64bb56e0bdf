// Draws a World: through every enabled Camera in order of depth, each with its layers, projection,
// viewport and clearing; static geometry merged and baked; dynamic objects lit per vertex or per
// pixel by quality level; text, particles and outlines; then the interface's 2D list on top.
//
//     Renderer renderer(window);
//     renderer.render(world, &drawList);   // after world.frame(dt)
//     window.present();
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/draw2d.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/mesh.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/quality.h"
#include "engine/render/window.h"

namespace hb {

class World;
class Camera;

struct RenderStats {
    int drawCalls = 0;      // 3D and 2D draw calls of the last frame
    int triangles = 0;      // 3D triangles submitted
    int objectsDrawn = 0;   // dynamic renderers drawn
    int objectsCulled = 0;  // dynamic renderers outside a view, too far or on a hidden layer
    int mergedMeshes = 0;   // merged static meshes that exist
    int cameras = 0;
};

class Renderer {
  public:
    // Needs the window's context current; throws std::runtime_error if the shaders cannot be built.
    explicit Renderer(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setQualityLevel(int level);  // clamped to 0..5
    int qualityLevel() const;
    static int qualityLevelCount() { return static_cast<int>(kQualityLevels.size()); }
    static std::string_view qualityLevelName(int level);

    // Merging static geometry: on by default. Off draws every static renderer on its own (to compare).
    void setStaticMerging(bool on);

    // Draws the world and then the overlay into the window. The frame stays readable by
    // captureScreenshot until the window presents it.
    void render(World& world, const DrawList2D* overlay = nullptr);
    // The last drawn frame at the window's drawable size, top row first.
    Image captureScreenshot();
    // Draws one camera into a picture (item icons, map previews). A transparent background leaves
    // what the camera does not cover see-through.
    Image renderToImage(World& world, Camera& camera, glm::ivec2 size, bool transparentBackground = false);

    const RenderStats& stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hb
