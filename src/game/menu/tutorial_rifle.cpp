/*
 * Polls the fire controls each frame and turns a press into Shoot, which starts the sound and the
 * kick before it casts the ray, so a miss has them too.
 */
#include "game/menu/tutorial_rifle.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "game/menu/tutorial_target.h"
#include "game/player/input_controls.h"

namespace hb {

HB_DEFINE_COMPONENT(TutorialRifle, "TutorialRifle") {
    t.field("shotSound", &TutorialRifle::shotSound)
        .field("range", &TutorialRifle::range)
        .field("kickDegrees", &TutorialRifle::kickDegrees)
        .field("kickSeconds", &TutorialRifle::kickSeconds)
        .op("Shoot", &TutorialRifle::Shoot);
}

void TutorialRifle::start() {
    // Each kick is measured from this pose, not the current one, so quick shots don't add up.
    restEuler_ = transform().localEuler();
}

void TutorialRifle::update() {
    // One shot per press: holding the trigger does not make it an automatic.
    auto controls = game::InputControls::of(world());
    if (controls.kit.down(controls::kFire) || controls.kit.down(controls::kFire2)) Shoot();
}

void TutorialRifle::Shoot() {
    ++shots_;
    // The view the rifle hangs from aims; without one, the rifle itself.
    Object* view = object().parent();
    // Aiming by the parent keeps the rifle's own kick from throwing off the next shot.
    const Transform& aim = view ? view->transform() : transform();
    if (auto* source = object().getInParent<AudioSource>()) source->playOneShot(shotSound);
    // With the default kick the barrel is 9 degrees off rest at t = 0, 4.5 at 0.5 and back at 1.
    tween(kickSeconds, [this](float t) {
        transform().setLocalEuler(restEuler_ + Vec3(-kickDegrees * (1 - t), 0, 0));
    }).ease(Ease::OutQuad);
    auto* physics = world().services().find<PhysicsWorld>();
    if (!physics) return;
    auto hit =
        physics->raycast(aim.position(), aim.forward(), range, kDefaultRaycastLayers, QueryTriggers::Ignore);
    if (!hit || !hit->object) return;
    // The collider hit may sit on a child of the board, so the search goes up from it.
    if (auto* target = hit->object->getInParent<TutorialTarget>()) target->Hit();
}

}  // namespace hb
