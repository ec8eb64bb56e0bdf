/*
 * Hands an authored frame rate to the display when the component starts, and registers foundation
 * component types for installFoundation.
 */
#include "game/foundation/set_target_frame_rate.h"

#include "game/foundation/quality_picker.h"

#include <cstdlib>

#include "engine/device/display.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "game/foundation/audio_controller.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/audio_trigger.h"

namespace hb {

HB_DEFINE_COMPONENT(SetTargetFrameRate, "SetTargetFrameRate") {
    t.field("TargetFrameRate", &SetTargetFrameRate::TargetFrameRate);
}

// The sign of the authored value is dropped, so -60 requests 60. A world without a Display is left
// alone.
void SetTargetFrameRate::start() {
    if (auto* display = world().services().find<Display>())
        display->setTargetFrameRate(std::abs(TargetFrameRate));
}

void registerFoundationComponents(ComponentRegistry& registry) {
    registry.add<AudioManager>();
    registry.add<AudioTrigger>();
    registry.add<AudioController>();
    registry.add<SetTargetFrameRate>();
    // This is the quality picker, which scene data knows as "Example".
    registry.add<Example>();
}

}  // namespace hb
