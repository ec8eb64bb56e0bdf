// A sound that plays from a scene object: a clip by name with volume, pitch, loop and how far it is
// placed in the world. With no audio device the source still keeps time, so game code that waits for
// a sound to end behaves the same on a silent machine.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace hb {

class AudioClip;
class AudioDevice;
struct VoiceParams;

class AudioSource final : public Component {
    HB_COMPONENT(AudioSource)

    // Data fields.
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0;   // 0 flat, 1 placed in the world
    float minDistance = 1;    // metres: full volume up to here
    float maxDistance = 500;  // metres: no further fading beyond here

    // Starts the clip from its beginning.
    void play();
    void stop();
    // Plays a clip over whatever this source is playing, at `volumeScale` of its volume.
    void playOneShot(const std::string& clipName, float volumeScale = 1);
    void playOneShotOp(const std::string& clipName) { playOneShot(clipName); }
    bool isPlaying() const;

    void setClip(std::string name);
    void setVolume(float v);
    void setPitch(float p);
    void setLoop(bool l);

    // Pushes the current settings and position to the mixer (the device calls it every frame).
    void refresh();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    const AudioClip* resolve(const std::string& name) const;
    VoiceParams params() const;

    AudioDevice* device_ = nullptr;
    uint32_t voice_ = 0;
    bool playing_ = false;
    double silentEnd_ = 0;  // when a silent source stops
};

}  // namespace hb
