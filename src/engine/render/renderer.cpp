/*
 * Draws a world's cameras with OpenGL into an offscreen target, then copies the picture to the
 * window under a 2D overlay or reads it back as an image. A frame starts by refreshing the merged
 * static meshes and the caches. Each camera then gets a view, perhaps a shadow map, lists of draw
 * items, and passes for opaque things, sky, transparent things, particles and outlines, in that
 * order. Shader programs are made on demand per combination of flags and remember which view last
 * filled their shared uniforms. GL state carries over from pass to pass, so their order matters.
 */
#include "engine/render/renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/camera.h"
#include "engine/render/gpu.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/overlay_pass.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/shaders.h"
#include "engine/render/static_batcher.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

namespace {

constexpr int kTextPixelHeight = 64;    // world text is rasterised at this size and scaled
constexpr float kShadowHalfWidth = 30;  // metres covered by the shadow map on each side of its centre
constexpr float kShadowDepth = 160;     // metres from the shadow camera to its far plane
constexpr int kMaxPointLights = 4;      // per object, the nearest ones
constexpr const char* kParticleTexture = "dot(#ffffff)";

// Bits that are combined into the key of a shader program, each turned into one define: per-pixel
// light with shadows is 1 | 8 = 9.
enum ProgramFlag { PerPixel = 1, Baked = 2, Unlit = 4, Shadows = 8, OutlineShell = 16, DepthOnly = 32 };

// Six planes whose normals point inwards, so a point's signed distance to a plane is positive on
// the visible side.
struct Frustum {
    Vec4 planes[6];
    static Frustum from(const Mat4& m) {
        Frustum f;
        // GLM stores columns, so after the transpose t[i] is row i of the matrix. The clip rule -w
        // <= x then reads as row 3 plus row 0 being at least zero, and the other five planes
        // follow in the same way.
        Mat4 t = glm::transpose(m);
        f.planes[0] = t[3] + t[0];
        f.planes[1] = t[3] - t[0];
        f.planes[2] = t[3] + t[1];
        f.planes[3] = t[3] - t[1];
        f.planes[4] = t[3] + t[2];
        f.planes[5] = t[3] - t[2];
        // Dividing by the length of the normal turns the plane's value into a distance in metres,
        // which sees() compares with a radius.
        for (auto& p : f.planes) p /= glm::length(Vec3(p));
        return f;
    }
    // Errs towards drawing: a sphere near a corner may pass while lying outside. With radius 2, a
    // centre 1.5 m behind a plane is kept and one 2.5 m behind is dropped.
    bool sees(Vec3 c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// Where to draw an object: between physics steps for objects (or their parents) that interpolate.
Mat4 drawMatrixOf(const Object& o, float alpha) {
    const Transform& t = o.transform();
    if (t.interpolate) return t.drawMatrix(alpha);
    // Otherwise the nearest interpolating ancestor decides.
    for (const Object* p = o.parent(); p; p = p->parent()) {
        const Transform& pt = p->transform();
        // Inverse parent times child is the child's pose relative to that ancestor; placed on the
        // ancestor's drawn matrix, it moves smoothly with it and keeps its offset.
        if (pt.interpolate) return pt.drawMatrix(alpha) * glm::inverse(pt.worldMatrix()) * t.worldMatrix();
    }
    return t.worldMatrix();
}

// Taking the longest axis lets a bounding sphere still cover a mesh stretched along one of them:
// scale (1, 3, 1) gives 3.
float maxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

Vec3 rgb(Color c, float intensity = 1) {
    return Vec3(c.r, c.g, c.b) * intensity;
}

struct PointLight {
    Vec3 position;
    float range;
    // Already multiplied by the light's intensity.
    Vec3 color;
};

// What every draw of one camera shares.
struct View {
    Mat4 viewProj{1};
    Vec3 cameraPos{0};
    Vec3 cameraForward{0, 0, 1};
    Quat cameraRotation{1, 0, 0, 0};
    glm::ivec2 viewportSize{1, 1};
    Frustum frustum;
    float drawDistance = 1000;
    const Camera* camera = nullptr;
    // Lighting.
    Vec3 toSun{0, 1, 0};
    Vec3 sunColor{0};
    bool hasSun = false;
    Vec3 ambientSky{0}, ambientGround{0};
    Vec3 fogColor{0};
    // Start distance, end distance, and 1 or 0 for fog on or off.
    Vec3 fog{0, 1, 0};
    bool shadows = false;
    // From world space to shadow map coordinates; renderShadowMap fills it, and it means something
    // only while shadows is true.
    Mat4 shadowMatrix{1};
    std::vector<PointLight> points;
    // Unique to each view, the shadow pass's own view included. Numbering starts at 1, so the 0 of
    // a program not yet used matches no view.
    uint64_t stamp = 0;
};

// One thing to draw, with either a mesh or ready buffers. The material is a borrowed pointer into
// a component, a merged mesh or a text entry, so the lists must not outlive the drawing of their
// camera.
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    const gpu::MeshBuffers* buffers = nullptr;  // set for merged meshes
    Mat4 model{1};
    const Material* material = nullptr;
    Vec3 centre{0};
    float radius = 0;
    float distance = 0;
    bool baked = false;
    bool mirrored = false;
    bool onTop = false;
};

}  // namespace

// Holds the GL objects. The constructor already makes some of them, so the window's context has to
// be current by then.
struct Renderer::Impl {
    explicit Impl(Window& w) : window(w) {
        sky = gpu::Program(shaders::kFullscreenVertex, shaders::kSkyFragment);
        // The sky is drawn without vertex data, but a core profile still wants some vertex array
        // bound.
        emptyVao = gpu::makeVertexArray();
        overlay = std::make_unique<OverlayPass>();
        particleMesh = std::make_shared<Mesh>();
    }

