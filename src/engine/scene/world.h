// One client's world: its scenes, objects, systems, services, time and scheduled work. Nothing in it
// is shared with another world, so many clients run side by side in one process.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/services.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"

namespace hb {

class ComponentRegistry;
class SceneLibrary;

// Engine parts that run with the frame loop (physics, sound, interface). They register with the world.
class System {
  public:
    virtual ~System() = default;
    // Before the frame's physics steps and updates: input is routed here, so updates see it at once.
    virtual void earlyFrame(float /*dt*/) {}
    virtual void fixedStep(float /*dt*/) {}
    virtual void frame(float /*dt*/) {}
    virtual void lateFrame(float /*dt*/) {}
    virtual void sceneWillUnload(Scene&) {}
};

// A scene load in progress.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool done = false;
    bool failed = false;
    std::string error;
};

class World {
  public:
    World(std::string name, const Clock& clock, uint64_t seed);
    ~World();
    World(const World&) = delete;

    const std::string& name() const { return name_; }
    Log& log() { return log_; }
    Services& services() { return services_; }
    template <class T>
    T& service() const {
        return services_.get<T>();
    }
    Random& random() { return random_; }
    const Clock& clock() const { return clock_; }

    // --- Scenes ---
    void setSceneLibrary(SceneLibrary* library) { library_ = library; }
    SceneLibrary* sceneLibrary() const { return library_; }
    ComponentRegistry& registry() { return *registry_; }
    Scene& activeScene() { return *active_; }
    // The scene of objects that outlive scene loads.
    Scene& persistentScene() { return *persistent_; }
    void keepAcrossScenes(Object& root);
    // Replaces the active scene at the start of the next frame.
    void loadScene(const std::string& name);
    void loadScene(int index);
    // Loads over the next frames; the returned state tells how far it got.
    std::shared_ptr<const SceneLoad> loadSceneAsync(const std::string& name);
    // Builds a scene by name at once (tests, the first scene of a run). Throws DataError on a faulty file.
    Scene& loadSceneNow(const std::string& name);

    // --- Objects ---
    Object& createObject(std::string name, Object* parent = nullptr);
    // A new object from a named template; nullptr (with a log line) when there is no such template.
    Object* instantiate(const std::string& templateName, Vec3 position, Quat rotation,
                        Object* parent = nullptr);
    Object* instantiate(const Object& original, Object* parent = nullptr);
    void destroy(Object& object, float delay = 0);
    void destroy(Component& component);
    Object* find(std::string_view nameOrPath) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const {
        T* found = nullptr;
        forEachScene([&](Scene& s) {
            for (auto& o : s.objects())
                if (!found && o->alive() && o->activeInHierarchy())
                    if (auto* t = o->get<T>()) found = t;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        forEachScene([&](Scene& s) {
            for (auto& o : s.objects())
                if (o->alive() && o->activeInHierarchy())
                    for (auto* t : o->getAll<T>()) out.push_back(t);
        });
        return out;
    }
    // Every live, enabled component of an active object, in creation order.
    void forEachActiveComponent(const std::function<void(Component&)>& fn);
    // The same for the components whose types write their own onGui.
    void forEachActiveGui(const std::function<void(Component&)>& fn);

    // --- Systems ---
    void addSystem(System& system) { systems_.push_back(&system); }
    void removeSystem(System& system) { std::erase(systems_, &system); }

    // --- Frame loop ---
    // Runs one frame of `dt` real seconds: fixed steps, updates, routines, timers, tweens, late updates.
    void frame(double dt);
    // Game seconds: inside a physics step, the time of that step.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Where drawing stands between the last physics step and the next, 0..1.
    float interpolationAlpha() const { return alpha_; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // A scene has been asked for and is not built yet.
    bool sceneLoadPending() const { return pendingLoad_ != nullptr || !pendingScene_.empty(); }

    // Application life cycle: tells every component.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // Work handed to the main thread from elsewhere; runs at the start of the next frame. Thread-safe.
    void post(std::function<void()> fn);

    // Errors that escaped a callback this run (the playtest tool fails on them).
    const std::vector<std::string>& errors() const { return errors_; }
    void reportError(const std::string& where, const std::exception& e);

  private:
    friend class Component;
    friend class Object;
    friend class SceneLibrary;
    struct RoutineEntry {
        Handle<Component> owner;
        std::string name;
        Routine routine;
        bool stopped = false;
    };
    struct TimerEntry {
        Handle<Component> owner;
        int id;
        double at;
        double rate;  // below 0: once
        std::string op;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct TweenEntry {
        Handle<Component> owner;
        std::unique_ptr<Tween> tween;
    };

    void forEachScene(const std::function<void(Scene&)>& fn) const;
    void runGuarded(const char* where, Component& c, const std::function<void()>& fn);
    // bits 0: every component.
    void forEachActiveWith(unsigned bits, const std::function<void(Component&)>& fn);
    // `bit` is the callback's callbacks::k* bit: components whose types leave it alone are skipped.
    void callForActive(const char* where, unsigned bit, void (Component::*callback)());
    void startPending();
    void stepRoutines(double dt);
    void runTimers();
    void runTweens(float dt, float realDt);
    void flushDestroyed();
    void performSceneLoad();
    void unloadActiveScene();
    void wake(Object& root);

    std::string name_;
    const Clock& clock_;
    Log log_;
    // Systems are listed before the services that own them, so a service leaving the list at its
    // destruction still finds the list there.
    std::vector<System*> systems_;
    Services services_;
    Random random_;
    std::unique_ptr<ComponentRegistry> registry_;
    SceneLibrary* library_ = nullptr;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;

    std::vector<RoutineEntry> routines_;
    std::vector<TimerEntry> timers_;
    std::vector<TweenEntry> tweens_;
    int nextTimerId_ = 1;
    std::vector<std::pair<Handle<Object>, double>> pendingDestroy_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    bool componentsDied_ = false;  // some object holds a dead component until the end of the frame
    std::vector<Handle<Component>> pendingStart_;

    std::string pendingScene_;
    std::shared_ptr<SceneLoad> pendingLoad_;
    int asyncStage_ = 0;

    std::mutex postMutex_;
    std::deque<std::function<void()>> posted_;

    double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f, timeScale_ = 1, alpha_ = 0;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> errors_;
};

}  // namespace hb
