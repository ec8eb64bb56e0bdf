/*
 * Switches a component on and off and queues its timed work in lists that the world owns.
 * Routines, timers and tweens are appended with this component as their owner, while the stop and
 * cancel calls only flag matching entries and erase nothing. The awoken, started and enabledCalled
 * flags are shared with Object, which runs the same callbacks when the hierarchy changes.
 */
#include "engine/scene/component.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

bool Component::isActiveAndEnabled() const {
    return alive() && enabled_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Under an inactive object, or before awake, only the flag is recorded;
    // Object::propagateActive reads it once the object becomes active.
    if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
    World& w = world();
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        w.runGuarded("onEnable", *this, [&] { onEnable(); });
        if (!started_) w.pendingStart_.emplace_back(this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        w.runGuarded("onDisable", *this, [&] { onDisable(); });
    }
}

void Component::startRoutine(Routine routine, std::string name) {
    if (!routine.valid() || !alive()) return;
    World& w = world();
    w.routines_.push_back({this, std::move(name), std::move(routine)});
    // Run up to the first wait now, as the caller expects. The entry may move while it runs, so keep
    // the routine by value in the list and look it up by index afterwards.
    size_t index = w.routines_.size() - 1;
    Routine running = std::move(w.routines_[index].routine);
    bool more = false;
    try {
        more = running.step(0);
    } catch (const std::exception& e) {
        w.reportError("routine of " + type().name(), e);
    }
    auto& entry = w.routines_[index];
    entry.routine = std::move(running);
    // An exception leaves `more` false, so a routine that throws is stopped too. The flag is only
    // ever set here, so a routine that stopped itself during this first step stays stopped.
    if (!more) entry.stopped = true;
}

void Component::stopRoutine(std::string_view name) {
    if (!object_) return;
    for (auto& r : world().routines_)
        if (r.owner == this && r.name == name) r.stopped = true;
}

void Component::stopAllRoutines() {
    if (!object_) return;
    for (auto& r : world().routines_)
        if (r.owner.get() == this) r.stopped = true;
}

bool Component::isRoutineRunning(std::string_view name) const {
    if (!object_) return false;
    for (auto& r : world().routines_)
        if (r.owner.get() == this && r.name == name && !r.stopped) return true;
    return false;
}

void Component::invoke(std::string_view op, float delay) {
    invokeRepeating(op, delay, -1);
}

void Component::invokeRepeating(std::string_view op, float delay, float rate) {
    if (!alive()) return;
    World& w = world();
    // The due time is absolute: at world time 10 a delay of 2 gives 12. invoke() comes through
    // here with a rate of -1.
    w.timers_.push_back({this, w.nextTimerId_++, w.time() + delay, rate, std::string(op), nullptr});
}

void Component::cancelInvoke(std::string_view op) {
    if (!object_) return;
    // Timers made by after() have an empty op, so they are passed over even when an empty argument
    // cancels every named call.
    for (auto& t : world().timers_)
        if (t.owner.get() == this && !t.op.empty() && (op.empty() || t.op == op)) t.cancelled = true;
}

int Component::after(float delay, std::function<void()> fn) {
    if (!alive()) return 0;
    World& w = world();
    int id = w.nextTimerId_++;
    w.timers_.push_back({this, id, w.time() + delay, -1, {}, std::move(fn)});
    return id;
}

void Component::cancelTimer(int id) {
    if (!object_) return;
    for (auto& t : world().timers_)
        if (t.id == id) t.cancelled = true;
}

Tween& Component::tween(float duration, std::function<void(float)> apply) {
    World& w = world();
    // The tween has its own heap allocation, so the returned reference stays good when the list
    // grows and moves its entries.
    w.tweens_.push_back({this, std::make_unique<Tween>(duration, std::move(apply))});
    return *w.tweens_.back().tween;
}

bool Component::call(std::string_view op, const Value& arg) {
    const TypeInfo::Operation* fn = type().findOp(op);
    if (!fn) return false;
    return (*fn)(*this, arg);
}

void Component::destroyNow() {
    // Subscriptions go first, so no signal reaches a component whose token has ended.
    subscriptions_.clear();
    endLife();
    if (object_) world().componentsDied_ = true;
}

}  // namespace hb