    Window& window;
    MeshLibrary meshes;
    TextureLibrary textures;
    std::unique_ptr<GlyphAtlas> regularFont, boldFont;
    int level = kDefaultQualityLevel;
    gpu::MeshCache meshCache;
    gpu::TextureCache textureCache;
    std::map<int, std::unique_ptr<gpu::Program>> programs;
    // For each program, the stamp of the view whose shared values it holds now; keyed like
    // programs.
    std::map<int, uint64_t> programStamps;
    gpu::Program sky;
    gpu::VertexArray emptyVao;
    std::unique_ptr<OverlayPass> overlay;
    gpu::Target sceneTarget, resolvedTarget, imageTarget, imageResolved;
    gpu::Framebuffer shadowFbo;
    gpu::Texture shadowMap;
    int shadowSize = 0;
    uint64_t viewStamp = 0;

    bool merging = true;
    bool staticDirty = true;
    // Only compared with the active scene's address, never followed, so it may outlast the scene.
    const Scene* mergedScene = nullptr;
    Vec3 mergedSun{0};
    std::vector<MergedMesh> merged;
    // Runs parallel to merged: entry i holds the buffers of merged mesh i.
    std::vector<std::unique_ptr<gpu::MeshBuffers>> mergedBuffers;
    std::vector<Handle<MeshRenderer>> mergedSources;
    // The renderers that gather() must skip because a merged mesh already shows them.
    std::unordered_set<const MeshRenderer*> mergedSet;

    // A laid-out text kept between frames; the key and the atlas version tell when its mesh is out
    // of date.
    struct TextEntry {
        Handle<TextMesh> owner;
        std::string key;
        uint64_t atlasVersion = 0;
        std::shared_ptr<Mesh> mesh;
        Material material;
    };
    std::unordered_map<const TextMesh*, TextEntry> texts;
    std::shared_ptr<Mesh> particleMesh;
    Material particleMaterial;

    RenderStats stats;
    Environment defaultEnvironment;
    std::set<std::string> reported;

    const QualityLevel& quality() const { return kQualityLevels[level]; }

    GlyphAtlas& font(bool bold) {
        auto& slot = bold ? boldFont : regularFont;
        if (!slot)
            slot = std::make_unique<GlyphAtlas>(bold ? kBoldFontPath : kDefaultFontPath, kTextPixelHeight);
        return *slot;
    }

    void reportOnce(World& world, const std::string& what) {
        // The insertion succeeds only for a text not seen before, so a fault that recurs each
        // frame is logged once.
        if (reported.insert(what).second) world.log().warning("render: {}", what);
    }

    std::shared_ptr<const Mesh> meshOf(World& world, const MeshRenderer& r) {
        if (r.customMesh) return r.customMesh;
        auto m = meshes.find(r.mesh);
        if (!m) reportOnce(world, "no mesh named '" + r.mesh + "' (on " + r.object().name() + ")");
        return m;
    }

    // A picture set directly wins over the texture name. A recipe that failed before comes back
    // null without a message, so nothing more is reported for it.
    std::shared_ptr<const Image> textureOf(World& world, const Material& m) {
        if (m.image) return m.image;
        if (m.texture.empty()) return nullptr;
        std::string error;
        auto image = textures.find(m.texture, &error);
        if (!image && !error.empty()) reportOnce(world, error);
        return image;
    }

    gpu::Program& program(int flags) {
        // Indexing the map makes an empty slot for a new combination of flags, which is then
        // filled; a program is thus compiled the first time something needs it.
        auto& slot = programs[flags];
        if (!slot) {
            std::string defines;
            if (flags & PerPixel) defines += "#define PER_PIXEL 1\n";
            if (flags & Baked) defines += "#define BAKED 1\n";
            if (flags & Unlit) defines += "#define UNLIT 1\n";
            if (flags & Shadows) defines += "#define SHADOWS 1\n";
            if (flags & OutlineShell) defines += "#define OUTLINE 1\n";
            if (flags & DepthOnly) defines += "#define DEPTH 1\n";
            slot = std::make_unique<gpu::Program>(shaders::kMeshVertex, shaders::kMeshFragment, defines);
        }
        return *slot;
    }

    // The program of these flags, with the view's shared values set once per view.
    gpu::Program& use(int flags, const View& v) {
        gpu::Program& p = program(flags);
        p.use();
        uint64_t& stamp = programStamps[flags];
        // Fifty items drawn by one program in one view send these values once. A view must
        // therefore not change after its first use; one that differs needs a new stamp.
        if (stamp != v.stamp) {
            stamp = v.stamp;
            p.set("uViewProj", v.viewProj);
            p.set("uCameraPos", v.cameraPos);
            p.set("uToSun", v.toSun);
            p.set("uSunColor", v.sunColor);
            p.set("uAmbientSky", v.ambientSky);
            p.set("uAmbientGround", v.ambientGround);
            p.set("uFogColor", v.fogColor);
            p.set("uFog", v.fog);
            p.set("uShadowMatrix", v.shadowMatrix);
            p.set("uViewportSize", Vec2(v.viewportSize));
            // Texture units: the material's picture is bound to 0, the shadow map to 1 by
            // drawCamera.
            p.set("uTexture", 0);
            p.set("uShadowMap", 1);
        }
        return p;
    }

    // The first enabled directional light is the sun. The result points from the scene towards it,
    // hence the minus sign; a zero vector means there is none, and the outputs then keep what the
    // caller put in them.
    Vec3 findSun(World& world, Color* color = nullptr, bool* shadows = nullptr) {
        for (Light* l : world.findComponents<Light>()) {
            if (!l->enabled() || l->lightType != LightType::Directional) continue;
            if (color)
                *color =
                    Color(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity);
            if (shadows) *shadows = l->castShadows;
            return -glm::normalize(l->transform().forward());
        }
        return Vec3(0);
    }

