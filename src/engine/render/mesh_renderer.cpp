/*
 * Binds the text keys of the mesh components to their members; `customMesh` has no key, so it is
 * set from code alone.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/scene/field_codec.h"

namespace hb {

HB_DEFINE_COMPONENT(MeshRenderer, "MeshRenderer") {
    // The two shorthands change one member of `material` and leave its others alone.
    t.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("static", &MeshRenderer::isStatic)
        .field("castShadows", &MeshRenderer::castShadows)
        // Shorthands for the commonest material settings.
        .field("color", [](MeshRenderer& r, const Data& d, LoadContext&) { r.material.color = d.asColor(); })
        .field("texture",
               [](MeshRenderer& r, const Data& d, LoadContext&) { r.material.texture = d.text(); });
}

HB_DEFINE_COMPONENT(StaticBatch, "StaticBatch") {}

}  // namespace hb
