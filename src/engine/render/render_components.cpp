/*
 * Adds the component types the renderer works with, cameras, lights and environments as well as
 * drawn things, to a registry through one call per type, so a new type needs its own line.
 */
#include "engine/render/render_components.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/registry.h"

namespace hb {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>();
    registry.add<MeshRenderer>();
    registry.add<StaticBatch>();
    registry.add<Light>();
    registry.add<Environment>();
    registry.add<TextMesh>();
    registry.add<ParticleEmitter>();
    registry.add<Outline>();
}

}  // namespace hb
