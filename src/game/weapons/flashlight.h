// A light that a scene switches with a click: it starts in the authored state, and the switch
// operation plays the click and sets the light to that state.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class AudioSource;
class Light;

class Flashlight final : public Component {
    HB_COMPONENT(Flashlight)
  public:
    bool turnOn = false;
    Handle<Light> flashLight;
    std::string OnOffAudio;  // the click

    void flashLightOnOff();

    void awake() override;
    void start() override;

  private:
    Handle<AudioSource> audio_;
};

}  // namespace hb
