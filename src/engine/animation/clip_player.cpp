// Clip playback by name.
#include "engine/animation/clip_player.h"

#include "engine/animation/animation_library.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

template <>
struct EnumNames<ClipPlayer::WrapMode> {
    // The names stand in the enumerators' order, Default, Once, Loop, so a new mode needs its name
    // at the same position.
    static constexpr std::array<std::string_view, 3> names{"Default", "Once", "Loop"};
};

HB_DEFINE_COMPONENT(ClipPlayer, "ClipPlayer") {
    t.field("clips", &ClipPlayer::clips)
        .field("clip", &ClipPlayer::clip)
        .field("playAutomatically", &ClipPlayer::playAutomatically)
        .field("wrapMode", &ClipPlayer::wrapMode);
    t.op("Play", &ClipPlayer::playClip)
        .op("Stop", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::stop))
        .op("Rewind", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::rewind));
}

void ClipPlayer::awake() {
    // A set handed over through setClips before this runs is kept, and the named file is then not
    // loaded.
    if (clips.empty() || set_) return;
    // A faulty file is reported against the object's name instead of stopping the caller; the
    // player then has no states, so play returns false.
    try {
        setClips(AnimationLibrary::of(world()).get(clips));
    } catch (const DataError& e) {
        world().reportError("ClipPlayer on '" + object().name() + "'", e);
    }
}

void ClipPlayer::start() {
    if (playAutomatically) play();
}

void ClipPlayer::update() {
    step(world().deltaTime());
}

// Replaces the whole set, dropping every clock, speed and playing flag. The states point into the
// set's clips, and set_ shares its ownership so that those pointers stay valid. A null set leaves
// a player without clips.
void ClipPlayer::setClips(std::shared_ptr<const AnimationSet> set) {
    set_ = std::move(set);
    states_.clear();
    binding_.reset(&object());
    if (!set_) return;
    for (const auto& [name, c] : set_->clips) {
        states_[name].clip = &c;
        // Binding now also records the objects' present transforms as their rest poses, before any
        // clip has moved them.
        binding_.prepare(c);
    }
}

ClipPlayer::ClipState* ClipPlayer::state(std::string_view name) {
    auto it = states_.find(name);
    return it == states_.end() ? nullptr : &it->second;
}

const ClipPlayer::ClipState* ClipPlayer::state(std::string_view name) const {
    auto it = states_.find(name);
    return it == states_.end() ? nullptr : &it->second;
}

bool ClipPlayer::has(std::string_view name) const {
    return state(name) != nullptr;
}

bool ClipPlayer::loops(const ClipState& s) const {
    if (wrapMode == WrapMode::Default) return s.clip->loop;
    return wrapMode == WrapMode::Loop;
}

bool ClipPlayer::play() {
    return play(clip);
}

void ClipPlayer::playClip(const std::string& name) {
    play(name);
}

// An unknown name returns before anything changes, so the clip that was playing goes on.
bool ClipPlayer::play(const std::string& name) {
    ClipState* s = state(name);
    if (!s) return false;
    for (auto& [n, other] : states_)
        if (&other != s) other.playing = false;
    // A clip that was cut short by another keeps its old clock, so it is reset here. One that is
    // already playing is left alone: asked for again at 0.4 s, it carries on from 0.4 s.
    if (!s->playing) s->time = 0;
    s->playing = true;
    return true;
}

// Only the clocks and flags change; the objects keep the pose that was last written to them.
void ClipPlayer::stop() {
    for (auto& [n, s] : states_) {
        s.playing = false;
        s.time = 0;
    }
}

void ClipPlayer::rewind() {
    for (auto& [n, s] : states_) s.time = 0;
}

void ClipPlayer::rewind(const std::string& name) {
    if (ClipState* s = state(name)) s->time = 0;
}

bool ClipPlayer::isPlaying() const {
    for (const auto& [n, s] : states_)
        if (s.playing) return true;
    return false;
}

bool ClipPlayer::isPlaying(const std::string& name) const {
    const ClipState* s = state(name);
    return s && s->playing;
}

void ClipPlayer::setSpeed(const std::string& name, float speed) {
    if (ClipState* s = state(name)) s->speed = speed;
}

// Moves the playing clip's clock by dt times its speed, picks the time to sample and writes the
// pose. play() leaves at most one clip playing, so the loop poses the objects once at most.
void ClipPlayer::step(float dt) {
    for (auto& [n, s] : states_) {
        if (!s.playing) continue;
        s.time += dt * s.speed;
        float length = s.clip->length;
        float at = s.time;
        if (loops(s)) {
            at = s.clip->clipTime(s.time);
            // The clock is folded back only after 1000 loops: a 2 s clip runs on to 2000 s first.
            // A float loses fine steps as it grows, which would make the motion uneven.
            if (length > 0 && s.time > 1000 * length) s.time = at;  // keep the clock small on long loops
        } else if (s.time >= length || s.time < 0) {
            // Played once: show the last frame (the first when playing backwards) and stop.
            at = s.time < 0 ? 0 : length;
            // The clock returns to 0 while the pose stays at the end. With a length of 1.5, a
            // clock of 1.45 and a dt of 0.1 give 1.55, so the pose is sampled at 1.5 and the clip
            // stops.
            s.playing = false;
            s.time = 0;
        }
        binding_.begin();
        binding_.add(*s.clip, at, 1);
        binding_.apply();
    }
}

}  // namespace hb
