// An animator's state as it travels with an object's observed pose: its integer and boolean parameters
// (floats and triggers are not sent), a check value, then its layer weights.
//
// The room service interpolates every observed value between two received states, which suits a
// weight but not a pose number: between "run" (7) and "idle" (0) it would pass through "dead" and
// "laugh". So the state also carries the sum of the squares of the parameters. For the values of one
// received state that sum equals the sum of their squares; anywhere between two different states it
// is larger by t(1-t) times the summed squared changes, which is a tenth or more unless the moment
// shown lies within about a ninth of the way from one of them (closer still for bigger changes), where
// every value rounds to that state's. A copy applies the parameters only then, and keeps its previous
// pose in between, so a change shows at most one send interval late.
#pragma once

#include <vector>

namespace hb {

class Animator;

std::vector<float> packAnimator(const Animator& animator);
// False when the values do not fit this animator (another layout, not finite) or lie between two
// states; the parameters are then left as they were. Layer weights are applied whenever they fit.
bool applyAnimator(Animator& animator, const std::vector<float>& values);

}  // namespace hb
