// Gives a button on the same object its click sound while enabled. List buttons sound "List Button",
// every other kind "Menu Button".
#pragma once

#include <array>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace hb {

class AudioTrigger final : public Component {
    HB_COMPONENT(AudioTrigger)

    enum class SoundName { menuButton, subMenuButton, listButton };
    SoundName soundName = SoundName::menuButton;

    void PlaySound();

    void onEnable() override;
    void onDisable() override { clickSubscription_.reset(); }

  private:
    Subscription clickSubscription_;
};

template <>
struct EnumNames<AudioTrigger::SoundName> {
    static constexpr std::array<std::string_view, 3> names{"menuButton", "subMenuButton", "listButton"};
};

}  // namespace hb
