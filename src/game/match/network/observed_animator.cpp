/*
 * Flattens an animator into a list of floats and writes such a list back into another animator. No
 * names travel, so both sides must walk the same parameters in the same order through the same
 * filter. An integer 7 and a true boolean on a one-layer animator pack as 7, 1, 50 and then the
 * layer's weight.
 */
#include "game/match/network/observed_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"

namespace hb {

namespace {
// Below this gap between the check value and the sum of squares the values are one state's.
constexpr float kSettledGap = 0.1f;
// Pose numbers are small; a wild value from the wire is clamped before it becomes an int.
constexpr float kLargestParameter = 1000;

bool sent(const AnimatorParameterDef& p) {
    return p.type == ParameterType::Int || p.type == ParameterType::Bool;
}

size_t sentCount(const AnimationSet& set) {
    return static_cast<size_t>(std::count_if(set.parameters.begin(), set.parameters.end(), sent));
}
}  // namespace

std::vector<float> packAnimator(const Animator& animator) {
    std::vector<float> out;
    const AnimationSet* set = animator.set();
    if (!set) return out;
    float squares = 0;
    for (const AnimatorParameterDef& p : set->parameters) {
        if (!sent(p)) continue;
        float v = p.type == ParameterType::Int ? static_cast<float>(animator.getInteger(p.name))
                                               : (animator.getBool(p.name) ? 1.0f : 0.0f);
        out.push_back(v);
        squares += v * v;
    }
    out.push_back(squares);
    for (int layer = 0; layer < animator.layerCount(); ++layer) out.push_back(animator.layerWeight(layer));
    return out;
}

bool applyAnimator(Animator& animator, const std::vector<float>& values) {
    const AnimationSet* set = animator.set();
    if (!set) return false;
    size_t count = sentCount(*set);
    // The exact size is checked before any indexing: the parameters, one check value, one weight
    // per layer.
    if (values.size() != count + 1 + static_cast<size_t>(animator.layerCount())) return false;
    // This has to come before the gap test below, because a NaN there compares false and would
    // pass as a settled state.
    if (!std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); })) return false;
    for (int layer = 0; layer < animator.layerCount(); ++layer)
        animator.setLayerWeight(layer,
                                std::clamp(values[count + 1 + static_cast<size_t>(layer)], 0.0f, 1.0f));
    float squares = 0;
    for (size_t i = 0; i < count; ++i) squares += values[i] * values[i];
    // Halfway from 7 to 0 the value is 3.5 and the check value 24.5, against a square of 12.25, so
    // the pose is refused; the layer weights above have already been applied.
    if (std::abs(values[count] - squares) >= kSettledGap) return false;
    size_t i = 0;
    for (const AnimatorParameterDef& p : set->parameters) {
        if (!sent(p)) continue;
        // The index advances only for parameters that were sent, which keeps it in step with the
        // packed order.
        float v = std::clamp(values[i++], -kLargestParameter, kLargestParameter);
        if (p.type == ParameterType::Int)
            animator.setInteger(p.name, static_cast<int>(std::lround(v)));
        else
            animator.setBool(p.name, v >= 0.5f);
    }
    return true;
}

}  // namespace hb