    static bool isStatic(const MeshRenderer& r) {
        return r.isStatic || r.object().getInParent<StaticBatch>() != nullptr;
    }

    // These lists refer to one another by index or pointer, so they are emptied together. The null
    // scene makes the next sync with merging on rebuild them.
    void clearMerged() {
        merged.clear();
        mergedBuffers.clear();
        mergedSources.clear();
        mergedSet.clear();
        mergedScene = nullptr;
    }

    void syncStatic(World& world) {
        if (!merging) {
            if (!merged.empty() || mergedScene) clearMerged();
            return;
        }
        // The sun's direction goes into the merged meshes, so they are rebuilt when it turns. For
        // unit vectors a difference of 0.01 is about 0.6 degrees; smaller changes are let through
        // until they add up.
        Vec3 sun = findSun(world);
        bool dirty =
            staticDirty || mergedScene != &world.activeScene() || glm::length(sun - mergedSun) > 0.01f;
        // A source that was destroyed or switched off would live on in the merged copy, so either
        // one forces a rebuild. Moving a source does not: static objects are expected to stay put.
        for (size_t i = 0; !dirty && i < mergedSources.size(); ++i)
            if (!mergedSources[i] || !mergedSources[i]->isActiveAndEnabled()) dirty = true;
        if (!dirty) return;
        clearMerged();
        staticDirty = false;
        mergedScene = &world.activeScene();
        mergedSun = sun;
        std::vector<StaticPiece> pieces;
        for (MeshRenderer* r : world.findComponents<MeshRenderer>()) {
            if (!r->enabled() || !isStatic(*r)) continue;
            auto mesh = meshOf(world, *r);
            if (!mesh || mesh->indices.empty()) continue;
            pieces.push_back(
                {mesh, r->transform().worldMatrix(), r->material, r->object().layer(), r->castShadows});
            // Recorded only for renderers that really became a piece; one whose mesh is missing
            // stays with gather(), which tries it again.
            mergedSources.emplace_back(r);
            mergedSet.insert(r);
        }
        merged = mergeStatic(pieces, sun);
        // Uploaded in the order of merged, which keeps the two lists parallel.
        for (const auto& m : merged) {
            auto buffers = std::make_unique<gpu::MeshBuffers>();
            gpu::uploadMesh(*buffers, *m.mesh);
            mergedBuffers.push_back(std::move(buffers));
        }
    }

    void drawMesh(const gpu::MeshBuffers& b) {
        glBindVertexArray(b.vao.id());
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += b.indexCount / 3;
    }

    const gpu::MeshBuffers& buffersOf(const DrawItem& item) {
        // Merged meshes bring their own buffers; for the others the cache supplies them by mesh.
        return item.buffers ? *item.buffers : meshCache.get(item.mesh);
    }

