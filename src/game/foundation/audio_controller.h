// An older menu sound player kept as a scene component: scenes may bind its operations to interface
// events. Each sound plays once over whatever its source is playing.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace hb {

class AudioController final : public Component {
    HB_COMPONENT(AudioController)

    Handle<AudioSource> menu, messenger, background;
    std::string messageIncome, backgroundMusic;  // clip names
    std::vector<std::string> buttonSounds;

    static AudioController* instance(World& world);

    // Plays `music` once on the background source, or the default track when it is empty.
    void PlayBackgroundMusic(const std::string& music);
    void PlayIncomeMessage();
    // Ids outside the list play nothing.
    void PlayButtonSound(int id);

    void awake() override;
};

}  // namespace hb
