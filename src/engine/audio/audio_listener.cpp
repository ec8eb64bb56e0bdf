/*
 * Looks up the world's audio device on awake, registers with it while enabled and passes on its
 * pose at once; without a device it does nothing.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_device.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

HB_DEFINE_COMPONENT(AudioListener, "AudioListener") {}

void AudioListener::awake() {
    device_ = world().services().find<AudioDevice>();
}

void AudioListener::onEnable() {
    if (!device_) return;
    device_->attach(*this);
    device_->setListener(transform().position(), transform().rotation());
}

void AudioListener::onDisable() {
    if (device_) device_->detach(*this);
}

}  // namespace hb
