// The ears of the world: sources are heard from this object's position and facing. One per world;
// the most recently enabled listener wins.
#pragma once

#include "engine/scene/component.h"

namespace hb {

class AudioDevice;

class AudioListener final : public Component {
    HB_COMPONENT(AudioListener)

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    AudioDevice* device_ = nullptr;
};

}  // namespace hb
