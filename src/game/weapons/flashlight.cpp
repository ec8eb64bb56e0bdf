/*
 * Applies the turnOn state to a light, once at start and again, with a click sound, on each
 * flashLightOnOff call.
 */
#include "game/weapons/flashlight.h"

#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"

namespace hb {

HB_DEFINE_COMPONENT(Flashlight, "Flashlight") {
    t.field("turnOn", &Flashlight::turnOn)
        .field("flashLight", &Flashlight::flashLight)
        .field("OnOffAudio", &Flashlight::OnOffAudio)
        .op("flashLightOnOff", &Flashlight::flashLightOnOff);
}

void Flashlight::awake() {
    audio_ = object().get<AudioSource>();
}

void Flashlight::start() {
    if (flashLight) flashLight->setEnabled(turnOn);
}

void Flashlight::flashLightOnOff() {
    // The click needs both an AudioSource on this object and a sound name; setting the light
    // depends on neither.
    if (audio_ && !OnOffAudio.empty()) audio_->playOneShot(OnOffAudio);
    if (flashLight) flashLight->setEnabled(turnOn);
}

}  // namespace hb
