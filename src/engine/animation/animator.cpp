// Parameters, state switches and layer blending.
#include "engine/animation/animator.h"

#include <cmath>

#include "engine/animation/animation_library.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

HB_DEFINE_COMPONENT(Animator, "Animator") {
    t.field("controller", &Animator::controller).field("speed", &Animator::speed);
    t.op("SetTrigger", &Animator::fireTrigger);
}

void Animator::awake() {
    // A set already given through setController wins over the `controller` name.
    if (controller.empty() || set_) return;
    try {
        setController(AnimationLibrary::of(world()).get(controller));
    } catch (const DataError& e) {
        // The fault is reported instead of thrown on; set_ stays null, and step then does nothing.
        world().reportError("Animator on '" + object().name() + "'", e);
    }
}

void Animator::update() {
    step(world().deltaTime());
}

// Starts afresh: every parameter is 0 and each layer stands at time 0 in its default state with
// the weight from the data. values_ runs parallel to the set's parameters and layers_ to its
// layers, so both are rebuilt together. A null set leaves the animator idle.
void Animator::setController(std::shared_ptr<const AnimationSet> set) {
    set_ = std::move(set);
    values_.assign(set_ ? set_->parameters.size() : 0, 0.0f);
    layers_.clear();
    binding_.reset(&object());
    binding_.restoreUndriven = true;
    if (!set_) return;
    for (const auto& def : set_->layers) {
        Layer l;
        l.current = def.defaultState;
        l.weight = def.weight;
        layers_.push_back(l);
        for (const auto& s : def.states)
            if (s.clip) binding_.prepare(*s.clip);
    }
}

// Returns false, changing nothing, when there is no set, the name is unknown, or a flag meets a
// number. Storing 1.6 in an int parameter gives 2.
bool Animator::set(std::string_view name, ParameterType type, float value) {
    int i = set_ ? set_->findParameter(name) : -1;
    if (i < 0) return false;
    ParameterType actual = set_->parameters[i].type;
    // Bools and triggers are both flags; an int parameter takes a float rounded, a float takes an int.
    bool flag = type == ParameterType::Bool || type == ParameterType::Trigger;
    bool actualFlag = actual == ParameterType::Bool || actual == ParameterType::Trigger;
    if (flag != actualFlag) return false;
    values_[i] = actual == ParameterType::Int ? std::round(value) : value;
    return true;
}

bool Animator::setInteger(std::string_view name, int value) {
    return set(name, ParameterType::Int, static_cast<float>(value));
}
bool Animator::setBool(std::string_view name, bool value) {
    return set(name, ParameterType::Bool, value ? 1 : 0);
}
bool Animator::setTrigger(std::string_view name) {
    return set(name, ParameterType::Trigger, 1);
}
// The form without a result that the "SetTrigger" operation is bound to; an unknown name is
// silently ignored.
void Animator::fireTrigger(const std::string& name) {
    setTrigger(name);
}

float Animator::getFloat(std::string_view name) const {
    int i = set_ ? set_->findParameter(name) : -1;
    // A name that is not found reads as 0, just like a parameter never set.
    return i < 0 ? 0 : values_[i];
}
int Animator::getInteger(std::string_view name) const {
    return static_cast<int>(std::lround(getFloat(name)));
}
bool Animator::getBool(std::string_view name) const {
    return getFloat(name) != 0;
}

int Animator::layerIndex(std::string_view name) const {
    if (!set_) return -1;
    for (size_t i = 0; i < set_->layers.size(); ++i)
        if (set_->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::layerWeight(int layer) const {
    // Out-of-range layers are tolerated, so the -1 from layerIndex can be passed straight on.
    return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) layers_[layer].weight = glm::clamp(weight, 0.0f, 1.0f);
}

std::string Animator::currentState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return set_->layers[layer].states[layers_[layer].current].name;
}

float Animator::stateLength(int layer, int state) const {
    const AnimationClip* clip = set_->layers[layer].states[state].clip;
    return clip ? clip->length : 0;
}

// Not wrapped for loops: a 2-second clip after 5 seconds gives 2.5, so an exitTime of 1 still
// holds after the first round. A state without a clip, or with one of zero length, counts as fully
// played.
float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    float len = stateLength(layer, layers_[layer].current);
    return len > 0 ? layers_[layer].time / len : 1;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].previous >= 0;
}

