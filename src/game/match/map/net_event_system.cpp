/*
 * Runs the shared changes of a map. A change starts with an index into the event table, which
 * StartEvent sends through the match controller's view; EventProcessing then runs on each client
 * and hands the change to the NetEventObject components of the entry's object. Those play a clip,
 * hide parts or move an object, fire a launcher, mark the trap as used and, if a delay is set, arm
 * a timer that ends in Return. The age of an event travels along this path so that a late joiner's
 * copy catches up. Reset puts the object back and cancels a pending return.
 */
#include "game/match/map/net_event_system.h"

#include <algorithm>

#include "engine/animation/clip_player.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "game/match/map/projectiles.h"
#include "game/match/network/network_view.h"
#include "game/match/room_multiplayer_menu.h"

namespace hb {

void NetEventSystem::Event::fields(RecordBuilder<Event>& b) {
    b.field("netEventType", &Event::netEventType).field("eventObject", &Event::eventObject);
}

HB_DEFINE_COMPONENT(NetEventSystem, "NetEventSystem") {
    t.field("events", &NetEventSystem::events)
        .op("ResetAllEventObjects", &NetEventSystem::ResetAllEventObjects);
}

// Takes the first table that is enabled and active in the hierarchy, so tables on switched-off
// parts of the scene are passed over.
NetEventSystem* NetEventSystem::instance(World& world) {
    for (NetEventSystem* s : world.findComponents<NetEventSystem>())
        if (s->enabled() && s->object().activeInHierarchy()) return s;
    return nullptr;
}

void NetEventSystem::onEnable() {}
void NetEventSystem::onDisable() {}

void NetEventSystem::StartEvent(int eventIndex) {
    // The table answers on the match controller's view, whose calls the room keeps for later players.
    RoomMultiplayerMenu* menu = RoomMultiplayerMenu::instance(world());
    if (!menu) {
        // Without a match controller there is no view to call through, so the event runs at once
        // and on this client only.
        EventProcessing(eventIndex);
        return;
    }
    // Nothing is run directly here: the call comes back to the starter too, and running the event
    // as well would apply it twice.
    menu->view().Call("EventProcessing", room::Target::AllBuffered, eventIndex);
}

void NetEventSystem::EventProcessing(int eventIndex, float age) {
    // The index arrives from another client or from an object whose eventIndex may still be the
    // default -1, so it is checked against the table before use.
    if (eventIndex < 0 || static_cast<size_t>(eventIndex) >= events.size()) return;
    const Event& e = events[static_cast<size_t>(eventIndex)];
    world().log().error("Log - {} | index = {}", enumName(e.netEventType), eventIndex);
    if (!e.eventObject) return;
    // The event's own kind chooses the change, whatever the kind of the object.
    for (NetEventObject* target : e.eventObject->getAll<NetEventObject>()) {
        switch (e.netEventType) {
            case NetEventType::AnimationPlay:
                target->PlayObjectAnimation(age);
                break;
            case NetEventType::SetActive:
                target->SetActive(age);
                break;
            case NetEventType::Move:
                target->MoveObject(age);
                break;
        }
    }
}

// Acts on this client alone, as no call is sent; entries without an object are skipped.
void NetEventSystem::ResetAllEventObjects() {
    for (const Event& e : events)
        if (e.eventObject)
            for (NetEventObject* target : e.eventObject->getAll<NetEventObject>()) target->Reset();
}

HB_DEFINE_COMPONENT(NetEventObject, "NetEventObject") {
    using N = NetEventObject;
    t.field("objectType", &N::objectType)
        .field("eventIndex", &N::eventIndex)
        .field("objectHeals", &N::objectHeals)
        .field("canDamage", &N::canDamage)
        .field("animation", &N::animation)
        .field("toPlay", &N::toPlay)
        .field("resetClip", &N::resetClip)
        .field("returnClip", &N::returnClip)
        .field("returnDelay", &N::returnDelay)
        .field("animationSpeed", &N::animationSpeed)
        .field("endPoint", &N::endPoint)
        .field("moveSpeed", &N::moveSpeed)
        .field("haveActivator", &N::haveActivator)
        .field("activator", &N::activator)
        .field("activeMaterial", &N::activeMaterial)
        .field("unactiveMaterial", &N::unactiveMaterial)
        .field("activationRenderer", &N::activationRenderer)
        .field("activationCollider", &N::activationCollider)
        .field("activationObject", &N::activationObject)
        .field("actionObject", &N::actionObject)
        .field("launcher", &N::launcher)
        .op("ApplyDamage", &N::ApplyDamage)
        .op("StartEvent", &N::StartEvent)
        .op("Return", &N::Return)
        .op("Reset", &N::Reset);
}

// Health is counted in currentHeals, and the resting position is taken before any event moves the
// object, because Return and Reset move it back there.
void NetEventObject::start() {
    currentHeals = objectHeals;
    if (actionObject) startPoint = actionObject->transform().position();
}

void NetEventObject::ApplyDamage(int damage) {
    if (objectType != ObjectType::DamageSetActive && objectType != ObjectType::DamageAnimate) return;
    if (!canDamage) return;
    world().log().error("XP count : {}", currentHeals);
    // With 100 health, hits of 40 leave 60, 20 and -20, so the third one starts the event. Health
    // of exactly 0 counts as destroyed too.
    currentHeals -= static_cast<float>(damage);
    if (currentHeals > 0) return;
    objectHeals = 0;
    // Cleared before the event starts, so that further hits return early and do not start it
    // again.
    canDamage = false;
    if (NetEventSystem* system = NetEventSystem::instance(world())) system->StartEvent(eventIndex);
}

// Runs the object's own change on this client, chosen by its kind and without the event table. The
// two damageable kinds fall to the default, since they start through ApplyDamage.
void NetEventObject::StartEvent() {
    switch (objectType) {
        case ObjectType::Animate:
        case ObjectType::AnimateTimeout:
            PlayObjectAnimation();
            break;
        case ObjectType::Move:
            MoveObject();
            break;
        case ObjectType::SetActive:
            SetActive();
            break;
        default:
            break;
    }
}

void NetEventObject::markUsed() {
    isDone = true;
    if (haveActivator && activator) activator->material = unactiveMaterial;
}

void NetEventObject::showParts(bool shown) {
    if (activationCollider) activationCollider->setEnabled(shown);
    if (activationRenderer) activationRenderer->setEnabled(shown);
    if (activationObject) activationObject->setActive(shown);
}

void NetEventObject::moveTo(Vec3 target, float seconds) {
    if (!actionObject) return;
    // The tween outlives this call, so it holds its own handle and tests it at each step in case
    // the object is destroyed on the way. At t = 0.5 the object is halfway between from and
    // target.
    Handle<Object> moved = actionObject;
    Vec3 from = moved->transform().position();
    // No time left means a jump to the target, which also keeps a zero duration away from the
    // tween.
    if (seconds <= 0) {
        moved->transform().setPosition(target);
        return;
    }
    tween(seconds, [moved, from, target](float t) {
        if (moved) moved->transform().setPosition(from + (target - from) * t);
    });
}

void NetEventObject::fire(float age) {
    // A shot replayed for a late joiner would land long after the others' did.
    constexpr float kLateShotSeconds = 0.5f;
    if (launcher && age < kLateShotSeconds) launcher->Fire();
}

void NetEventObject::SetActive(float age) {
    showParts(false);
    fire(age);
    markUsed();
    if (haveActivator) world().log().info("Change material");
    armReturn(age);
}

void NetEventObject::MoveObject(float age) {
    if (actionObject && endPoint) {
        // The move is shortened by the time already gone, so it ends when the others' does: with a
        // moveSpeed of 2 s, an age of 0.5 leaves 1.5 s, and an age of 3 leaves 0, which places the
        // object at its end at once.
        float left = std::max(0.0f, moveSpeed - age);
        moveTo(endPoint->transform().position(), left);
    }
    fire(age);
    markUsed();
    if (haveActivator) world().log().info("Change material");
    armReturn(age);
}

void NetEventObject::PlayObjectAnimation(float age) {
    if (animation && !toPlay.empty()) {
        animation->setSpeed(toPlay, animationSpeed);
        animation->rewind(toPlay);
        animation->play(toPlay);
    }
    fire(age);
    markUsed();
    armReturn(age);
}

void NetEventObject::armReturn(float age) {
    if (returnDelay <= 0) return;
    // Return does nothing until this flag is set, so calling it on an object that has no return
    // armed changes nothing.
    needToReturn = true;
    world().log().info("Return delay");
    // A second spring before the return starts the wait anew; the older timer would otherwise
    // bring the object back too early.
    if (returnTimer_) cancelTimer(returnTimer_);
    // The delay counts from the start of the event: with a returnDelay of 5, an age of 3 waits 2
    // s, and an age of 8 returns without further wait.
    returnTimer_ = after(std::max(0.0f, returnDelay - age), [this] {
        // The timer has fired, so its id is dropped before Return runs; a later cancel must not
        // use it.
        returnTimer_ = 0;
        Return();
    });
}

void NetEventObject::Return() {
    if (!needToReturn) return;
    switch (objectType) {
        case ObjectType::Animate:
        case ObjectType::AnimateTimeout:
            if (animation && !returnClip.empty()) {
                animation->rewind(returnClip);
                animation->play(returnClip);
            }
            break;
        case ObjectType::SetActive:
        case ObjectType::DamageSetActive:
            showParts(true);
            break;
        case ObjectType::Move:
            // The way back takes the full moveSpeed, with no age taken off.
            moveTo(startPoint, moveSpeed);
            break;
        case ObjectType::DamageAnimate:
            break;
    }
}

void NetEventObject::Reset() {
    needToReturn = false;
    isDone = false;
    // A return still pending from the last round would otherwise act on the freshly reset object.
    if (returnTimer_) cancelTimer(returnTimer_);
    returnTimer_ = 0;
    if (haveActivator && activator) activator->material = activeMaterial;
    switch (objectType) {
        case ObjectType::Move:
            moveTo(startPoint, moveSpeed);
            break;
        case ObjectType::SetActive:
        case ObjectType::DamageSetActive:
            if (activationCollider) activationCollider->setEnabled(true);
            if (activationRenderer) activationRenderer->setEnabled(true);
            break;
        case ObjectType::Animate:
        case ObjectType::AnimateTimeout:
            if (animation && !resetClip.empty()) {
                animation->rewind(resetClip);
                animation->play(resetClip);
            }
            break;
        case ObjectType::DamageAnimate:
            break;
    }
}

}  // namespace hb
