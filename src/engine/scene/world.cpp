/*
 * Runs the game frame by frame over two scenes, a persistent one and an active one that scene
 * loads replace. frame() fixes the order: posted work, scene load, pending starts, fixed steps,
 * updates, routines, timers, tweens, late updates, then removal. Callbacks may create or destroy
 * things at almost any point, so the loops go by index, lists are pruned after their pass, and
 * destroyed objects stay in memory until flushDestroyed. Exceptions derived from std::exception
 * are caught around the callbacks and collected in errors_, so one failing component does not stop
 * the frame.
 */
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/scene/registry.h"
#include "engine/scene/scene_library.h"

namespace hb {

namespace {
constexpr double kMaxFrameSeconds = 0.25;  // longer frames are clipped so physics cannot spiral
constexpr int kMaxFixedStepsPerFrame = 12;
}  // namespace

// Both scenes exist from the start, so walks and createObject work before any scene has been
// loaded.
World::World(std::string name, const Clock& clock, uint64_t seed)
    : name_(std::move(name)),
      clock_(clock),
      log_(name_),
      random_(seed),
      registry_(std::make_unique<ComponentRegistry>()),
      persistent_(std::make_unique<Scene>(*this, "Persistent", -1)),
      active_(std::make_unique<Scene>(*this, "Empty", -1)) {}

World::~World() {
    // Components see a normal end: disable and destroy everything while the services still exist.
    for (Scene* s : {active_.get(), persistent_.get()}) {
        for (Object* root : s->roots()) root->markDestroyed();
    }
    // Freed after the roots of both scenes are marked, so the end of one scene's components can
    // still reach objects of the other.
    active_.reset();
    persistent_.reset();
}

void World::reportError(const std::string& where, const std::exception& e) {
    std::string text = where + ": " + e.what();
    log_.error("{}", text);
    errors_.push_back(std::move(text));
}

// The component is read again after fn has thrown, to name it in the report, so it must still be
// in memory then. Destroyed components are, since they leave their objects in flushDestroyed.
void World::runGuarded(const char* where, Component& c, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportError(std::string(where) + " of " + c.type().name() + " on '" + c.object().name() + "'", e);
    }
}

void World::forEachScene(const std::function<void(Scene&)>& fn) const {
    fn(*persistent_);
    fn(*active_);
}

void World::forEachActiveComponent(const std::function<void(Component&)>& fn) {
    forEachActiveWith(0, fn);
}

void World::forEachActiveGui(const std::function<void(Component&)>& fn) {
    forEachActiveWith(callbacks::kGui, fn);
}

// With bits 0 it visits every live, enabled and started component of the active objects; otherwise
// just those whose type overrides one of the given callbacks. Sizes are read anew on each turn
// because fn may add objects or components.
void World::forEachActiveWith(unsigned bits, const std::function<void(Component&)>& fn) {
    forEachScene([&](Scene& s) {
        for (size_t i = 0; i < s.objects_.size(); ++i) {
            Object* o = s.objects_[i].get();
            // An object's mask is the union of its components' masks, so one test can skip them
            // all.
            if ((bits && !(o->frameCallbacks_ & bits)) || !o->alive() || !o->activeInHierarchy()) continue;
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component& c = *o->components_[k];
                if (c.alive() && c.enabled_ && c.started_ && (!bits || (c.frameCallbacks_ & bits))) fn(c);
            }
        }
    });
}

void World::callForActive(const char* where, unsigned bit, void (Component::*callback)()) {
    // The same walk as forEachActiveComponent, written out: it runs several times a frame over every
    // object of the map, and the calls through std::function cost more than the callbacks. Objects
    // and components whose types leave this callback alone, most of the map, are passed over at a
    // glance. Objects and components added meanwhile are reached too.
    auto pass = [&](Scene& s) {
        for (size_t i = 0; i < s.objects_.size(); ++i) {
            Object* o = s.objects_[i].get();
            if (!(o->frameCallbacks_ & bit) || !o->alive() || !o->activeInHierarchy()) continue;
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component& c = *o->components_[k];
                if (!c.alive() || !c.enabled_ || !c.started_ || !(c.frameCallbacks_ & bit)) continue;
                // The try sits inside the inner loop, so a throw costs one component its callback
                // and the walk goes on.
                try {
                    (c.*callback)();
                } catch (const std::exception& e) {
                    reportError(
                        std::string(where) + " of " + c.type().name() + " on '" + c.object().name() + "'", e);
                }
            }
        }
    };
    pass(*persistent_);
    pass(*active_);
}

