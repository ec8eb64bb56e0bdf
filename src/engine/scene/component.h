// A component: behaviour bound to a scene object and driven by the world's callbacks.
//
// Callbacks run in this order for a new object: awake, onEnable (when active), start (before its
// first update). Each frame: fixedUpdate (zero or more physics steps, each followed by the physics
// callbacks), update, routines, timers and tweens, lateUpdate, then the interface's onGui.
// Routines, timers, tweens and subscriptions started here end when the component is destroyed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_info.h"
#include "engine/scene/value.h"

namespace hb {

class Object;
class Scene;
class Transform;
class World;
class Collider;
struct Collision;
class Gui;
class Tween;

class Component : public Lifetime {
  public:
    Component() = default;
    virtual ~Component() = default;
    virtual const TypeInfo& type() const = 0;

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Engine callbacks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onGui(Gui&) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    // Routines. A named routine can be stopped by name; starting runs it up to its first wait.
    void startRoutine(Routine routine, std::string name = {});
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // Calls an operation of this component by name after a delay, once or repeatedly.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float rate);
    void cancelInvoke(std::string_view op = {});

    // Calls fn once after `delay` game seconds. Returns an id for cancelTimer.
    int after(float delay, std::function<void()> fn);
    void cancelTimer(int id);

    // A tween over `duration` seconds; `apply` receives the eased progress 0..1 each frame.
    Tween& tween(float duration, std::function<void(float)> apply);

    // Keeps a subscription for as long as this component lives.
    void keep(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }
    template <class... A, class F>
    void listen(Signal<A...>& signal, F&& handler) {
        keep(signal.subscribe(std::forward<F>(handler)));
    }

    // Calls an operation of this component by name; false when it has none of that name or the argument
    // does not fit.
    bool call(std::string_view op, const Value& arg = {});

  private:
    friend class Object;
    friend class World;
    friend class SceneLibrary;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;   // onEnable ran and onDisable has not
    unsigned frameCallbacks_ = 0;  // the callbacks::k* bits that its class writes, set when attached
    std::vector<Subscription> subscriptions_;
    void destroyNow();
};

}  // namespace hb
