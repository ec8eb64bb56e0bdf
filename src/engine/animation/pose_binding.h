// The objects a component animates, found by path below its own object, with their rest poses. Each
// evaluation starts from the rest pose, blends clips in, and writes the channels some clip set. With
// `restoreUndriven` (a state machine, whose states drive different channels) it also writes once, back
// at rest, those that the last evaluation set and this one no longer does, so that a pose such as a
// fall does not outlast its state; a single clip's channels keep its last pose instead.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/handle.h"

namespace hb {

class Object;

class PoseBinding {
  public:
    void reset(Object* root);
    bool restoreUndriven = false;
    // Finds the targets of a clip's tracks now, so that later evaluations do not add any.
    void prepare(const AnimationClip& clip);
    // Every target back to its rest pose, no channel set.
    void begin();
    // Blends a clip sampled at `time` into the current poses with weight w.
    void add(const AnimationClip& clip, float time, float w);
    // Writes the blended channels to the objects.
    void apply();

    std::vector<LocalPose>& poses() { return poses_; }

  private:
    int bind(const std::string& path);
    Object* root_ = nullptr;
    std::map<std::string, int, std::less<>> index_;
    std::vector<Handle<Object>> targets_;
    std::vector<LocalPose> rest_, poses_;
    std::vector<uint8_t> driven_;  // the channels each target's last evaluation set
};

}  // namespace hb
