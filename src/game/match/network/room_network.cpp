/*
 * Turns the room client's signals into changes in the world: spawned() builds an object, removed()
 * destroys it and received() hands a remote call to its components. They meet in views_, which
 * maps a view id to a handle; a spawned view enters it while its object is being instantiated,
 * when adoptSpawn() reads the id from spawning_. lateFrame() sends the poses of own views and
 * applies those of the others. After a scene unload the maps are empty, and the next earlyFrame()
 * or received() refills them from the room's list.
 */
#include "game/match/network/room_network.h"

#include "engine/animation/animator.h"
#include "engine/scene/object.h"
#include "game/match/network/network_view.h"
#include "game/match/network/observed_animator.h"
#include "protocol/room/limits.h"

namespace hb {

RoomNetwork::RoomNetwork(World& world, online::RoomClient& rooms) : world_(world), rooms_(rooms) {
    world_.addSystem(*this);
    subscriptions_.push_back(
        rooms_.onInstantiate.subscribe([this](const online::NetObject& o) { spawned(o); }));
    subscriptions_.push_back(rooms_.onDestroy.subscribe([this](int viewId) { removed(viewId); }));
    subscriptions_.push_back(rooms_.onCall.subscribe([this](const online::RoomCall& c) { received(c); }));
    subscriptions_.push_back(rooms_.onMasterChanged.subscribe([this](int master) {
        // The old master must be saved before it is overwritten. If master 1 hands over to 3,
        // previousMaster_ becomes 1 and currentMaster_ 3, and senderMay() can still accept late
        // calls from 1.
        previousMaster_ = currentMaster_;
        currentMaster_ = master;
        handOverAt_ = rooms_.serverTime();
    }));
    subscriptions_.push_back(rooms_.onJoinedRoom.subscribe([this] {
        currentMaster_ = rooms_.masterActor();
        previousMaster_ = 0;
        // A negative time means no hand-over has been seen in this room, so no previous master is
        // honoured.
        handOverAt_ = -1;
    }));
}

RoomNetwork::~RoomNetwork() {
    world_.removeSystem(*this);
}

NetworkView* RoomNetwork::find(int viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second.get();
}

Object* RoomNetwork::Instantiate(const std::string& templateName, Vec3 position, Quat rotation, int group) {
    int viewId = rooms_.instantiate(templateName, group, position, rotation);
    if (viewId == 0) return nullptr;
    NetworkView* view = find(viewId);
    // Null also when no view is registered under the new id by the time instantiate() returns.
    return view ? &view->object() : nullptr;
}

void RoomNetwork::Destroy(NetworkView& view) {
    if (!view.isMine()) {
        world_.log().warning("not destroying '{}': it is not ours", view.object().name());
        return;
    }
    if (view.viewId() >= room::kFirstPlayerViewId) {
        rooms_.destroy(view.viewId());
    } else {
        world_.destroy(view.object());
    }
}

void RoomNetwork::observeAnimator(const NetworkView& view, Animator& animator) {
    // Id 0 is a view that has no network id; storing it would put all such views under one key. A
    // second animator for the same view replaces the first.
    if (view.viewId() != 0) animators_[view.viewId()] = &animator;
}

void RoomNetwork::registerSceneView(NetworkView& view) {
    view.viewId_ = view.sceneViewId;
    views_[view.viewId_] = &view;
}

void RoomNetwork::adoptSpawn(NetworkView& view) {
    if (!spawning_) return;  // an object built from data outside a spawn: not networked
    view.viewId_ = spawning_->viewId;
    view.owner_ = spawning_->owner;
    view.templateName_ = spawning_->templateName;
    views_[view.viewId_] = &view;
    // The first view to ask takes the id, so one spawn gives one networked view even if the
    // template holds several.
    spawning_ = nullptr;
}

void RoomNetwork::spawned(const online::NetObject& object) {
    // The same object can come from the signal and from a rebuild; the second arrival is ignored.
    if (find(object.viewId)) return;
    // The template's NetworkView takes the id while the new object wakes, so its siblings can ask
    // whose it is from their first callback on.
    spawning_ = &object;
    Object* made = world_.instantiate(object.templateName, object.position, object.rotation);
    // Cleared here too, for a template in which no view took the id. Otherwise the pointer would
    // outlive the object it refers to, and an unrelated view could adopt it.
    spawning_ = nullptr;
    if (!made) return;
    if (!made->get<NetworkView>() || !find(object.viewId)) {
        world_.log().error("template '{}' has no NetworkView as its first component", object.templateName);
        world_.destroy(*made);
        return;
    }
    OnObjectSpawned.raise(*made);
}

void RoomNetwork::removed(int viewId) {
    if (NetworkView* view = find(viewId)) {
        // The entries go first, so a lookup made while the object is torn down no longer finds it.
        // The map holds handles, so erasing one leaves the view itself in place.
        views_.erase(viewId);
        animators_.erase(viewId);
        world_.destroy(view->object());
    }
}

bool RoomNetwork::senderMay(CallSender rule, const NetworkView& view, const online::RoomCall& call) const {
    switch (rule) {
        case CallSender::Anyone:
            return true;
        case CallSender::Owner:
            // A scene view has no player as its owner for this rule; the master speaks for it.
            if (view.viewId() < room::kFirstPlayerViewId) return senderMay(CallSender::Master, view, call);
            return call.sender == view.owner();
        case CallSender::Master:
            if (call.sender == rooms_.masterActor()) return true;
            // A call the previous master sent before it learnt of the hand-over.
            return call.sender == previousMaster_ && handOverAt_ >= 0 &&
                   call.timestamp <= handOverAt_ + kHandOverGraceSeconds;
    }
    return false;
}

void RoomNetwork::rebuildIfNeeded() {
    if (!rebuild_) return;
    // Cleared before the loop, so that a call arriving while the objects wake does not start a
    // second rebuild.
    rebuild_ = false;
    for (const auto& [viewId, object] : rooms_.objects()) spawned(object);
}

void RoomNetwork::earlyFrame(float) {
    rebuildIfNeeded();
}

void RoomNetwork::received(const online::RoomCall& call) {
    rebuildIfNeeded();
    NetworkView* view = find(call.viewId);
    if (!view) return;  // its object is gone here already
    // A receiver may destroy the object. The handle then turns null, which ends the loop and makes
    // the last log line fall back to "?".
    Handle<Object> object = &view->object();
    CallInfo info{call.sender, call.timestamp};
    bool named = false;
    for (size_t i = 0; object && i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        auto* receiver = c && c->alive() ? dynamic_cast<RemoteReceiver*>(c) : nullptr;
        if (!receiver) continue;
        // Receivers may share a name with different argument types: the first that fits takes it.
        bool mismatched = false, handled = false;
        // Setting handled ends the search in this component only; the object's other components
        // still get the call. A refused call is also marked handled, so it is not reported again
        // as a mismatch.
        for (const auto& entry : receiver->remoteCalls().entries()) {
            if (entry.method != call.method) continue;
            named = true;
            if (!senderMay(entry.sender, *view, call)) {
                world_.log().warning("dropped {} on '{}' from player {}: not theirs to send", call.method,
                                     object->name(), call.sender);
                handled = true;
                break;
            }
            if (entry.sender == CallSender::Anyone && !entry.toOne &&
                (call.target == room::Target::Master || call.target == room::Target::Player)) {
                world_.log().warning("dropped {} on '{}' from player {}: it goes to everyone, not to one",
                                     call.method, object->name(), call.sender);
                handled = true;
                break;
            }
            if (room::isBuffered(call.target) && !entry.kept) {
                world_.log().warning("dropped {} on '{}' from player {}: it is not one to keep for newcomers",
                                     call.method, object->name(), call.sender);
                handled = true;
                break;
            }
            // With receivers of one and two arguments under one name, a call with two skips the
            // first and is taken by the second, without a warning. An invoke() that returns false
            // also moves on to the next entry.
            if (entry.arity == call.args.size()) {
                try {
                    handled = entry.invoke(*c, call.args, info);
                } catch (const std::exception& e) {
                    world_.reportError("remote call " + call.method, e);
                    // A receiver that threw counts as having taken the call, so no other entry of
                    // this component is tried.
                    handled = true;
                }
            }
            if (handled) break;
            mismatched = true;
        }
        if (mismatched && !handled)
            world_.log().warning("dropped {} on '{}': arguments do not fit", call.method, object->name());
    }
    // A call that was refused or did not fit has still found its name, so it does not count as
    // unmatched.
    if (!named) {
        ++unmatched_;
        world_.log().error("no receiver of {} on '{}'", call.method, object ? object->name() : "?");
    }
}

void RoomNetwork::lateFrame(float) {
    if (!rooms_.inRoom()) return;
    for (auto& [viewId, handle] : views_) {
        NetworkView* view = handle.get();
        if (!view || !view->observePose || viewId < room::kFirstPlayerViewId) continue;
        Transform& t = view->transform();
        auto animator = animators_.find(viewId);
        Animator* a = animator == animators_.end() ? nullptr : animator->second.get();
        // The owner's transform is the source and the other copies follow it. Until a state has
        // arrived for a view, its object stays where it is.
        if (view->isMine()) {
            rooms_.updateObserved(viewId,
                                  {t.position(), t.rotation(), a ? packAnimator(*a) : std::vector<float>{}});
        } else if (auto state = rooms_.observed(viewId)) {
            t.setPosition(state->position);
            t.setRotation(state->rotation);
            if (a) applyAnimator(*a, state->animator);
        }
    }
}

}  // namespace hb