    void drawItem(World& world, const DrawItem& item, const View& v) {
        const Material& m = *item.material;
        // Unlit beats baked, and baked beats per-pixel light; 0 is light per vertex. A baked item
        // in a view with shadows ends up as 2 | 8 = 10.
        int flags = m.unlit ? Unlit : item.baked ? Baked : quality().perPixelLighting ? PerPixel : 0;
        if (v.shadows && !m.unlit) flags |= Shadows;
        gpu::Program& p = use(flags, v);
        p.set("uModel", item.model);
        // The inverse transpose keeps normals at right angles to the surface under uneven scale:
        // where x is stretched by 2, the normal's x is halved.
        p.set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(glm::mat3(item.model)))));
        p.set("uColor", m.color.vec());
        p.set("uEmission", rgb(m.emission));
        p.set("uTiling", m.tiling);
        textureCache.bind(0, textureOf(world, m), true);
        if (!m.unlit) setPointLights(p, item, v);
        // Clockwise triangles are the front here. A mirrored matrix reverses the winding on
        // screen, and without the switch culling would remove the near faces and leave the far
        // ones.
        glFrontFace(item.mirrored ? GL_CCW : GL_CW);
        drawMesh(buffersOf(item));
    }

    void setPointLights(gpu::Program& p, const DrawItem& item, const View& v) {
        // The nearest lights whose range reaches the object.
        std::vector<std::pair<float, const PointLight*>> near;
        for (const auto& l : v.points) {
            float d = glm::length(l.position - item.centre);
            // Measured to the bounding sphere's edge: a light of range 5 reaches an object of
            // radius 1 as long as their centres are less than 6 m apart.
            if (d < l.range + item.radius) near.emplace_back(d, &l);
        }
        std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        int count = std::min<int>(kMaxPointLights, static_cast<int>(near.size()));
        Vec4 pos[kMaxPointLights];
        Vec3 col[kMaxPointLights];
        for (int i = 0; i < count; ++i) {
            // The range travels in the fourth component, which saves a separate array.
            pos[i] = Vec4(near[i].second->position, near[i].second->range);
            col[i] = near[i].second->color;
        }
        // Sent even when it is 0, as the program may still hold the count of the item drawn
        // before.
        p.set("uPointCount", count);
        if (count > 0) {
            glUniform4fv(p.uniform("uPointPos[0]"), count, &pos[0].x);
            glUniform3fv(p.uniform("uPointColor[0]"), count, &col[0].x);
        }
    }

    View makeView(World& world, const Camera& cam, glm::ivec2 viewportSize) {
        View v;
        v.stamp = ++viewStamp;
        v.camera = &cam;
        v.viewportSize = viewportSize;
        // Neither side is zero, since drawCamera returns early for an empty rectangle.
        float aspect = static_cast<float>(viewportSize.x) / static_cast<float>(viewportSize.y);
        v.viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();
        v.frustum = Frustum::from(v.viewProj);
        v.cameraPos = cam.transform().position();
        v.cameraRotation = cam.transform().rotation();
        v.cameraForward = cam.transform().forward();
        // The nearer of the camera's own far plane and the limit of the quality level.
        v.drawDistance = std::min(cam.farClip, quality().drawDistance);

        const Environment* env = nullptr;
        for (Environment* e : world.findComponents<Environment>())
            if (e->enabled()) {
                env = e;
                break;
            }
        if (!env) env = &defaultEnvironment;
        v.ambientSky = rgb(env->ambient);
        v.ambientGround = rgb(env->groundAmbient);
        v.fogColor = rgb(env->fogColor);
        // The end is kept at least 0.01 m beyond the start so that the fog's span is never zero:
        // 10 and 10 become 10 and 10.01.
        v.fog = {env->fogStart, std::max(env->fogEnd, env->fogStart + 0.01f), env->fog ? 1.0f : 0.0f};
        Color sunColor(0, 0, 0);
        bool sunShadows = false;
        Vec3 toSun = findSun(world, &sunColor, &sunShadows);
        // A zero vector means no sun. Straight up then stands in, so the shader still gets a unit
        // direction, and the black colour keeps it from adding light.
        v.hasSun = glm::length(toSun) > 0;
        v.toSun = v.hasSun ? toSun : Vec3(0, 1, 0);
        v.sunColor = v.hasSun ? rgb(sunColor) : Vec3(0);
        v.shadows = v.hasSun && sunShadows && quality().shadowMapSize > 0;
        // A point light on a layer this camera does not see lights nothing in its view.
        for (Light* l : world.findComponents<Light>())
            if (l->enabled() && l->lightType == LightType::Point && cam.seesLayer(l->object().layer()))
                v.points.push_back(
                    {l->transform().position(), std::max(0.01f, l->range), rgb(l->color, l->intensity)});
        return v;
    }

    // Gathers what the view sees, dropping what is outside it, too far, or on a hidden layer.
    void gather(World& world, const View& v, std::vector<DrawItem>& opaque,
                std::vector<DrawItem>& transparent, bool forShadows) {
        const Camera& cam = *v.camera;
        float alpha = world.interpolationAlpha();
        for (size_t i = 0; i < merged.size(); ++i) {
            const MergedMesh& m = merged[i];
            if (!cam.seesLayer(m.layer) || (forShadows && !m.castShadows)) continue;
            // The draw distance is compared with the near edge of the sphere: centre at 230 m and
            // radius 20 counts as 210 m. The shadow pass leaves this limit out and relies on the
            // light's frustum alone.
            float d = glm::length(m.centre - v.cameraPos);
            if (!v.frustum.sees(m.centre, m.radius) || (!forShadows && d - m.radius > v.drawDistance))
                continue;
            // The model matrix stays the identity, as the vertices of a merged mesh already stand
            // in world space.
            DrawItem item;
            item.buffers = mergedBuffers[i].get();
            item.material = &m.material;
            item.centre = m.centre;
            item.radius = m.radius;
            item.distance = d;
            item.baked = true;
            (m.material.transparent ? transparent : opaque).push_back(item);
        }
        for (MeshRenderer* r : world.findComponents<MeshRenderer>()) {
            if (!r->enabled() || mergedSet.contains(r) || (forShadows && !r->castShadows)) continue;
            if (!cam.seesLayer(r->object().layer())) {
                // Counted in the camera's own pass only, so that an object also visited for
                // shadows is not counted twice.
                if (!forShadows) ++stats.objectsCulled;
                continue;
            }
            auto mesh = meshOf(world, *r);
            if (!mesh || mesh->indices.empty()) continue;
            DrawItem item;
            item.mesh = mesh;
            item.model = drawMatrixOf(r->object(), alpha);
            item.material = &r->material;
            item.centre = Vec3(item.model * Vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1));
            // Half the diagonal of the bounds, grown by the largest scale: a 2 m cube gives 3.46 /
            // 2 = 1.73, which covers it at any rotation.
            item.radius = glm::length(mesh->boundsMax - mesh->boundsMin) * 0.5f * maxScale(item.model);
            item.distance = glm::length(item.centre - v.cameraPos);
            // A negative determinant means an odd number of axes is flipped, which reverses the
            // winding of the triangles.
            item.mirrored = glm::determinant(glm::mat3(item.model)) < 0;
            if (!v.frustum.sees(item.centre, item.radius) ||
                (!forShadows && item.distance - item.radius > v.drawDistance)) {
                if (!forShadows) ++stats.objectsCulled;
                continue;
            }
            if (!forShadows) ++stats.objectsDrawn;
            (r->material.transparent ? transparent : opaque).push_back(std::move(item));
        }
    }

    void renderShadowMap(World& world, View& v) {
        int size = quality().shadowMapSize;
        // The map is made on first use and again only when the quality level asks for another
        // size; cameras drawn one after another share it.
        if (size != shadowSize || !shadowFbo) {
            shadowSize = size;
            shadowMap = gpu::makeTexture();
            glBindTexture(GL_TEXTURE_2D, shadowMap.id());
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // With comparison on, a lookup answers whether a depth is lit rather than giving the
            // depth itself, and linear filtering may blend neighbouring answers into a softer
            // edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            shadowFbo = gpu::makeFramebuffer();
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.id());
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.id(), 0);
            // This framebuffer has depth alone, so drawing and reading of colour are switched off
            // for it.
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        }
        // The map covers the ground in front of the camera, snapped to whole texels so that it does
        // not shimmer as the camera moves.
        Vec3 centre = v.cameraPos + v.cameraForward * (kShadowHalfWidth * 0.6f);
        // lookAt needs an up vector that is not parallel to the view, so a sun within about 8
        // degrees of the vertical gets another one.
        Vec3 up = std::abs(v.toSun.y) > 0.99f ? kForward : kUp;
        Mat4 lightView = glm::lookAt(Vec3(0), -v.toSun, up);
        float texel = 2 * kShadowHalfWidth / size;
        Vec3 lc = Vec3(lightView * Vec4(centre, 1));
        // Rounds down in light space, where the texels are aligned: at 1024 texels one is 0.0586 m
        // wide, and x = 1.00 becomes 17 * 0.0586 = 0.996. The point is then taken back to world
        // space for the final light view.
        lc = glm::floor(lc / texel) * texel;
        Vec3 snapped = Vec3(glm::inverse(lightView) * Vec4(lc, 1));
        // The light's eye stands 80 m towards the sun from the centre, half the depth range, so
        // that things well above the ground cast as well.
        lightView = glm::lookAt(snapped + v.toSun * (kShadowDepth * 0.5f), snapped, up);
        Mat4 lightProj = glm::ortho(-kShadowHalfWidth, kShadowHalfWidth, -kShadowHalfWidth, kShadowHalfWidth,
                                    0.5f, kShadowDepth);

        // The copy gets its own stamp because its matrix differs; with the old one, a program
        // could keep the camera's matrix.
        View sv = v;
        sv.stamp = ++viewStamp;
        sv.viewProj = lightProj * lightView;
        sv.frustum = Frustum::from(sv.viewProj);
        // Transparent things are collected apart and not drawn, so they cast no shadow.
        std::vector<DrawItem> casters, seeThrough;
        gather(world, sv, casters, seeThrough, true);

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.id());
        glViewport(0, 0, size, size);
        // The scissor and the depth mask apply to clearing too, so both are set before the clear.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // Both sides are drawn, so the winding of mirrored or open meshes makes no difference to
        // their shadow.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths slightly away from the light; otherwise rounding makes lit
        // surfaces shadow themselves in stripes.
        glPolygonOffset(2.0f, 4.0f);
        gpu::Program& p = use(DepthOnly, sv);
        for (const auto& item : casters) {
            p.set("uModel", item.model);
            p.set("uNormalMatrix", glm::mat3(1));
            drawMesh(buffersOf(item));
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Clip space runs from -1 to 1 and texture lookups from 0 to 1: -1 becomes -0.5 + 0.5 = 0,
        // and 1 becomes 1.
        const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
        v.shadowMatrix = bias * sv.viewProj;
    }

    // At the far plane, where the depth test lets it through only what nothing opaque covers.
    void drawSky(const View& v, const Environment& env) {
        glEnable(GL_DEPTH_TEST);
        // The cleared depth is 1, the same as the far plane, so a strict less-than test would
        // reject the sky everywhere.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        sky.use();
        sky.set("uInverseViewProj", glm::inverse(v.viewProj));
        sky.set("uTop", rgb(env.skyTop));
        sky.set("uHorizon", rgb(env.skyHorizon));
        sky.set("uBottom", rgb(env.skyBottom));
        sky.set("uToSun", v.toSun);
        sky.set("uSunColor", v.sunColor);
        sky.set("uHasSun", v.hasSun ? 1.0f : 0.0f);
        glBindVertexArray(emptyVao.id());
        // One triangle that covers the viewport; the vertex shader has no attributes to read and
        // makes the corners itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    // Gives the cached mesh of a text, laid out anew when needed. The pointer stays good while
    // further texts are added, as an unordered_map does not move its elements when it grows.
    const TextEntry* textMesh(TextMesh& t) {
        GlyphAtlas& atlas = font(t.bold);
        std::string key =
            t.text + '\x1f' + std::to_string(t.size) + '\x1f' + std::to_string(static_cast<int>(t.align));
        TextEntry& e = texts[&t];
        // A new component may get the address of a destroyed one. The handle then does not match,
        // and the entry starts afresh instead of showing the old text.
        if (e.owner.get() != &t) e = TextEntry{};
        e.owner = &t;
        // Colour is set on every call and left out of the key, so changing it costs no new layout.
        e.material.color = t.color;
        e.material.unlit = true;
        e.material.transparent = true;
        e.material.image = atlas.image();
        if (e.mesh && e.key == key && e.atlasVersion == atlas.image()->version) return &e;
        auto mesh = std::make_shared<Mesh>();
        // Layout is done in atlas pixels; this factor makes one line of text as high as the
        // component's size.
        float scale = t.size / atlas.lineHeight();
        std::vector<std::string> lines;
        // Always yields at least one line; a newline at the end adds an empty one, which counts
        // towards the height.
        for (size_t start = 0;;) {
            size_t nl = t.text.find('\n', start);
            lines.push_back(t.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        float top = lines.size() * atlas.lineHeight() * 0.5f;  // pixels above the centre
        for (size_t li = 0; li < lines.size(); ++li) {
            float width = atlas.measure(lines[li]).x;
            // Each line is aligned about x = 0: at a width of 100 pixels the pen starts at 0, -50
            // or -100.
            float pen = t.align == TextAlign::Left ? 0 : t.align == TextAlign::Center ? -width / 2 : -width;
            float baseline = li * atlas.lineHeight() + atlas.ascender();
            char32_t prev = 0;
            for (char32_t c : GlyphAtlas::decodeUtf8(lines[li])) {
                if (prev) pen += atlas.kerning(prev, c);
                const GlyphAtlas::Glyph& g = atlas.glyph(c);
                // Characters without a picture, such as a space, add no quad but still move the
                // pen.
                if (g.size.x > 0) {
                    float x0 = (pen + g.bearing.x) * scale, x1 = x0 + g.size.x * scale;
                    float y0 = (top - baseline - g.bearing.y) * scale, y1 = y0 - g.size.y * scale;
                    mesh->addQuad({x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}, {0, 0, -1});
                    auto* v = &mesh->vertices[mesh->vertices.size() - 4];
                    // The quad's corners start at the bottom left, while the atlas's v grows
                    // downwards, so the lower corners take the larger v.
                    v[0].uv = {g.uvMin.x, g.uvMax.y};
                    v[1].uv = {g.uvMax.x, g.uvMax.y};
                    v[2].uv = {g.uvMax.x, g.uvMin.y};
                    v[3].uv = {g.uvMin.x, g.uvMin.y};
                }
                pen += g.advance;
                prev = c;
            }
        }
        mesh->computeBounds();
        mesh->version = 1;
        e.mesh = mesh;
        e.key = key;
        // Rasterising new glyphs may have grown the atlas; the version after building is the one used.
        e.atlasVersion = atlas.image()->version;
        e.material.image = atlas.image();
        return &e;
    }

    void gatherText(World& world, const View& v, std::vector<DrawItem>& transparent) {
        float alpha = world.interpolationAlpha();
        for (TextMesh* t : world.findComponents<TextMesh>()) {
            if (!t->enabled() || t->text.empty() || !v.camera->seesLayer(t->object().layer())) continue;
            const TextEntry* e = textMesh(*t);
            if (!e || e->mesh->indices.empty()) continue;
            DrawItem item;
            item.mesh = e->mesh;
            item.material = &e->material;
            Mat4 base = drawMatrixOf(t->object(), alpha);
            if (t->billboard) {
                // A billboard keeps only its position and scale; the rotation comes from the
                // camera, so the text lies parallel to the picture plane.
                Vec3 pos = Vec3(base[3]);
                item.model = glm::translate(Mat4(1), pos) * glm::mat4_cast(v.cameraRotation) *
                             glm::scale(Mat4(1), t->transform().lossyScale());
            } else {
                item.model = base;
            }
            item.centre = Vec3(item.model * Vec4((e->mesh->boundsMin + e->mesh->boundsMax) * 0.5f, 1));
            item.radius = glm::length(e->mesh->boundsMax - e->mesh->boundsMin) * 0.5f * maxScale(item.model);
            item.distance = glm::length(item.centre - v.cameraPos);
            item.onTop = t->alwaysOnTop;
            item.mirrored = glm::determinant(glm::mat3(item.model)) < 0;
            if (!v.frustum.sees(item.centre, item.radius) || item.distance - item.radius > v.drawDistance)
                continue;
            transparent.push_back(std::move(item));
        }
    }

    // Puts the particles of all emitters into one mesh, so they cost a single draw call. They are
    // drawn after the transparent list and are not sorted against it.
    void drawParticles(World& world, const View& v) {
        struct Quad {
            Vec3 p;
            float size;
            uint32_t rgba;
            float distance;
        };
        std::vector<Quad> quads;
        for (ParticleEmitter* e : world.findComponents<ParticleEmitter>()) {
            if (!e->enabled() || !v.camera->seesLayer(e->object().layer())) continue;
            for (const auto& p : e->particles()) {
                // Share of life used up: age 0.75 of 1.5 s gives 0.5, so sizes 0.3 and 0.1 blend
                // to 0.2, a half-width of 0.1.
                float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
                Color c(lerp(e->startColor.r, e->endColor.r, t), lerp(e->startColor.g, e->endColor.g, t),
                        lerp(e->startColor.b, e->endColor.b, t), lerp(e->startColor.a, e->endColor.a, t));
                float size = lerp(e->startSize, e->endSize, t) * 0.5f;
                // Depth along the view direction, not the straight distance; particles behind the
                // camera are negative and drop out.
                float d = glm::dot(p.position - v.cameraPos, v.cameraForward);
                if (d < 0 || !v.frustum.sees(p.position, size)) continue;
                quads.push_back({p.position, size, packColor(c), d});
            }
        }
        if (quads.empty()) return;
        // Farthest first, since each quad is blended over what is already there.
        std::sort(quads.begin(), quads.end(),
                  [](const Quad& a, const Quad& b) { return a.distance > b.distance; });
        Vec3 right = v.cameraRotation * kRight, up = v.cameraRotation * kUp, toward = -v.cameraForward;
        Mesh& m = *particleMesh;
        m.vertices.clear();
        m.indices.clear();
        for (const auto& q : quads) {
            Vec3 r = right * q.size, u = up * q.size;
            m.addQuad(q.p - r - u, q.p + r - u, q.p + r + u, q.p - r + u, toward);
            // addQuad has just appended four vertices, so the last four belong to this particle.
            for (size_t k = m.vertices.size() - 4; k < m.vertices.size(); ++k) m.vertices[k].rgba = q.rgba;
        }
        // The same mesh object is refilled each time, so the higher version marks its contents as
        // new.
        ++m.version;
        if (particleMaterial.texture.empty()) {
            particleMaterial.texture = kParticleTexture;
            particleMaterial.unlit = true;
            particleMaterial.transparent = true;
        }
        // The identity matrix fits because the quads are already in world space.
        DrawItem item;
        item.mesh = particleMesh;
        item.material = &particleMaterial;
        drawItem(world, item, v);
    }

    void drawOutlines(World& world, const View& v) {
        float alpha = world.interpolationAlpha();
        for (Outline* o : world.findComponents<Outline>()) {
            if (!o->enabled() || !v.camera->seesLayer(o->object().layer())) continue;
            std::vector<std::pair<std::shared_ptr<const Mesh>, Mat4>> parts;
            // Works from the individual renderers, so objects that were merged into static meshes
            // can be outlined too.
            for (MeshRenderer* r : o->object().getAllInChildren<MeshRenderer>())
                if (r->enabled())
                    if (auto mesh = meshOf(world, *r))
                        parts.emplace_back(mesh, drawMatrixOf(r->object(), alpha));
            if (parts.empty()) continue;
            // Mark the silhouette in the stencil, then draw a grown shell everywhere outside it.
            glClear(GL_STENCIL_BUFFER_BIT);
            // The stencil is cleared for each outline, as the mark of an earlier object would cut
            // a hole into this one's shell.
            glEnable(GL_STENCIL_TEST);
            // Without the depth test the outline also shows through whatever stands in front of
            // the object.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glStencilFunc(GL_ALWAYS, 1, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            // This first pass writes the stencil only; the object's colours are already in the
            // picture.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            gpu::Program& mask = use(DepthOnly, v);
            for (auto& [mesh, model] : parts) {
                mask.set("uModel", model);
                mask.set("uNormalMatrix", glm::mat3(1));
                drawMesh(meshCache.get(mesh));
            }
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // The shell passes only where the stencil was not marked, which leaves a rim around
            // the object.
            glStencilFunc(GL_NOTEQUAL, 1, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            // Uses the blend function drawCamera set for the transparent pass.
            glEnable(GL_BLEND);
            gpu::Program& shell = use(OutlineShell, v);
            shell.set("uColor", o->color.vec());
            shell.set("uOutlineWidth", std::max(0.0f, o->width));
            for (auto& [mesh, model] : parts) {
                shell.set("uModel", model);
                shell.set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(glm::mat3(model)))));
                drawMesh(meshCache.get(mesh));
            }
            glDisable(GL_BLEND);
            glDisable(GL_STENCIL_TEST);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
        }
    }

    void drawCamera(World& world, Camera& cam, glm::ivec2 targetSize, GLuint fbo,
                    bool transparentBackground) {
        Vec4 vp = glm::clamp(cam.viewport, Vec4(0), Vec4(1));
        // The edges are rounded rather than the width, so neighbouring viewports meet without a
        // gap: on 1281 pixels, two halves both use 641 as their common edge.
        int x0 = static_cast<int>(std::lround(vp.x * targetSize.x));
        int x1 = static_cast<int>(std::lround(std::min(1.0f, vp.x + vp.z) * targetSize.x));
        int yTop = static_cast<int>(std::lround(vp.y * targetSize.y));
        int yBottom = static_cast<int>(std::lround(std::min(1.0f, vp.y + vp.w) * targetSize.y));
        // Nothing to draw in an empty rectangle, and the aspect ratio would divide by zero.
        if (x1 <= x0 || yBottom <= yTop) return;
        glm::ivec2 size{x1 - x0, yBottom - yTop};
        ++stats.cameras;

        View v = makeView(world, cam, size);
        // A camera drawn over another (one that clears depth alone, as a weapon camera does) shows
        // a few things close by: a shadow map of its own would cost as much as the main view's.
        if (cam.clearFlags == ClearFlags::Depth) v.shadows = false;
        // Must come before the framebuffer and viewport are set below, since it changes both.
        if (v.shadows) renderShadowMap(world, v);

        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // The viewport is measured from the top and GL counts from the bottom: at height 720 the
        // upper half ends at 360, so it starts at 720 - 360 = 360.
        glViewport(x0, targetSize.y - yBottom, size.x, size.y);
        glScissor(x0, targetSize.y - yBottom, size.x, size.y);
        // A clear ignores the viewport but obeys the scissor, which keeps this camera from wiping
        // its neighbours' parts.
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xff);
        const Environment* env = &defaultEnvironment;
        const Environment* skyBehind = nullptr;  // the sky to draw once the opaque things are in
        // Picks the first enabled one, as makeView does, so the sky matches the fog and ambient
        // light.
        for (Environment* e : world.findComponents<Environment>())
            if (e->enabled()) {
                env = e;
                break;
            }
        switch (cam.clearFlags) {
            case ClearFlags::Sky:
                // The sky is left out here, so that empty parts keep an alpha of 0.
                if (transparentBackground) {
                    glClearColor(0, 0, 0, 0);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                } else {
                    // The sky fills what the opaque things leave, after them: drawn first it was
                    // shaded under every wall and floor as well.
                    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                    skyBehind = env;
                }
                break;
            case ClearFlags::Color: {
                Color c = cam.backgroundColor;
                glClearColor(c.r, c.g, c.b, transparentBackground ? 0 : c.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            }
            case ClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            // Even the depth stays, so this camera's objects can be hidden by those of the cameras
            // before it.
            case ClearFlags::Nothing:
                break;
        }
        if (v.shadows) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowMap.id());
            // Back to unit 0, so that later texture work does not replace the shadow map on unit
            // 1.
            glActiveTexture(GL_TEXTURE0);
        }

        std::vector<DrawItem> opaque, transparent;
        gather(world, v, opaque, transparent, false);
        gatherText(world, v, transparent);
        // Near things first, so that the depth test spares the fill of what they hide.
        std::sort(opaque.begin(), opaque.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
        // Farthest first, because blending depends on what already lies behind.
        std::sort(transparent.begin(), transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        for (const auto& item : opaque) drawItem(world, item, v);
        if (skyBehind) drawSky(v, *skyBehind);

        glEnable(GL_BLEND);
        // Alpha has its own factors so that it adds up as coverage: 0.5 over an empty background
        // stores 0.5, where the colour factors would store 0.25. Pictures with a transparent
        // background rely on this.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent things are tested against the opaque ones but leave no depth, so they cannot
        // cut one another out.
        glDepthMask(GL_FALSE);
        for (const auto& item : transparent) {
            if (item.onTop) glDisable(GL_DEPTH_TEST);
            drawItem(world, item, v);
            if (item.onTop) glEnable(GL_DEPTH_TEST);
        }
        glDisable(GL_CULL_FACE);
        drawParticles(world, v);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        drawOutlines(world, v);
        // drawItem leaves the winding as the last item needed it; this restores GL's default for
        // whatever draws next.
        glFrontFace(GL_CCW);
        glDisable(GL_SCISSOR_TEST);
    }

    std::vector<Camera*> camerasOf(World& world) {
        std::vector<Camera*> cams;
        for (Camera* c : world.findComponents<Camera>())
            if (c->enabled()) cams.push_back(c);
        // Cameras with a lower depth draw first and later ones go over them; the stable sort keeps
        // equal ones in the order they were found.
        std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
        return cams;
    }

    // Draws the cameras into `target` (multisampled at some levels) and resolves into `resolved`.
    // Returns the framebuffer that holds the single-sampled picture.
    const gpu::Target& drawWorld(World& world, const std::vector<Camera*>& cams, glm::ivec2 size,
                                 gpu::Target& target, gpu::Target& resolved, bool transparentBackground) {
        int samples = quality().msaaSamples;
        target.ensure(size, samples, true);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo.id());
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, transparentBackground ? 0 : 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        for (Camera* c : cams) drawCamera(world, *c, size, target.fbo.id(), transparentBackground);
        // Without multisampling the target itself already holds the finished picture.
        if (samples == 0) return target;
        resolved.ensure(size, 0, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo.id());
        // Averages the samples of each pixel; a multisampled source needs rectangles of equal
        // size, so any scaling waits until later.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return resolved;
    }

    // Has to run before any camera is drawn, as gather() relies on the merged lists. It also
    // resets the statistics, so they describe the latest picture alone.
    void beginFrame(World& world) {
        stats = RenderStats{};
        for (ParticleEmitter* e : world.findComponents<ParticleEmitter>())
            e->qualityScale = quality().particleScale;
        syncStatic(world);
        stats.mergedMeshes = static_cast<int>(merged.size());
        // Drops the layouts of texts whose component no longer exists; their handles have become
        // null.
        std::erase_if(texts, [](const auto& kv) { return !kv.second.owner; });
        meshCache.collect();
        textureCache.collect();
    }
};

