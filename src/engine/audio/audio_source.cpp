/*
 * Turns a clip name and the source's settings into calls on the world's audio device, and keeps a
 * clock of its own for when there is no device or voice. play resolves the name, notes when the
 * clip would end, then takes a voice on first use and keeps it for later plays. The setters push
 * changes to that voice through refresh. awake has to run before the rest, since it finds the
 * device.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/clip_library.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

HB_DEFINE_COMPONENT(AudioSource, "AudioSource") {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("PlayOneShot", &AudioSource::playOneShotOp);
}

void AudioSource::awake() {
    device_ = world().services().find<AudioDevice>();
}

void AudioSource::onEnable() {
    if (device_) device_->attach(*this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    if (device_) device_->detach(*this);
}

void AudioSource::onDestroy() {
    if (!device_) return;
    device_->detach(*this);
    device_->destroyVoice(voice_);
    voice_ = 0;
}

const AudioClip* AudioSource::resolve(const std::string& name) const {
    // An empty name is a source with nothing to play and gives no warning. Looking up a recipe's
    // clip may synthesise it, so the first play of a sound costs more than later ones.
    if (name.empty()) return nullptr;
    auto* library = world().services().find<ClipLibrary>();
    const AudioClip* c = library ? library->find(name) : nullptr;
    if (!c) world().log().warning("audio: no clip '{}' for '{}'", name, object().name());
    return c;
}

VoiceParams AudioSource::params() const {
    VoiceParams p;
    p.gain = std::max(0.0f, volume);
    p.pitch = pitch;
    p.loop = loop;
    p.spatialBlend = spatialBlend;
    p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::play() {
    const AudioClip* c = resolve(clip);
    if (!c) {
        stop();
        return;
    }
    playing_ = true;
    // Bounds the speed used for the clock, so that a pitch of 0 does not divide by zero. A 3 s
    // clip at pitch 2 ends after 1.5 s.
    float speed = std::clamp(pitch, 0.01f, 4.0f);
    silentEnd_ =
        loop ? std::numeric_limits<double>::infinity() : world().unscaledTime() + c->length() / speed;
    if (!device_) return;
    if (!voice_) voice_ = device_->createVoice();
    device_->play(voice_, *c, params());
}

void AudioSource::stop() {
    playing_ = false;
    if (device_) device_->stop(voice_);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    const AudioClip* c = resolve(clipName);
    if (!c || !device_) return;
    VoiceParams p = params();
    p.gain *= std::max(0.0f, volumeScale);
    device_->playOneShot(*c, p);
}

bool AudioSource::isPlaying() const {
    // playing_ stays true after a clip runs out, so the voice or the clock has the last word.
    if (!playing_) return false;
    if (device_ && voice_) return device_->isPlaying(voice_);
    return world().unscaledTime() < silentEnd_;
}

void AudioSource::setClip(std::string name) {
    // The same name again leaves the sound running; a new one stops it and waits for play.
    if (name != clip) stop();
    clip = std::move(name);
}

void AudioSource::setVolume(float v) {
    volume = v;
    refresh();
}

void AudioSource::setPitch(float p) {
    pitch = p;
    refresh();
}

void AudioSource::setLoop(bool l) {
    loop = l;
    refresh();
}

void AudioSource::refresh() {
    if (device_ && voice_) device_->apply(voice_, params());
}

}  // namespace hb
