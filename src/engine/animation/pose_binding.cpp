/*
 * Resolves track paths to objects once and gives each found object an index shared by the target,
 * rest, pose and driven arrays. An evaluation runs begin, then add for each clip, then apply;
 * reset must come first, as it sets the root that paths are searched from. Rest poses are taken
 * when a path is first bound, so binding should happen before anything animates the object.
 */
#include "engine/animation/pose_binding.h"

#include "engine/scene/object.h"

namespace hb {

void PoseBinding::reset(Object* root) {
    root_ = root;
    index_.clear();
    targets_.clear();
    rest_.clear();
    poses_.clear();
    driven_.clear();
}

int PoseBinding::bind(const std::string& path) {
    if (auto it = index_.find(path); it != index_.end()) return it->second;
    Object* target = root_ ? root_->find(path) : nullptr;
    int i = -1;
    if (target) {
        i = static_cast<int>(targets_.size());
        targets_.emplace_back(target);
        Transform& t = target->transform();
        LocalPose rest{t.localPosition(), t.localRotation(), t.localScale(), 0};
        rest_.push_back(rest);
        poses_.push_back(rest);
        driven_.push_back(0);
    }
    // The path is stored even when i is -1, and add then passes over that track.
    index_.emplace(path, i);  // a missing child is looked up once, then skipped
    return i;
}

void PoseBinding::prepare(const AnimationClip& clip) {
    for (const AnimationTrack& track : clip.tracks) bind(track.path);
}

// The rest poses were stored with a mask of 0, so this copy also clears the channels set by the
// evaluation before.
void PoseBinding::begin() {
    poses_ = rest_;
}

void PoseBinding::add(const AnimationClip& clip, float time, float w) {
    for (const AnimationTrack& track : clip.tracks) {
        int i = bind(track.path);
        if (i >= 0) blendPose(poses_[i], track.sample(time), w);
    }
}

void PoseBinding::apply() {
    for (size_t i = 0; i < targets_.size(); ++i) {
        Object* o = targets_[i].get();
        const LocalPose& p = poses_[i];
        // An unset channel holds the rest value.
        uint8_t mask = restoreUndriven ? p.mask | (driven_[i] & ~p.mask) : p.mask;
        // Keeps only this evaluation's channels, so a restored one is written once. If position
        // and rotation were driven before and only rotation is now, position goes back to rest
        // here and is left alone next time.
        driven_[i] = p.mask;
        // The handle gives null when its object is gone; the entry stays so that the other indices
        // still hold.
        if (!o || !mask) continue;
        Transform& t = o->transform();
        if (mask & LocalPose::kPosition) t.setLocalPosition(p.position);
        if (mask & LocalPose::kRotation) t.setLocalRotation(p.rotation);
        if (mask & LocalPose::kScale) t.setLocalScale(p.scale);
    }
}

}  // namespace hb
