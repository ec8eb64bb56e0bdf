// The full-screen panel of a shown house advert: counts its advert down each frame (in real time,
// so a paused game still plays it), shows the remaining seconds, then swaps the skip button for the
// close button.
#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace hb::online {

class Advert;

class HouseAdvertPanel : public Component {
    HB_COMPONENT(HouseAdvertPanel)
  public:
    std::weak_ptr<Advert> advert;
    Handle<Object> countdown, closeButton, skipButton;

    void update() override;
};

}  // namespace hb::online
