// Plays an animation file's clips by name, one at a time: a weapon's fire, reload and draw, a door that
// swings open. Playing a clip stops the others; a clip that plays once stops on its last frame.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/animation/animation_set.h"
#include "engine/animation/pose_binding.h"
#include "engine/scene/component.h"

namespace hb {

class ClipPlayer : public Component {
    HB_COMPONENT(ClipPlayer)
    enum class WrapMode { Default, Once, Loop };  // Default: as the clip says
    std::string clips;                            // the animation file whose clips it plays
    std::string clip;                             // the clip that play() and playAutomatically use
    bool playAutomatically = false;
    WrapMode wrapMode = WrapMode::Default;

    void setClips(std::shared_ptr<const AnimationSet> set);
    bool has(std::string_view name) const;
    // Starts a clip (from its start unless it is already playing); false when there is no such clip.
    bool play();
    bool play(const std::string& name);
    void playClip(const std::string& name);  // the data files' "Play" operation
    void stop();
    // Back to the start of the clip, playing or not.
    void rewind();
    void rewind(const std::string& name);
    bool isPlaying() const;
    bool isPlaying(const std::string& name) const;
    void setSpeed(const std::string& name, float speed);

    void step(float dt);
    void awake() override;
    void start() override;
    void update() override;

  private:
    struct ClipState {
        const AnimationClip* clip = nullptr;
        float time = 0;
        float speed = 1;
        bool playing = false;
    };
    ClipState* state(std::string_view name);
    const ClipState* state(std::string_view name) const;
    bool loops(const ClipState& s) const;

    std::shared_ptr<const AnimationSet> set_;
    std::map<std::string, ClipState, std::less<>> states_;
    PoseBinding binding_;
};

}  // namespace hb
