/*
 * Plays clips and streamed samples through OpenAL, on a sound card or on a loopback device that
 * renders into memory. A source is a kept voice, a one-shot, or idle in freeSources_ waiting for
 * reuse; buffers are cached per clip or recycled between streams. OpenAL works on one current
 * context, so methods select theirs before calling it. Once per frame lateFrame updates the
 * listener, refreshes the sources and collects finished one-shots.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"

namespace hb {

namespace {

ALCdevice* dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}

// Our frame looks along +z with +x to the right; the mixer's looks along -z.
Vec3 toMixerSpace(Vec3 v) {
    // Turns the depth axis round: a sound 5 units ahead, at (0, 0, 5), becomes (0, 0, -5).
    return {v.x, v.y, -v.z};
}

}  // namespace

AudioDevice::AudioDevice(Log& log, void* device, void* context, bool loopback, int sampleRate)
    : log_(log), device_(device), context_(context), loopback_(loopback), sampleRate_(sampleRate) {
    // Must come first, since the distance model set next applies to the current context. The
    // object owns the device and context from here on and closes both in its destructor.
    makeCurrent();
    // Sounds fade with distance as 1/d beyond their minimum distance and stop fading at the maximum.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Looked up at run time because it belongs to an extension; while it is null, render writes
    // silence.
    if (loopback_) renderFn_ = alcGetProcAddress(dev(device_), "alcRenderSamplesSOFT");
}

std::unique_ptr<AudioDevice> AudioDevice::open(Log& log) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log.info("audio: no output device, running silently");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        log.warning("audio: the output device refused a context, running silently");
        // No AudioDevice exists yet to close the device, so each failure path has to do it.
        alcCloseDevice(device);
        return nullptr;
    }
    // Stays at 44100 if the query writes nothing.
    ALCint rate = 44100;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<AudioDevice>(new AudioDevice(log, device, context, false, rate));
}

std::unique_ptr<AudioDevice> AudioDevice::openLoopback(Log& log, int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log.warning("audio: this mixer has no loopback device");
        return nullptr;
    }
    auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!openFn) return nullptr;
    ALCdevice* device = openFn(nullptr);
    if (!device) {
        log.warning("audio: could not open a loopback device");
        return nullptr;
    }
    // Pairs of name and value, ended by a 0. Stereo floats are asked for because render counts two
    // floats per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        log.warning("audio: the loopback device refused its format");
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(log, device, context, true, sampleRate));
}

// The services take ownership and the world calls the device each frame; the returned pointer is
// only for use. A null device is accepted and installs nothing.
AudioDevice* AudioDevice::install(World& world, std::unique_ptr<AudioDevice> device) {
    if (!device) return nullptr;
    AudioDevice& d = world.services().add<AudioDevice>(std::move(device));
    world.addSystem(d);
    return &d;
}

AudioDevice::~AudioDevice() {
    makeCurrent();
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (uint32_t s : voices_) alDeleteSources(1, &s);
    for (uint32_t s : oneShots_) alDeleteSources(1, &s);
    for (uint32_t s : freeSources_) alDeleteSources(1, &s);
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    for (auto& [voice, stream] : streams_)
        for (uint32_t b : stream.queued) alDeleteBuffers(1, &b);
    for (uint32_t b : spareBuffers_) alDeleteBuffers(1, &b);
    // A context should not be current when it is destroyed, and the device can be closed only
    // after its contexts are gone.
    if (alcGetCurrentContext() == ctx(context_)) alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
    alcCloseDevice(dev(device_));
}

void AudioDevice::makeCurrent() const {
    // Several devices may live in one process, each with its own context, so the current one may
    // belong to another.
    if (alcGetCurrentContext() != ctx(context_)) alcMakeContextCurrent(ctx(context_));
}

// The caller's array must hold frames * 2 floats, left and right interleaved.
void AudioDevice::render(float* out, size_t frames) {
    if (!renderFn_) {
        std::fill(out, out + frames * 2, 0.0f);
        return;
    }
    makeCurrent();
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderFn_)(dev(device_), out, static_cast<ALCsizei>(frames));
}

// Only stores the pose. Voices are placed relative to it when their parameters are next set, so
// one that is already playing does not move until then.
void AudioDevice::setListener(Vec3 position, Quat rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

uint32_t AudioDevice::takeSource() {
    if (!freeSources_.empty()) {
        uint32_t source = freeSources_.back();
        freeSources_.pop_back();
        return source;
    }
    uint32_t source = 0;
    // Clears an older error, so that the check below speaks for this call alone. 0 means that no
    // source could be had.
    alGetError();
    alGenSources(1, &source);
    return alGetError() == AL_NO_ERROR ? source : 0;
}

AudioDevice::Voice AudioDevice::createVoice() {
    makeCurrent();
    uint32_t source = takeSource();
    if (!source) {
        log_.warning("audio: out of voices");
        return 0;
    }
    // The voice handed out is the OpenAL source's own number; 0 stands for no voice, and the voice
    // methods do nothing with it.
    voices_.push_back(source);
    return source;
}

void AudioDevice::destroyVoice(Voice voice) {
    if (!voice) return;
    makeCurrent();
    alSourceStop(voice);
    // Stream buffers go back to the spare list and any clip buffer is detached before the source
    // becomes free, so its next user starts with an empty one.
    unqueueStream(voice, true);
    alSourcei(voice, AL_BUFFER, 0);
    std::erase(voices_, voice);
    freeSources_.push_back(voice);
}

// Uploads a clip the first time it is played and returns the cached buffer after that. The cache
// goes by the clip's address, not its name, so two clips of the same name get a buffer each.
uint32_t AudioDevice::bufferFor(const AudioClip& clip) {
    auto it = buffers_.find(&clip);
    if (it != buffers_.end()) return it->second;
    uint32_t buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    // The sound library keeps its own copy of every clip played; 16-bit samples, as a sound card
    // plays them, take half the memory of the clip's floats (a music loop is several megabytes).
    ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    std::vector<int16_t> pcm(clip.samples().size());
    // Clamping comes before the scaling, as a louder sample would not fit 16 bits: 0.5 becomes
    // 16384, and 1.5 is cut to 1 and becomes 32767.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(clip.samples()[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        log_.warning("audio: could not upload clip '{}'", clip.name());
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    // A failure is stored as 0 too, so a clip that cannot be uploaded warns once and is not tried
    // again.
    buffers_[&clip] = buffer;
    return buffer;
}

void AudioDevice::setParams(uint32_t source, const VoiceParams& p) {
    alSourcef(source, AL_GAIN, std::max(0.0f, p.gain));
    // The pitch is kept above zero.
    alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.01f, 4.0f));
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // Every source is placed relative to the listener, so a partly spatial sound is simply drawn
    // towards the listener's head.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    float blend = std::clamp(p.spatialBlend, 0.0f, 1.0f);
    // The offset is turned into the listener's frame and then shortened by the blend. A sound 10
    // ahead with a blend of 0.5 is placed 5 ahead, so with a minimum distance of 1 it plays at 1/5
    // of its gain instead of 1/10.
    Vec3 local = glm::inverse(listenerRotation_) * (p.position - listenerPosition_);
    Vec3 at = toMixerSpace(local * blend);
    alSource3f(source, AL_POSITION, at.x, at.y, at.z);
    float minDistance = std::max(0.01f, p.minDistance);
    alSourcef(source, AL_REFERENCE_DISTANCE, minDistance);
    // The maximum is never below the minimum, even if the parameters have them the wrong way
    // round.
    alSourcef(source, AL_MAX_DISTANCE, std::max(minDistance, p.maxDistance));
    // A sound with no spatial part sits at the listener's head and does not fade at all.
    alSourcef(source, AL_ROLLOFF_FACTOR, blend > 0 ? 1.0f : 0.0f);
}

void AudioDevice::play(Voice voice, const AudioClip& clip, const VoiceParams& params) {
    if (!voice) return;
    makeCurrent();
    // The voice must be stopped and its stream dropped first, since OpenAL does not accept a new
    // buffer on a playing source. If the upload then fails, the voice stays silent.
    alSourceStop(voice);
    unqueueStream(voice, true);
    uint32_t buffer = bufferFor(clip);
    if (!buffer) return;
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    setParams(voice, params);
    alSourcePlay(voice);
}

// Changes a voice while it plays, without restarting it.
void AudioDevice::apply(Voice voice, const VoiceParams& params) {
    if (!voice) return;
    makeCurrent();
    setParams(voice, params);
}

void AudioDevice::stop(Voice voice) {
    if (!voice) return;
    makeCurrent();
    // Only stops the sound; the clip or stream buffers stay with the voice until play, queue or
    // destroyVoice deals with them.
    alSourceStop(voice);
}

bool AudioDevice::isPlaying(Voice voice) const {
    if (!voice) return false;
    makeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioDevice::playOneShot(const AudioClip& clip, const VoiceParams& params) {
    // Finished one-shots are collected first, so that their sources can serve this one.
    reapOneShots();
    makeCurrent();
    uint32_t buffer = bufferFor(clip);
    if (!buffer) return;
    uint32_t source = takeSource();
    if (!source) return;  // every voice is busy: drop this one
    VoiceParams once = params;
    // A looping one-shot would never stop, and so its source would never be collected.
    once.loop = false;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    setParams(source, once);
    alSourcePlay(source);
    oneShots_.push_back(source);
}

void AudioDevice::reapOneShots() {
    makeCurrent();
    std::erase_if(oneShots_, [this](uint32_t s) {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return false;
        // The source lets go of its clip's buffer before it joins the free list.
        alSourcei(s, AL_BUFFER, 0);
        freeSources_.push_back(s);
        return true;
    });
}

// Takes back the played blocks of a stream, or with `all` stops it and takes back every block and
// its record. The queued and frames lists mirror OpenAL's queue, oldest first, and must change
// together.
void AudioDevice::unqueueStream(uint32_t source, bool all) {
    auto it = streams_.find(source);
    if (it == streams_.end()) return;
    Stream& s = it->second;
    ALint processed = 0;
    if (all) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);  // detaches every queued buffer of a stopped source
        processed = static_cast<ALint>(s.queued.size());
    } else {
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        if (processed > 0) {
            std::vector<ALuint> done(static_cast<size_t>(processed));
            // The returned numbers are not needed: OpenAL hands blocks back in the order they were
            // queued, which the list below already has.
            alSourceUnqueueBuffers(source, processed, done.data());
        }
    }
    for (ALint i = 0; i < processed && !s.queued.empty(); ++i) {
        spareBuffers_.push_back(s.queued.front());
        s.queuedFrames -= s.frames.front();
        s.queued.erase(s.queued.begin());
        s.frames.erase(s.frames.begin());
    }
    if (all) streams_.erase(it);
}

// Adds a block of mono samples to a voice's stream and starts the voice if needed. The first block
// turns the voice into a stream; play or destroyVoice ends that.
void AudioDevice::queue(Voice voice, std::span<const float> mono, int sampleRate) {
    if (!voice || mono.empty() || sampleRate <= 0) return;
    makeCurrent();
    if (!streams_.contains(voice)) {
        // A voice that played a clip holds it as a static buffer; a stream needs it cleared.
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, 0);
        streams_[voice];
    }
    // Done before a buffer is chosen, so a block that has just finished can be refilled instead of
    // making a new one.
    unqueueStream(voice, false);
    uint32_t buffer = 0;
    if (!spareBuffers_.empty()) {
        buffer = spareBuffers_.back();
        spareBuffers_.pop_back();
    } else {
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return;
    }
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, mono.data(),
                 static_cast<ALsizei>(mono.size() * sizeof(float)), sampleRate);
    // The samples were copied into the buffer above, so the caller may reuse its array once this
    // returns.
    alSourceQueueBuffers(voice, 1, &buffer);
    Stream& s = streams_[voice];
    s.queued.push_back(buffer);
    s.frames.push_back(mono.size());
    s.queuedFrames += mono.size();
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // A voice stops by itself when its blocks run out, so late samples have to start it again.
    if (state != AL_PLAYING) alSourcePlay(voice);
}

size_t AudioDevice::queuedFrames(Voice voice) const {
    auto it = streams_.find(voice);
    if (it == streams_.end()) return 0;
    makeCurrent();
    ALint processed = 0, offset = 0;
    alGetSourcei(voice, AL_BUFFERS_PROCESSED, &processed);
    alGetSourcei(voice, AL_SAMPLE_OFFSET, &offset);
    size_t done = 0;
    for (ALint i = 0; i < processed && i < static_cast<ALint>(it->second.frames.size()); ++i)
        done += it->second.frames[static_cast<size_t>(i)];
    done += static_cast<size_t>(std::max(0, offset));
    // The counts are unsigned, so the comparison keeps the difference from wrapping round below 0.
    return it->second.queuedFrames > done ? it->second.queuedFrames - done : 0;
}

void AudioDevice::detach(AudioListener& listener) {
    // Only the listener in use is cleared, so an old one that goes away does not unset its
    // successor.
    if (listener_ == &listener) listener_ = nullptr;
}

void AudioDevice::lateFrame(float) {
    // Comes before the sources are refreshed, so voices placed there use this frame's position.
    // Without a listener the last pose stays in force.
    if (listener_) setListener(listener_->transform().position(), listener_->transform().rotation());
    for (AudioSource* source : sources_) source->refresh();
    reapOneShots();
}

}  // namespace hb