// Only two states are ever blended. If a fade is still running, the state that was leaving is
// dropped and the current one takes its place, keeping its clock.
void Animator::enter(Layer& layer, int state, float fade) {
    if (fade > 0) {
        layer.previous = layer.current;
        layer.previousTime = layer.time;
        layer.fade = fade;
        layer.fadeElapsed = 0;
    } else {
        layer.previous = -1;
    }
    layer.current = state;
    layer.time = 0;
}

bool Animator::holds(const AnimatorCondition& c) const {
    // The index needs no check: readCondition accepts only parameters of the same set.
    float v = values_[c.parameter];
    switch (c.op) {
        case AnimatorCondition::Op::IsTrue:
            return v != 0;
        case AnimatorCondition::Op::IsFalse:
            return v == 0;
        case AnimatorCondition::Op::Equal:
            return v == c.value;
        case AnimatorCondition::Op::NotEqual:
            return v != c.value;
        case AnimatorCondition::Op::Greater:
            return v > c.value;
        case AnimatorCondition::Op::Less:
            return v < c.value;
        case AnimatorCondition::Op::GreaterOrEqual:
            return v >= c.value;
        case AnimatorCondition::Op::LessOrEqual:
            return v <= c.value;
    }
    return false;
}

void Animator::step(float dt) {
    if (!set_) return;
    // The animator's speed scales clocks and fades alike: at speed 2, a fade of 0.2 takes 0.1
    // seconds. A state's own speed affects only its clock.
    dt *= speed;
    binding_.begin();
    for (int li = 0; li < layerCount(); ++li) {
        const AnimatorLayerDef& def = set_->layers[li];
        Layer& layer = layers_[li];
        // The first transition whose conditions hold switches the state; a transition "from any state"
        // does not restart the state it leads to.
        for (const AnimatorTransition& t : def.transitions) {
            if (t.from >= 0 && t.from != layer.current) continue;
            if (t.from < 0 && t.to == layer.current) continue;
            // Tested on the clock as the previous step left it, since time advances further down.
            if (t.exitTime >= 0 && normalizedTime(li) < t.exitTime) continue;
            bool ok = true;
            for (const auto& c : t.conditions) ok = ok && holds(c);
            if (!ok) continue;
            // Triggers are used up only when their transition fires; until then they stay set.
            // Layers run in order, so a trigger taken by one layer is already 0 for the next in
            // the same step.
            for (const auto& c : t.conditions)
                if (set_->parameters[c.parameter].type == ParameterType::Trigger) values_[c.parameter] = 0;
            enter(layer, t.to, t.fade);
            // At most one switch per layer and step; the new state is then advanced by the whole
            // dt below.
            break;
        }

        const AnimatorStateDef& cur = def.states[layer.current];
        layer.time += dt * cur.speed;
        if (cur.clip && cur.clip->loop && cur.clip->length > 0 && layer.time > 1000 * cur.clip->length)
            layer.time = cur.clip->clipTime(layer.time);  // keep the clock small on long loops
        float fadeIn = 1;
        if (layer.previous >= 0) {
            layer.previousTime += dt * def.states[layer.previous].speed;
            layer.fadeElapsed += dt;
            // With a fade of 0.2 and 0.05 elapsed, the new state counts for 0.25.
            fadeIn = layer.fade > 0 ? glm::clamp(layer.fadeElapsed / layer.fade, 0.0f, 1.0f) : 1;
            if (fadeIn >= 1) layer.previous = -1;
        }

        // Pose this layer over what the earlier layers made, then blend it in by the layer's weight.
        std::vector<LocalPose> below = binding_.poses();
        // With the masks cleared, the bits set afterwards tell which channels this layer drives,
        // and blendPose below touches no others.
        for (auto& p : binding_.poses()) p.mask = 0;
        if (layer.previous >= 0) {
            const AnimatorStateDef& prev = def.states[layer.previous];
            // The outgoing clip goes in at full weight and the current one over it with fadeIn,
            // which makes the cross-fade. The order matters: swapped, the outgoing clip would
            // cover the current one.
            if (prev.clip) binding_.add(*prev.clip, prev.clip->clipTime(layer.previousTime), 1);
        }
        if (cur.clip) binding_.add(*cur.clip, cur.clip->clipTime(layer.time), fadeIn);
        std::vector<LocalPose> mine = binding_.poses();
        // Puts the lower layers' result back first, so that the layer weight blends from that pose
        // to this layer's finished one.
        binding_.poses() = below;
        for (size_t i = 0; i < mine.size(); ++i) blendPose(binding_.poses()[i], mine[i], layer.weight);
    }
    // Applied once after the last layer, so the blended result is what gets written, not each
    // layer's share.
    binding_.apply();
}

}  // namespace hb
