/*
 * Keeps one sound bank per world and plays its entries by name. awake claims the world's slot and
 * gives each interface sound its own source, while all music shares the backgroundMusic source.
 * Volume changes arrive through the Settings signal, which SetVolume copies into the two volume
 * fields that later playback uses.
 */
#include "game/foundation/audio_manager.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/foundation/settings.h"

namespace hb {

namespace {
// The world's one bank, held as a service so that each client has its own.
struct AudioBankSlot {
    Handle<AudioManager> bank;
};
}  // namespace

HB_DEFINE_COMPONENT(AudioManager, "AudioManager") {
    t.field("sounds", &AudioManager::sounds)
        .field("music", &AudioManager::music)
        .field("backgroundMusic", &AudioManager::backgroundMusic)
        .field("musicVolume", &AudioManager::musicVolume)
        .field("soundsVolume", &AudioManager::soundsVolume)
        .op("Play", static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::Play))
        .op("PlayMusic", &AudioManager::PlayMusic);
}

AudioManager* AudioManager::instance(World& world) {
    auto* slot = world.services().find<AudioBankSlot>();
    return slot ? slot->bank.get() : nullptr;
}

void AudioManager::awake() {
    auto* slot = world().services().find<AudioBankSlot>();
    if (!slot) slot = &world().services().emplace<AudioBankSlot>();
    // The flag is set before the destroy call because onEnable relies on it. Returning here also
    // keeps the copy from replacing the slot or building sources.
    if (slot->bank && slot->bank.get() != this) {
        duplicate_ = true;
        object().destroy();
        return;
    }
    slot->bank = this;
    world().keepAcrossScenes(object().root());
    // A source assigned in the scene data is kept; one is added only when none was given.
    if (!backgroundMusic) {
        auto& source = object().add<AudioSource>();
        backgroundMusic = &source;
    }
    for (Sound& s : sounds) {
        // With a source per sound, clip, pitch and loop are set once here, and Play(name) only has
        // to refresh the volume.
        auto& source = object().add<AudioSource>();
        source.clip = s.clip;
        source.volume = soundsVolume;
        source.pitch = s.pitch;
        source.loop = s.loop;
        source.playOnAwake = s.playOnAwake;
        if (s.playOnAwake) source.play();
        s.source = &source;
    }
}

void AudioManager::onEnable() {
    // A rejected copy must not follow the volume settings, so it never subscribes.
    if (duplicate_) return;
    if (auto* settings = world().services().find<Settings>())
        volumeSubscription_ = settings->OnVolumeChanged.subscribe([this] { SetVolume(); });
}

void AudioManager::onDisable() {
    // The callback captures this, so the subscription must not outlive the enabled state.
    volumeSubscription_.reset();
}

void AudioManager::SetVolume() {
    auto* settings = world().services().find<Settings>();
    if (!settings) return;
    musicVolume = settings->GetMusicVolume();
    soundsVolume = settings->GetSoundsVolume();
    // Only the music source is updated at once. Interface sounds pick up soundsVolume the next
    // time Play starts them.
    if (backgroundMusic) backgroundMusic->setVolume(musicVolume);
}

Sound* AudioManager::findSound(const std::string& name) {
    // The first match wins, so a later sound with the same name is never reached.
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    world().log().warning("sound bank: no sound named \"{}\"", name);
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    Sound* s = findSound(name);
    if (!s || !s->source) return;
    s->source->setVolume(soundsVolume);
    s->source->play();
}

// Plays a bank sound on the caller's source and overwrites its clip, pitch, loop and volume. The
// sound's own source is not used, so it need not exist.
void AudioManager::Play(const std::string& name, AudioSource& source) {
    Sound* s = findSound(name);
    if (!s) return;
    source.setClip(s->clip);
    source.pitch = s->pitch;
    source.loop = s->loop;
    source.volume = soundsVolume;
    source.play();
}

void AudioManager::PlayMusic(const std::string& name) {
    // An empty name is a silent no-op, whereas an unknown one is logged after the loop.
    if (name.empty() || !backgroundMusic) return;
    for (const Sound& track : music) {
        if (track.name != name) continue;
        // Compares clips, not names: two tracks sharing a clip count as the same one, and the
        // second request leaves pitch and loop as they are.
        if (backgroundMusic->clip == track.clip) return;  // already this track: it keeps playing
        backgroundMusic->pitch = track.pitch;
        backgroundMusic->loop = track.loop;
        backgroundMusic->setClip(track.clip);
        backgroundMusic->play();
        return;
    }
    world().log().warning("sound bank: no music named \"{}\"", name);
}

}  // namespace hb