Renderer::Renderer(Window& window) : impl_(std::make_unique<Impl>(window)) {}
Renderer::~Renderer() = default;

void Renderer::setQualityLevel(int level) {
    // Nothing is rebuilt here: the next drawing compares the shadow map and the target with the
    // level and adjusts them.
    impl_->level = std::clamp(level, 0, qualityLevelCount() - 1);
}
int Renderer::qualityLevel() const {
    return impl_->level;
}
std::string_view Renderer::qualityLevelName(int level) {
    return kQualityLevels[std::clamp(level, 0, qualityLevelCount() - 1)].name;
}
void Renderer::setStaticMerging(bool on) {
    impl_->merging = on;
    // Set whenever this is called, so turning merging on while it is already on forces a rebuild.
    impl_->staticDirty = true;
}
const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

void Renderer::render(World& world, const DrawList2D* overlay) {
    Impl& r = *impl_;
    r.window.makeCurrent();
    r.beginFrame(world);
    glm::ivec2 drawable = r.window.drawableSize();
    // The world may be drawn at another resolution than the window; the overlay uses the window's
    // own pixels.
    glm::ivec2 size = r.window.renderResolution();
    const gpu::Target& picture =
        r.drawWorld(world, r.camerasOf(world), size, r.sceneTarget, r.resolvedTarget, false);
    // Scale the world's picture up to the window, then lay the interface over it at full size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.fbo.id());
    // Framebuffer 0 is the window.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                      size == drawable ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (overlay)
        r.overlay->draw(*overlay, drawable, picture.color.id(), size, r.textureCache, r.stats.drawCalls);
}

