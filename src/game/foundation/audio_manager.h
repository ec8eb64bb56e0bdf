// The sound bank of a client: plays named interface sounds and music tracks at the volumes chosen in
// Settings. The sounds and tracks are data of the bank's scene object; game code asks by name only.
// The first bank of a world lives for the whole run; a later copy removes itself.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace hb {

class Settings;

// One named sound of the bank.
struct Sound {
    std::string name;
    std::string clip;
    float volume = 1;  // kept for the data files; the settings volume applies
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    Handle<AudioSource> source;  // made at start for interface sounds

    static void fields(RecordBuilder<Sound>& b) {
        b.field("name", &Sound::name)
            .field("clip", &Sound::clip)
            .field("volume", &Sound::volume)
            .field("pitch", &Sound::pitch)
            .field("loop", &Sound::loop)
            .field("playOnAwake", &Sound::playOnAwake);
    }
};

class AudioManager final : public Component {
    HB_COMPONENT(AudioManager)

    std::vector<Sound> sounds;
    std::vector<Sound> music;
    Handle<AudioSource> backgroundMusic;
    float musicVolume = 0.15f;
    float soundsVolume = 0.5f;

    // The world's bank, or nullptr before one woke.
    static AudioManager* instance(World& world);

    void SetVolume();
    void Play(const std::string& name);
    void Play(const std::string& name, AudioSource& source);
    void PlayMusic(const std::string& name);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    Sound* findSound(const std::string& name);
    Subscription volumeSubscription_;
    bool duplicate_ = false;
};

}  // namespace hb
