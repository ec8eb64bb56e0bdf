/*
 * Plays a hit as two chained tweens, fall then rise, with down_ held until the second has ended.
 */
#include "game/menu/tutorial_target.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

namespace hb {

HB_DEFINE_COMPONENT(TutorialTarget, "TutorialTarget") {
    t.field("hitSound", &TutorialTarget::hitSound)
        .field("fallSeconds", &TutorialTarget::fallSeconds)
        .field("downSeconds", &TutorialTarget::downSeconds)
        .field("riseSeconds", &TutorialTarget::riseSeconds)
        .op("Hit", &TutorialTarget::Hit);
}

// All three local angles are set, so a board's facing has to come from its parent.
void TutorialTarget::tip(float degrees) {
    transform().setLocalEuler({-degrees, 0, 0});  // the board faces -z: tipping back turns its top to +z
}

void TutorialTarget::Hit() {
    // Shots at a board not yet up again don't count; with the default times that lasts 0.35 + 4 +
    // 0.6 = 4.95 seconds.
    if (down_) return;
    down_ = true;
    ++hits_;
    if (auto* source = object().get<AudioSource>()) source->playOneShot(hitSound);
    tween(fallSeconds, [this](float t) { tip(t * kDownAngle); }).ease(Ease::InQuad).onComplete([this] {
        // OutBack runs past 1 before settling, so the board swings a little beyond upright: t =
        // 1.1 gives -8.8 degrees.
        tween(riseSeconds, [this](float t) { tip((1 - t) * kDownAngle); })
            .ease(Ease::OutBack)
            .delay(downSeconds)
            .onComplete([this] { down_ = false; });
    });
}

}  // namespace hb