void World::startPending() {
    // Starting may enable more components; those start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        // Components that are not active and enabled stay in the list and are looked at again on
        // the next pass.
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a start() that throws is reported once and not repeated.
        c->started_ = true;
        runGuarded("start", *c, [&] { c->start(); });
    }
    std::erase_if(pendingStart_, [](const Handle<Component>& h) {
        Component* c = h.get();
        return !c || c->started_;
    });
}

void World::stepRoutines(double dt) {
    // The count is fixed first, so routines started during this pass take their first step here in
    // the next frame.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped || !routines_[i].owner) continue;
        // Take the routine out while it runs: it may start others, which moves the list.
        Routine r = std::move(routines_[i].routine);
        // Stays false when step() throws, which ends the routine.
        bool more = false;
        try {
            more = r.step(dt);
        } catch (const std::exception& e) {
            reportError("routine '" + routines_[i].name + "'", e);
        }
        // Found again by index, because step() may have grown the list and moved its entries.
        routines_[i].routine = std::move(r);
        if (!more) routines_[i].stopped = true;
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.stopped || !r.owner; });
}

void World::runTimers() {
    size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (timers_[i].cancelled || !timers_[i].owner || time_ < timers_[i].at) continue;
        Component* owner = timers_[i].owner.get();
        if (!owner->object().activeInHierarchy()) continue;  // waits until its object is active again
        // Moves on from the due time, not from now, so the rhythm does not drift. A timer fires at
        // most once a frame: due at 1.0 with rate 0.1 and time 1.35, it fires now, is due at 1.1,
        // and fires again next frame until it has caught up.
        if (timers_[i].rate > 0) {
            timers_[i].at += timers_[i].rate;
        } else {
            // One-shot timers are marked before the call, so a callback that throws is not run a
            // second time.
            timers_[i].cancelled = true;
        }
        if (!timers_[i].op.empty()) {
            // Copied, as the operation may add timers and move the entry that holds the name.
            std::string op = timers_[i].op;
            runGuarded("invoke", *owner, [&] {
                if (!owner->call(op))
                    log_.warning("{} has no operation '{}' to invoke", owner->type().name(), op);
            });
        } else {
            auto fn = timers_[i].fn;  // copied: the callback may add timers
            runGuarded("timer", *owner, [&] { fn(); });
        }
    }
    std::erase_if(timers_, [](const TimerEntry& t) { return t.cancelled || !t.owner; });
}

void World::runTweens(float dt, float realDt) {
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        auto& entry = tweens_[i];
        if (!entry.owner || entry.tween->finished()) continue;
        // Both pointers are taken before the call: apply or completion callbacks may add tweens,
        // after which entry could refer to moved storage.
        Tween* t = entry.tween.get();
        Component* owner = entry.owner.get();
        runGuarded("tween", *owner, [&] { t->advance(t->usesUnscaledTime() ? realDt : dt); });
    }
    std::erase_if(tweens_, [](const TweenEntry& t) { return !t.owner || t.tween->finished(); });
}

