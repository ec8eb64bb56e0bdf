// Reading an animation file: clips first, then parameters, then layers that refer to both.
#include "engine/animation/animation_set.h"

#include <sstream>

namespace hb {

int AnimatorLayerDef::findState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

const AnimationClip* AnimationSet::findClip(std::string_view clip) const {
    auto it = clips.find(clip);
    // The pointer leads into the map, whose elements do not move, so it stays good as long as the
    // set lives and the clip is not erased.
    return it == clips.end() ? nullptr : &it->second;
}

int AnimationSet::findParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

namespace {

// Turns a condition's text into a parameter index, an operation and a number. Words are split at
// white space: "Speed > 0.5" gives three, while "Speed>0.5" is one long name and fails as an
// unknown parameter. `extra` catches a fourth word.
AnimatorCondition readCondition(const AnimationSet& set, const Data& d) {
    std::istringstream in(d.text());
    std::string name, op, value, extra;
    in >> name >> op >> value >> extra;
    AnimatorCondition c;
    // The mark must touch the name, as in "!Shoot", since "! Shoot" leaves an empty name.
    bool negate = !name.empty() && name[0] == '!';
    if (negate) name.erase(0, 1);
    c.parameter = set.findParameter(name);
    if (c.parameter < 0) d.fail("no such parameter: " + name);
    ParameterType type = set.parameters[c.parameter].type;
    if (op.empty()) {
        if (type != ParameterType::Bool && type != ParameterType::Trigger)
            d.fail("a number parameter needs a comparison: " + d.text());
        c.op = negate ? AnimatorCondition::Op::IsFalse : AnimatorCondition::Op::IsTrue;
        return c;
    }
    if (negate || value.empty() || !extra.empty())
        d.fail("a condition is 'Name', '!Name' or 'Name OP number'");
    static const std::pair<const char*, AnimatorCondition::Op> ops[] = {
        {"==", AnimatorCondition::Op::Equal},          {"!=", AnimatorCondition::Op::NotEqual},
        {">", AnimatorCondition::Op::Greater},         {"<", AnimatorCondition::Op::Less},
        {">=", AnimatorCondition::Op::GreaterOrEqual}, {"<=", AnimatorCondition::Op::LessOrEqual}};
    bool found = false;
    for (auto& [text, o] : ops)
        if (op == text) {
            c.op = o;
            found = true;
        }
    if (!found) d.fail("unknown comparison: " + op);
    // Bools may be compared, because Animator keeps flags as 0 or 1: "Shoot == 1" is valid.
    if (type == ParameterType::Trigger) d.fail("a trigger cannot be compared: " + name);
    // Passing on the file and line lets a malformed number be reported where the condition stands.
    c.value = Data::scalar(value, d.file(), d.line()).asFloat();
    return c;
}

}  // namespace

std::shared_ptr<const AnimationSet> AnimationSet::fromData(std::string name, const Data& data) {
    data.requireKeys({"clips", "parameters", "layers"});
    auto set = std::make_shared<AnimationSet>();
    set->name = std::move(name);
    if (auto* clips = data.find("clips"))
        for (const auto& [clipName, clip] : clips->entries())
            set->clips.emplace(clipName, AnimationClip::fromData(clipName, clip));
    if (auto* params = data.find("parameters")) {
        for (const auto& [pname, type] : params->entries()) {
            static const std::pair<const char*, ParameterType> types[] = {
                {"float", ParameterType::Float},
                {"int", ParameterType::Int},
                {"bool", ParameterType::Bool},
                {"trigger", ParameterType::Trigger}};
            bool found = false;
            for (auto& [text, t] : types)
                if (type.text() == text) {
                    // A parameter's place in this list is its index, used by conditions and by
                    // Animator's values, so the order must not change once layers are read.
                    set->parameters.push_back({pname, t});
                    found = true;
                }
            if (!found) type.fail("a parameter is float, int, bool or trigger");
        }
    }
    if (auto* layers = data.find("layers")) {
        for (const Data& ld : layers->items()) {
            ld.requireKeys({"name", "weight", "default", "states", "transitions"});
            AnimatorLayerDef layer;
            // Numbered by the layers already finished: an unnamed second layer becomes "Layer1".
            layer.name = ld.has("name") ? ld.at("name").text() : "Layer" + std::to_string(set->layers.size());
            if (auto* w = ld.find("weight")) layer.weight = w->asFloat();
            for (const auto& [sname, sd] : ld.at("states").entries()) {
                AnimatorStateDef state{sname, nullptr, 1};
                // In the short form the entry itself is the clip's name. In the map form the name
                // is looked up under `clip`, and leaving it out gives a state without a clip.
                const Data* clipName = &sd;
                if (sd.isMap()) {
                    sd.requireKeys({"clip", "speed"});
                    clipName = sd.find("clip");
                    if (auto* sp = sd.find("speed")) state.speed = sp->asFloat();
                }
                if (clipName && !clipName->isNull()) {
                    // States point into this set's own clip map. Clips must therefore be read
                    // before layers, and copying a set would leave the copy's states pointing at
                    // the original's clips.
                    state.clip = set->findClip(clipName->text());
                    if (!state.clip) clipName->fail("no such clip: " + clipName->text());
                }
                layer.states.push_back(state);
            }
            // Animator indexes the state list with defaultState unchecked, so even the default of
            // 0 needs a state to refer to.
            if (layer.states.empty()) ld.fail("a layer needs at least one state");
            if (auto* def = ld.find("default")) {
                // Looked up only after the loop above has filled the states that findState
                // searches.
                layer.defaultState = layer.findState(def->text());
                if (layer.defaultState < 0) def->fail("no such state: " + def->text());
            }
            if (auto* ts = ld.find("transitions")) {
                for (const Data& td : ts->items()) {
                    td.requireKeys({"from", "to", "when", "fade", "exitTime"});
                    AnimatorTransition t;
                    // A missing `from` and the word "any" both leave -1, so a state called "any"
                    // cannot be named as a source.
                    if (auto* from = td.find("from"); from && from->text() != "any") {
                        t.from = layer.findState(from->text());
                        if (t.from < 0) from->fail("no such state: " + from->text());
                    }
                    const Data& to = td.at("to");
                    t.to = layer.findState(to.text());
                    if (t.to < 0) to.fail("no such state: " + to.text());
                    // A single condition and a list both end up in `conditions`, where all must
                    // hold together. Alternatives need a transition each.
                    if (auto* when = td.find("when")) {
                        if (when->isList())
                            for (const Data& c : when->items())
                                t.conditions.push_back(readCondition(*set, c));
                        else
                            t.conditions.push_back(readCondition(*set, *when));
                    }
                    // A negative fade becomes 0, an immediate switch.
                    if (auto* f = td.find("fade")) t.fade = std::max(0.0f, f->asFloat());
                    if (auto* e = td.find("exitTime")) t.exitTime = e->asFloat();
                    // With neither, nothing would hold the transition back and it would fire as
                    // soon as its source state allowed.
                    if (t.conditions.empty() && t.exitTime < 0)
                        td.fail("a transition needs `when` or `exitTime`");
                    // File order is kept because it is the priority: Animator takes the first
                    // transition that holds.
                    layer.transitions.push_back(std::move(t));
                }
            }
            set->layers.push_back(std::move(layer));
        }
    }
    return set;
}

}  // namespace hb
