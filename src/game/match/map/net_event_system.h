// Map objects that change for every player at once: a trapdoor that drops, spikes that rise, a bridge
// that vanishes, a hammer that swings. Each change is an entry of the scene's event table
// (`NetEventSystem`), started by one client and run on every client from a call on the match
// controller's view that the room keeps for later players, so that everybody sees the same map. The
// objects that undergo a change, or start one when they are destroyed, carry a `NetEventObject`.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"

namespace hb {

class ClipPlayer;
class Collider;
class MeshRenderer;
class Object;
class NetEventObject;

class NetEventSystem final : public Component {
    HB_COMPONENT(NetEventSystem)
  public:
    enum class NetEventType { AnimationPlay, SetActive, Move };
    struct Event {
        NetEventType netEventType = NetEventType::SetActive;
        Handle<Object> eventObject;
        static void fields(RecordBuilder<Event>& b);
    };

    std::vector<Event> events;

    // The event table of the map running in this world, or null.
    static NetEventSystem* instance(World& world);

    // Asks every client, later ones included, to run event `eventIndex`.
    void StartEvent(int eventIndex);
    // Runs the event here. `age` is how long ago it was started, so that a later player's replay
    // brings the object back on time. An index outside the table changes nothing.
    void EventProcessing(int eventIndex, float age = 0);
    void ResetAllEventObjects();

    void onEnable() override;
    void onDisable() override;
};

class ProjectileLauncher;

class NetEventObject final : public Component {
    HB_COMPONENT(NetEventObject)
  public:
    enum class ObjectType { DamageSetActive, DamageAnimate, Animate, Move, AnimateTimeout, SetActive };

    ObjectType objectType = ObjectType::SetActive;
    int eventIndex = -1;    // started when the object is destroyed
    float objectHeals = 0;  // starting health
    bool canDamage = true;
    float currentHeals = 0;
    Handle<ClipPlayer> animation;
    std::string toPlay, resetClip, returnClip;  // clips of the animation
    float returnDelay = 0;                      // seconds before the object returns; 0 or less: never
    float animationSpeed = 1;
    bool needToReturn = false;
    Handle<Object> endPoint;  // where a move goes
    float moveSpeed = 1;      // seconds of a move, or of a move back
    bool isDone = false;
    Vec3 startPoint{0};
    bool haveActivator = false;
    Handle<MeshRenderer> activator;  // the lamp that tells whether the trap is armed
    Material activeMaterial, unactiveMaterial;
    Handle<MeshRenderer> activationRenderer;
    Handle<Collider> activationCollider;
    Handle<Object> activationObject;
    Handle<Object> actionObject;
    // The trap's guns, fired when it springs (not when a late joiner replays an old spring).
    Handle<ProjectileLauncher> launcher;

    // A hit from this client's shot: only the two damageable kinds take it; destroyed, the object
    // starts its event for everyone.
    void ApplyDamage(int damage);
    void StartEvent();
    // The changes an event makes; `age` seconds have passed since it was started.
    void PlayObjectAnimation(float age = 0);
    void SetActive(float age = 0);
    void MoveObject(float age = 0);
    void Return();
    void Reset();

    void start() override;

  private:
    void armReturn(float age);
    void markUsed();
    void fire(float age);
    void moveTo(Vec3 target, float seconds);
    void showParts(bool shown);
    int returnTimer_ = 0;
};

template <>
struct EnumNames<NetEventSystem::NetEventType> {
    static constexpr std::array<std::string_view, 3> names{"AnimationPlay", "SetActive", "Move"};
};
template <>
struct EnumNames<NetEventObject::ObjectType> {
    static constexpr std::array<std::string_view, 6> names{
        "DamageSetActive", "DamageAnimate", "Animate", "Move", "AnimateTimeout", "SetActive"};
};

}  // namespace hb