void World::frame(double realDt) {
    // Clipped before scaling, so the cap is on real time: with a timeScale_ of 4 a long frame
    // still gives 1 second of game time.
    realDt = std::clamp(realDt, 0.0, kMaxFrameSeconds);
    unscaledDeltaTime_ = static_cast<float>(realDt);
    deltaTime_ = static_cast<float>(realDt * timeScale_);
    ++frameCount_;

    std::deque<std::function<void()>> posted;
    {
        std::lock_guard lock(postMutex_);
        // Swapping under the lock lets the work run without holding it. Work that calls post()
        // therefore does not block, and what it adds runs next frame.
        posted.swap(posted_);
    }
    for (auto& fn : posted) {
        try {
            fn();
        } catch (const std::exception& e) {
            reportError("posted work", e);
        }
    }

    // Scenes change here, before any component callback of the frame, so no walk over the objects
    // is under way when the old scene goes.
    performSceneLoad();
    startPending();
    for (System* s : systems_) s->earlyFrame(deltaTime_);

    // Game time is spent in whole fixed steps and the rest carries over. With a step of 0.02 and
    // 0.05 accumulated, two steps run, 0.01 remains and alpha_ becomes 0.5.
    accumulator_ += deltaTime_;
    int steps = 0;
    while (accumulator_ >= fixedDeltaTime_ && steps < kMaxFixedStepsPerFrame) {
        inFixedStep_ = true;
        // Must come before fixedUpdate and the systems' step, both of which may move objects;
        // drawMatrix blends from the pose held here.
        forEachScene([](Scene& s) {
            for (auto& o : s.objects())
                if (o->transform().interpolate) o->transform().snapshot();
        });
        fixedTime_ += fixedDeltaTime_;
        callForActive("fixedUpdate", callbacks::kFixedUpdate, &Component::fixedUpdate);
        for (System* s : systems_) s->fixedStep(fixedDeltaTime_);
        inFixedStep_ = false;
        accumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    // Drops the backlog after the step cap is hit. With 0.5 accumulated and a step of 0.02, twelve
    // steps use 0.24 and the remaining 0.26 is cut to 0.02.
    if (steps == kMaxFixedStepsPerFrame) accumulator_ = std::min<double>(accumulator_, fixedDeltaTime_);
    alpha_ = fixedDeltaTime_ > 0 ? static_cast<float>(accumulator_ / fixedDeltaTime_) : 1.0f;
    // Advances after the fixed steps, so fixedUpdate still sees the time_ of the previous frame,
    // while update, timers and flushDestroyed see the new one.
    time_ += deltaTime_;
    unscaledTime_ += realDt;

    // Second pass, for components that appeared during the system calls or fixed steps: they get
    // start() before their first update().
    startPending();
    callForActive("update", callbacks::kUpdate, &Component::update);
    stepRoutines(deltaTime_);
    runTimers();
    runTweens(deltaTime_, static_cast<float>(realDt));
    for (System* s : systems_) s->frame(deltaTime_);
    callForActive("lateUpdate", callbacks::kLateUpdate, &Component::lateUpdate);
    for (System* s : systems_) s->lateFrame(deltaTime_);
    flushDestroyed();
}

// May be called from other threads; the work runs at the beginning of the next frame(), on the
// thread that calls it.
void World::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

// Records the flag and tells the components when it changes. frame() does not read it: game time
// follows timeScale_ alone.
void World::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    forEachActiveComponent(
        [&](Component& c) { runGuarded("onApplicationPause", c, [&] { c.onApplicationPause(paused); }); });
}

// Records the request and notifies components once; later calls do nothing.
void World::quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    forEachActiveComponent(
        [&](Component& c) { runGuarded("onApplicationQuit", c, [&] { c.onApplicationQuit(); }); });
}

// --- Objects ---

Object& World::createObject(std::string name, Object* parent) {
    // The parent decides the scene, so a child created under a kept object lands in the persistent
    // scene.
    Scene& s = parent ? parent->scene() : *active_;
    return s.create(std::move(name), parent);
}

Object* World::instantiate(const std::string& templateName, Vec3 position, Quat rotation, Object* parent) {
    if (!library_ || !library_->hasTemplate(templateName)) {
        log_.error("no template named '{}'", templateName);
        return nullptr;
    }
    Scene& s = parent ? parent->scene() : *active_;
    Object* o = nullptr;
    try {
        o = library_->instantiate(*this, s, templateName, parent);
    } catch (const DataError& e) {
        reportError("template '" + templateName + "'", e);
        return nullptr;
    }
    if (o) {
        // Set after the object has its parent, since the pose is in world space and the setters
        // convert it to local values.
        o->transform().setPosition(position);
        o->transform().setRotation(rotation);
    }
    return o;
}

