// Gives a button its click sound: bind the button's click to the operation PlaySound, or hand the
// click signal to `listenTo`. List buttons sound "List Button", every other kind "Menu Button".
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
    // Plays on every raise of `clicked` while this trigger is enabled.
    void listenTo(Signal<>& clicked);

    void onDisable() override { clickSubscription_.reset(); }
    void onEnable() override;

  private:
    Signal<>* clicked_ = nullptr;
    Subscription clickSubscription_;
};

template <>
struct EnumNames<AudioTrigger::SoundName> {
    static constexpr std::array<std::string_view, 3> names{"menuButton", "subMenuButton", "listButton"};
};

}  // namespace hb
