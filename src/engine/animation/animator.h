// Plays the layers of an animation file's states on the objects below its own, switching states as its
// parameters change. Layers blend in order, each over the ones before it by its weight.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_set.h"
#include "engine/animation/pose_binding.h"
#include "engine/scene/component.h"

namespace hb {

class Animator : public Component {
    HB_COMPONENT(Animator)
    std::string controller;  // the animation file (data/animations/NAME.yaml)
    float speed = 1;

    // Uses a set directly (tests, tools) instead of the named file.
    void setController(std::shared_ptr<const AnimationSet> set);
    const AnimationSet* set() const { return set_.get(); }

    // Parameters by name. Setting an unknown name or the wrong type does nothing and returns false.
    bool setInteger(std::string_view name, int value);
    bool setBool(std::string_view name, bool value);
    // A trigger stays set until a transition uses it.
    bool setTrigger(std::string_view name);
    void fireTrigger(const std::string& name);  // the data files' "SetTrigger" operation
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int layerIndex(std::string_view name) const;
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    std::string currentState(int layer = 0) const;
    // How much of the current state's clip has played: 1 per loop.
    float normalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;

    // Advances by `dt` seconds and poses the objects (update does this with the frame time).
    void step(float dt);

    void awake() override;
    void update() override;

  private:
    struct Layer {
        int current = 0, previous = -1;
        float time = 0, previousTime = 0;
        float fade = 0, fadeElapsed = 0;
        float weight = 1;
    };
    bool set(std::string_view name, ParameterType type, float value);
    bool holds(const AnimatorCondition& c) const;
    void enter(Layer& layer, int state, float fade);
    float stateLength(int layer, int state) const;

    std::shared_ptr<const AnimationSet> set_;
    std::vector<float> values_;
    std::vector<Layer> layers_;
    PoseBinding binding_;
};

}  // namespace hb
