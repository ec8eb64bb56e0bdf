// A keyframed clip: local position, rotation and scale of named objects below the animated one, over time.
//
// In data (one entry of a file's `clips`), each channel is a list of [time, x, y, z] keys; rotations are
// Euler degrees; values between keys are interpolated linearly (rotations along the shortest arc):
//
//     Fire:
//       loop: false
//       tracks:
//         Slide: {position: [[0, 0, 0, 0], [0.05, 0, 0, -0.08], [0.2, 0, 0, 0]]}
//         .: {rotation: [[0, 0, 0, 0], [0.05, -6, 0, 0], [0.2, 0, 0, 0]]}
//
// A track's key is a path of child names separated by '/'; "." is the animated object itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/data.h"
#include "engine/core/math.h"

namespace hb {

template <class T>
struct Keyframe {
    float time;
    T value;
};

// The local pose of one object; `mask` says which channels a clip or blend has set.
struct LocalPose {
    enum : int { kPosition = 1, kRotation = 2, kScale = 4 };
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    int mask = 0;
};

struct AnimationTrack {
    std::string path;
    std::vector<Keyframe<Vec3>> position;
    std::vector<Keyframe<Quat>> rotation;
    std::vector<Keyframe<Vec3>> scale;
    // The channels this track has, sampled at `time` seconds into the clip.
    LocalPose sample(float time) const;
};

class AnimationClip {
  public:
    std::string name;
    float length = 0;  // seconds; the last key's time unless the data gives one
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Reads one clip; throws DataError naming the file and line of a faulty key.
    static AnimationClip fromData(std::string name, const Data& data);
    // Where in the clip `elapsed` seconds of playing lands: wrapped when looping, held at the end if not.
    float clipTime(float elapsed) const;
};

// Linear and spherical interpolation between the keys around `t` (held before the first and after the last).
Vec3 sampleKeys(const std::vector<Keyframe<Vec3>>& keys, float t);
Quat sampleKeys(const std::vector<Keyframe<Quat>>& keys, float t);
// Blends `over` onto `base` with weight w, channel by channel, only where `over` has the channel; those
// channels count as set in `base` afterwards.
void blendPose(LocalPose& base, const LocalPose& over, float w);

}  // namespace hb
