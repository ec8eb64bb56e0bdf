/*
 * Plays one-shot sounds on three separate sources, for the menu, messages and background, and
 * skips a sound whose source is not set. A slot among the world's services holds the current
 * controller, so instance finds it without searching the scene.
 */
#include "game/foundation/audio_controller.h"

#include "engine/scene/world.h"

namespace hb {

namespace {
struct AudioControllerSlot {
    Handle<AudioController> controller;
};
}  // namespace

HB_DEFINE_COMPONENT(AudioController, "AudioController") {
    t.field("menu", &AudioController::menu)
        .field("messenger", &AudioController::messenger)
        .field("background", &AudioController::background)
        .field("messageIncome", &AudioController::messageIncome)
        .field("backgroundMusic", &AudioController::backgroundMusic)
        .field("buttonSounds", &AudioController::buttonSounds)
        .op("PlayBackgroundMusic", &AudioController::PlayBackgroundMusic)
        .op("PlayIncomeMessage", &AudioController::PlayIncomeMessage)
        .op("PlayButtonSound", &AudioController::PlayButtonSound);
}

AudioController* AudioController::instance(World& world) {
    auto* slot = world.services().find<AudioControllerSlot>();
    // Null until some controller has run awake, which creates the slot.
    return slot ? slot->controller.get() : nullptr;
}

void AudioController::awake() {
    auto* slot = world().services().find<AudioControllerSlot>();
    if (!slot) slot = &world().services().emplace<AudioControllerSlot>();
    // The latest controller to wake takes the slot, unlike AudioManager, where the first one keeps
    // it.
    slot->controller = this;
}

void AudioController::PlayBackgroundMusic(const std::string& music) {
    if (background) background->playOneShot(music.empty() ? backgroundMusic : music);
}

void AudioController::PlayIncomeMessage() {
    if (messenger) messenger->playOneShot(messageIncome);
}

void AudioController::PlayButtonSound(int id) {
    // With three sounds, ids 0 to 2 pass. Negative ids must be refused before the cast below,
    // which would turn -1 into a huge index.
    if (id < 0 || id >= static_cast<int>(buttonSounds.size()) || !menu) return;
    menu->playOneShot(buttonSounds[static_cast<size_t>(id)]);
}

}  // namespace hb
