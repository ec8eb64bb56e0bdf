// One animation file (data/animations/NAME.yaml): its clips and, for an Animator, the parameters and the
// layers of states that switch on them.
//
//     parameters: {BaseAnimation: int, Shoot: bool, Jump: trigger, Speed: float}
//     layers:
//       - name: Body
//         states: {Idle: Idle, Walk: {clip: Walk, speed: 1.2}, Dead: Die}
//         transitions:
//           - {to: Walk, when: BaseAnimation == 1, fade: 0.15}          # from any state
//           - {from: Walk, to: Idle, when: [BaseAnimation != 1], fade: 0.2}
//           - {from: Fire, to: Idle, exitTime: 1}                       # once the clip has played
//       - {name: Arms, weight: 1, states: {Aim: Aim, Fire: Fire}, transitions: [{to: Fire, when: Shoot}]}
//     clips: {Idle: {...}, Walk: {...}}
//
// A condition is "Name" (a bool that is true or a trigger that is set), "!Name", or "Name OP number" with
// OP one of == != > < >= <=. A layer starts in its first state unless it names `default`.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/data.h"

namespace hb {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorCondition {
    enum class Op { IsTrue, IsFalse, Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual };
    int parameter = 0;
    Op op = Op::IsTrue;
    float value = 0;
};

struct AnimatorTransition {
    int from = -1;  // a state index, or -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float fade = 0;       // seconds of cross-fade
    float exitTime = -1;  // fraction of the clip played before it may fire; below 0: at any time
};

struct AnimatorStateDef {
    std::string name;
    const AnimationClip* clip = nullptr;  // none: the state holds the rest pose
    float speed = 1;
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    int findState(std::string_view name) const;
};

struct AnimatorParameterDef {
    std::string name;
    ParameterType type;
};

class AnimationSet {
  public:
    std::string name;
    std::map<std::string, AnimationClip, std::less<>> clips;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;

    // Reads a whole file; throws DataError naming the file and line of the first fault (an unknown
    // parameter, state or clip included).
    static std::shared_ptr<const AnimationSet> fromData(std::string name, const Data& data);
    const AnimationClip* findClip(std::string_view clip) const;
    int findParameter(std::string_view parameter) const;
};

}  // namespace hb