Object* World::instantiate(const Object& original, Object* parent) {
    if (!library_ || !original.definition()) {
        log_.error("'{}' was not built from data and cannot be copied", original.name());
        return nullptr;
    }
    Scene& s = parent ? parent->scene() : original.scene();
    auto list = std::make_shared<Data>(Data::makeList());
    // The copy is built from the definition, so changes made to the original at run time are not
    // carried over, apart from its active flag below.
    list->push(*original.definition());
    size_t before = s.objects().size();
    try {
        // Without a given parent the copy becomes a sibling of the original.
        library_->buildObjects(*this, s, list, parent ? parent : original.parent());
    } catch (const DataError& e) {
        reportError("copy of '" + original.name() + "'", e);
        return nullptr;
    }
    if (s.objects().size() <= before) return nullptr;
    // New objects are appended to the scene's list, so the first one past the old size is the root
    // of the copy.
    Object* made = s.objects()[before].get();
    made->setActive(original.activeSelf());
    return made;
}

void World::destroy(Object& object, float delay) {
    if (object.destroying_) return;
    // With no delay the object goes at the end of the current frame, and until then it keeps
    // taking part in callbacks.
    pendingDestroy_.emplace_back(&object, time_ + delay);
}

void World::destroy(Component& component) {
    if (!component.alive()) return;
    if (component.enabledCalled_) {
        // Cleared before the call, so destroying the component again from inside onDisable does
        // not call onDisable twice.
        component.enabledCalled_ = false;
        runGuarded("onDisable", component, [&] { component.onDisable(); });
    }
    // A component that never woke gets no onDestroy.
    if (component.awoken_) runGuarded("onDestroy", component, [&] { component.onDestroy(); });
    component.destroyNow();
}

void World::flushDestroyed() {
    std::vector<Object*> now;
    for (auto& [h, at] : pendingDestroy_)
        if (Object* o = h.get(); o && time_ >= at) now.push_back(o);
    // Due entries go before any object is marked, because callbacks run by marking may call
    // destroy() and append to this list.
    std::erase_if(pendingDestroy_, [&](auto& p) { return !p.first || time_ >= p.second; });
    for (Object* o : now) {
        // The object may be listed twice, or may have died with a parent handled earlier in this
        // loop.
        if (!o->alive()) continue;
        o->markDestroyed();
        if (o->parent_) std::erase(o->parent_->children_, o);
        o->parent_ = nullptr;
        std::vector<Object*> stack{o};
        while (!stack.empty()) {
            Object* x = stack.back();
            stack.pop_back();
            for (auto* c : x->children_) stack.push_back(c);
            // Ownership moves to the graveyard instead of ending here, so the raw pointers left in
            // now and in the stack remain valid.
            if (auto owned = x->scene_->release(*x)) graveyard_.push_back(std::move(owned));
        }
    }
    // Dead components leave their objects here, after every callback of the frame.
    if (std::exchange(componentsDied_, false)) {
        forEachScene([](Scene& s) {
            for (auto& o : s.objects_) {
                if (!std::erase_if(o->components_, [](auto& c) { return !c->alive(); })) continue;
                // Rebuilt from the survivors; otherwise the walks would keep visiting the object
                // for callbacks that no component has any more.
                o->frameCallbacks_ = 0;
                for (auto& c : o->components_) o->frameCallbacks_ |= c->frameCallbacks_;
            }
        });
    }
    // Memory is released last, once nothing above needs the objects.
    graveyard_.clear();
}

// The active scene is asked first, so its object wins over a persistent one of the same name.
Object* World::find(std::string_view nameOrPath) const {
    if (Object* o = active_->find(nameOrPath); o && o->activeInHierarchy()) return o;
    if (Object* o = persistent_->find(nameOrPath); o && o->activeInHierarchy()) return o;
    return nullptr;
}

