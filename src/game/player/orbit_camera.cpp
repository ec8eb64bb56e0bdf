/*
 * Keeps a camera orbiting a followed object. SetTarget and the FindTarget overloads choose whom to
 * follow and announce the name; lateUpdate then works out the wanted place, shortens it if
 * something blocks the view, eases towards it and applies the look input for the next frame.
 * onDisable clears canUpdate and onEnable does not restore it, so after a disable a target has to
 * be set or found again before the camera moves.
 */
#include "game/player/orbit_camera.h"

#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/player/input_controls.h"

namespace hb {

namespace {
constexpr float kOrbitYawOffset = 45;  // degrees: a new target is seen from behind its left shoulder
}

HB_DEFINE_COMPONENT(Spectator, "Spectator") {
    t.field("camera", &Spectator::camera)
        .field("DistanceAway", &Spectator::DistanceAway)
        .field("DistanceUp", &Spectator::DistanceUp)
        .field("smooth", &Spectator::smooth)
        .field("rotationSpeed", &Spectator::rotationSpeed)
        .field("offset", &Spectator::offset)
        .field("targetTag", &Spectator::targetTag)
        .field("CamOcclusion", &Spectator::CamOcclusion)
        .field("cameraHeight", &Spectator::cameraHeight)
        .field("cameraPan", &Spectator::cameraPan)
        .op("FindTarget", static_cast<void (Spectator::*)()>(&Spectator::FindTarget))
        .op("FindTargetNamed", static_cast<void (Spectator::*)(const std::string&)>(&Spectator::FindTarget));
}

void Spectator::SetTarget(Object* newTarget) {
    target = newTarget;
    canUpdate = true;
    if (!newTarget) return;
    rotateAround = newTarget->transform().euler().y - kOrbitYawOffset;
    // The spectator panel names whoever is followed, however the choice was made.
    OnSpectatePlayer.raise(newTarget->name());
}

void Spectator::FindTarget() {
    canUpdate = true;
    auto tagged = world().findAllWithTag(targetTag);
    otherPlayers.assign(tagged.begin(), tagged.end());
    // The old target stays when nobody carries the tag; lateUpdate then calls again next frame if
    // that target is gone.
    if (tagged.empty()) return;
    Object* pick = tagged[world().random().range(0, static_cast<int>(tagged.size()) - 1)];
    target = pick;
    OnSpectatePlayer.raise(pick->name());
}

void Spectator::FindTarget(const std::string& targetName) {
    // A name that matches nobody refreshes otherPlayers but leaves the current target and
    // canUpdate as they were.
    auto tagged = world().findAllWithTag(targetTag);
    otherPlayers.assign(tagged.begin(), tagged.end());
    for (Object* o : tagged)
        if (o->name() == targetName) {
            SetTarget(o);
            return;
        }
}

void Spectator::lateUpdate() {
    if (!canUpdate) return;
    Object* followed = target.get();
    if (!followed || followed->destroying()) {
        FindTarget();
        return;
    }
    Vec3 point = followed->transform().position() + offset;
    // The vector (1, 1, 1) is not normalised, so its length of 1.73 scales the distance:
    // DistanceAway of 4 puts the camera about 6.9 metres back, before DistanceUp is added.
    Vec3 direction = quatFromEuler({cameraHeight, rotateAround, cameraPan}) * Vec3(1, 1, 1);
    camPosition = camMask = point + kUp * DistanceUp - direction * DistanceAway;
    if (auto* physics = world().services().find<PhysicsWorld>()) {
        // Pulled in front of the obstacle horizontally; the height is kept.
        if (auto hit =
                physics->linecast(point, camMask, static_cast<unsigned>(CamOcclusion) & kDefaultRaycastLayers,
                                  QueryTriggers::Ignore))
            camPosition = Vec3(hit->point.x + hit->normal.x * kWallGap, camPosition.y,
                               hit->point.z + hit->normal.z * kWallGap);
    }
    // At 60 frames a second and a smooth of 4 the camera covers about 7% of the gap per frame. The
    // clamp stops a long frame from overshooting, and a snap covers the whole gap once.
    float t = snap_ ? 1.f : glm::clamp(world().deltaTime() * smooth, 0.f, 1.f);
    snap_ = false;
    transform().setPosition(glm::mix(transform().position(), camPosition, t));
    transform().lookAt(point);

    // The angle is wrapped before this frame's turn is added, so it can lie slightly outside 0 to
    // 360 until the next frame: -5 then becomes 355.
    if (rotateAround > 360)
        rotateAround = 0;
    else if (rotateAround < 0)
        rotateAround += 360;
    rotateAround += game::InputControls::of(world()).LookInput().x * rotationSpeed * world().deltaTime();
    DistanceUp = glm::clamp(DistanceUp, -kHeightLimit, kHeightLimit);
}

}  // namespace hb
