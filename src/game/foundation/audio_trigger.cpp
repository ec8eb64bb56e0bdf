/*
 * Subscribes PlaySound to the button's click on enable and plays the sound through the world's
 * AudioManager, staying silent when there is no bank.
 */
#include "game/foundation/audio_trigger.h"

#include "engine/ui/button.h"

#include "engine/scene/world.h"
#include "game/foundation/audio_manager.h"

namespace hb {

HB_DEFINE_COMPONENT(AudioTrigger, "AudioTrigger") {
    t.field("soundName", &AudioTrigger::soundName).op("PlaySound", &AudioTrigger::PlaySound);
}

void AudioTrigger::PlaySound() {
    if (auto* bank = AudioManager::instance(world()))
        bank->Play(soundName == SoundName::listButton ? "List Button" : "Menu Button");
}

void AudioTrigger::onEnable() {
    // Without a Button nothing is subscribed, but PlaySound remains available as an operation.
    if (auto* button = object().get<Button>())
        clickSubscription_ = button->clicked.subscribe([this] { PlaySound(); });
}

}  // namespace hb