// Follows the walk order of forEachScene, so here a persistent object comes before one of the
// active scene, unlike in find().
Object* World::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    forEachScene([&](Scene& s) {
        for (auto& o : s.objects())
            if (o->alive() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    });
    return out;
}

void World::keepAcrossScenes(Object& object) {
    // The whole tree moves, whichever member was passed, because objects of one tree must share a
    // scene.
    Object& root = object.root();
    if (root.scene_ == persistent_.get()) return;
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // The owning pointer passes from one scene to the other; the object keeps its address, so
        // handles and child links still hold.
        if (auto owned = o->scene_->release(*o)) persistent_->take(std::move(owned));
        o->scene_ = persistent_.get();
        for (auto* c : o->children_) stack.push_back(c);
    }
}

// --- Scenes ---

void World::loadScene(const std::string& name) {
    // Takes effect at the next performSceneLoad, so callbacks of the running scene can finish. The
    // last request wins, and it drops a pending asynchronous one.
    pendingScene_ = name;
    pendingLoad_.reset();
}

void World::loadScene(int index) {
    const std::string* name = library_ ? library_->sceneName(index) : nullptr;
    if (!name) {
        log_.error("no scene with index {}", index);
        return;
    }
    loadScene(*name);
}

std::shared_ptr<const SceneLoad> World::loadSceneAsync(const std::string& name) {
    // Replaces a plain request, which performSceneLoad would otherwise serve first.
    pendingScene_.clear();
    pendingLoad_ = std::make_shared<SceneLoad>();
    pendingLoad_->name = name;
    asyncStage_ = 0;
    return pendingLoad_;
}

void World::unloadActiveScene() {
    // Systems hear of it while the scene's objects are still intact.
    for (System* s : systems_) s->sceneWillUnload(*active_);
    for (Object* root : active_->roots()) root->markDestroyed();
    std::erase_if(pendingStart_, [](const Handle<Component>& h) { return !h; });
    // Leaves active_ null. The caller must set a new scene before anything walks the scenes.
    active_.reset();
}

Scene& World::loadSceneNow(const std::string& name) {
    // Thrown before the unload, so the old scene stays open.
    if (!library_) throw DataError(name, 0, "no scene library");
    int index = library_->sceneIndex(name);
    unloadActiveScene();
    // In place before build(), so that createObject and find() called while objects wake reach the
    // new scene.
    active_ = std::make_unique<Scene>(*this, name, index);
    library_->build(*this, *active_, name);
    log_.info("scene {} is open", name);
    return *active_;
}

void World::performSceneLoad() {
    if (!pendingScene_.empty()) {
        // Cleared before loading: a failed load is not retried each frame, and a loadScene() made
        // while the new scene wakes is kept for the next frame.
        std::string name = std::exchange(pendingScene_, {});
        try {
            loadSceneNow(name);
        } catch (const DataError& e) {
            reportError("scene '" + name + "'", e);
        }
        return;
    }
    if (!pendingLoad_) return;
    // Holds the record alive and reachable after pendingLoad_ is reset below.
    auto load = pendingLoad_;
    try {
        if (asyncStage_ == 0) {
            // First frame: read and check the files; the old scene keeps running.
            if (!library_) throw DataError(load->name, 0, "no scene library");
            // The parsed result stays in the library's cache, so the next frame builds from it
            // without reading the files. A faulty file fails here, with the old scene still open.
            library_->sceneData(load->name);
            load->progress = 0.9f;
            asyncStage_ = 1;
            return;
        }
        // Reset first, so a request made during the load is not wiped out afterwards.
        pendingLoad_.reset();
        loadSceneNow(load->name);
        load->progress = 1;
        load->done = true;
    } catch (const DataError& e) {
        pendingLoad_.reset();
        load->failed = true;
        // Failure also counts as done, so code that waits on done must look at failed as well.
        load->done = true;
        load->error = e.what();
        reportError("scene '" + load->name + "'", e);
    }
}

}  // namespace hb