namespace {
Image readPixels(glm::ivec2 size) {
    Image img;
    img.width = size.x;
    img.height = size.y;
    img.version = 1;
    img.rgba.resize(static_cast<size_t>(size.x) * size.y * 4);
    // Rows are written without padding, as the tightly sized buffer expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL rows run bottom to top; pictures run top to bottom.
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in and leaves the middle one of an odd height: with 5 rows, 0
    // trades with 4 and 1 with 3.
    for (int y = 0; y < size.y / 2; ++y) {
        uint8_t* a = &img.rgba[y * row];
        uint8_t* b = &img.rgba[(size.y - 1 - y) * row];
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
    return img;
}
}  // namespace

// Reads the window's framebuffer as it stands and draws nothing, so a frame must have been
// rendered first; after a buffer swap its contents are undefined.
Image Renderer::captureScreenshot() {
    impl_->window.makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Image img = readPixels(impl_->window.drawableSize());
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window has no see-through parts
    return img;
}

// Draws through one camera into targets of its own, so the window's picture stays as it was. The
// camera is drawn even when it is not enabled, as only camerasOf filters for that.
Image Renderer::renderToImage(World& world, Camera& camera, glm::ivec2 size, bool transparentBackground) {
    Impl& r = *impl_;
    r.window.makeCurrent();
    // Each side is held within 1 to 4096 pixels, so the picture may differ in size from the
    // request.
    size = glm::clamp(size, glm::ivec2(1), glm::ivec2(4096));
    r.beginFrame(world);
    const gpu::Target& picture =
        r.drawWorld(world, {&camera}, size, r.imageTarget, r.imageResolved, transparentBackground);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.fbo.id());
    Image img = readPixels(size);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img;
}

}  // namespace hb
