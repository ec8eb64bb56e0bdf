// Keyframe sampling and the clip's data form.
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace hb {

namespace {

// Shared by both sampleKeys overloads, which differ in `fallback` and `mix`. Keys must be sorted
// by time, as readKeys ensures. With keys at 0, 0.05 and 0.2, t = 0.1 lies between the last two,
// and f = 0.05 / 0.15, about 0.33.
template <class T, class Mix>
T sampleWith(const std::vector<Keyframe<T>>& keys, float t, T fallback, Mix mix) {
    if (keys.empty()) return fallback;
    // Besides holding the end values, these two returns ensure that the search below finds neither
    // the first key nor the end, so both `next` and `next - 1` can be read.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than t. Where two inner keys share a time, the second one
    // counts from that moment on, which makes a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const Keyframe<T>& k) { return v < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float f = span > 0 ? (t - prev->time) / span : 1.0f;
    return mix(prev->value, next->value, f);
}

// [time, x, y, z] lists, in time order.
std::vector<Keyframe<Vec3>> readKeys(const Data& list) {
    std::vector<Keyframe<Vec3>> keys;
    for (const Data& item : list.items()) {
        const auto& v = item.items();
        if (v.size() != 4) item.fail("a key is [time, x, y, z]");
        Keyframe<Vec3> k{v[0].asFloat(), {v[1].asFloat(), v[2].asFloat(), v[3].asFloat()}};
        // Equal times pass, so a channel may jump; only a step back in time is refused.
        if (!keys.empty() && k.time < keys.back().time) item.fail("keys must be in time order");
        if (k.time < 0) item.fail("a key's time cannot be negative");
        keys.push_back(k);
    }
    return keys;
}

}  // namespace

Vec3 sampleKeys(const std::vector<Keyframe<Vec3>>& keys, float t) {
    return sampleWith(keys, t, Vec3(0), [](Vec3 a, Vec3 b, float f) { return a + (b - a) * f; });
}

Quat sampleKeys(const std::vector<Keyframe<Quat>>& keys, float t) {
    // The fallback is written w first: the identity, no rotation.
    return sampleWith(keys, t, Quat(1, 0, 0, 0), [](Quat a, Quat b, float f) { return glm::slerp(a, b, f); });
}

// A channel without keys keeps its default value and its mask bit stays off, which is how
// blendPose knows to leave it alone.
LocalPose AnimationTrack::sample(float time) const {
    LocalPose p;
    if (!position.empty()) {
        p.position = sampleKeys(position, time);
        p.mask |= LocalPose::kPosition;
    }
    if (!rotation.empty()) {
        p.rotation = sampleKeys(rotation, time);
        p.mask |= LocalPose::kRotation;
    }
    if (!scale.empty()) {
        p.scale = sampleKeys(scale, time);
        p.mask |= LocalPose::kScale;
    }
    return p;
}

void blendPose(LocalPose& base, const LocalPose& over, float w) {
    // Keeps a weight outside 0 to 1 from overshooting the target. From 0 towards 2, a weight of
    // 0.25 gives 0.5.
    w = glm::clamp(w, 0.0f, 1.0f);
    if (over.mask & LocalPose::kPosition) base.position = base.position + (over.position - base.position) * w;
    if (over.mask & LocalPose::kRotation) base.rotation = glm::slerp(base.rotation, over.rotation, w);
    if (over.mask & LocalPose::kScale) base.scale = base.scale + (over.scale - base.scale) * w;
    base.mask |= over.mask;  // even at weight 0 the channel is ours: it goes back to the pose below
}

AnimationClip AnimationClip::fromData(std::string name, const Data& data) {
    data.requireKeys({"length", "loop", "tracks"});
    AnimationClip clip;
    clip.name = std::move(name);
    if (auto* loop = data.find("loop")) clip.loop = loop->asBool();
    float last = 0;
    if (auto* tracks = data.find("tracks")) {
        for (const auto& [path, channels] : tracks->entries()) {
            channels.requireKeys({"position", "rotation", "scale"});
            AnimationTrack track;
            track.path = path == "." ? "" : path;
            if (auto* p = channels.find("position")) track.position = readKeys(*p);
            if (auto* s = channels.find("scale")) track.scale = readKeys(*s);
            // Converted once here, so sampling works on quaternions. Keys at 0 and 360 degrees
            // become the same orientation; a full turn needs keys in between.
            if (auto* r = channels.find("rotation"))
                for (auto& k : readKeys(*r)) track.rotation.push_back({k.time, quatFromEuler(k.value)});
            // Keys are in time order, so back() is the latest of its channel. Position ending at
            // 0.2 and rotation at 0.5 give a length of 0.5.
            for (float t : {track.position.empty() ? 0 : track.position.back().time,
                            track.rotation.empty() ? 0 : track.rotation.back().time,
                            track.scale.empty() ? 0 : track.scale.back().time})
                last = std::max(last, t);
            clip.tracks.push_back(std::move(track));
        }
    }
    clip.length = last;
    if (auto* length = data.find("length")) {
        // A given length may exceed the last key, which holds the final pose before a loop
        // restarts, or cut the keys short.
        clip.length = length->asFloat();
        if (clip.length < 0) length->fail("a clip's length cannot be negative");
    }
    return clip;
}

float AnimationClip::clipTime(float elapsed) const {
    // Also keeps a zero length away from fmod.
    if (length <= 0) return 0;
    if (!loop) return glm::clamp(elapsed, 0.0f, length);
    float t = std::fmod(elapsed, length);
    // fmod keeps the sign of `elapsed`. With a length of 2, 5 gives 1, while -0.5 stays -0.5 and
    // is lifted to 1.5.
    return t < 0 ? t + length : t;
}

}  // namespace hb
