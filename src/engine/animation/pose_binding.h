// The objects a component animates, found by path below its own object, with their rest poses. Each
// evaluation starts from the rest pose, blends clips in, and writes only the channels some clip set.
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
};

}  // namespace hb
