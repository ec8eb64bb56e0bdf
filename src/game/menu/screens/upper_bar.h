// The bar across the top of the menu: the player's name and avatar, the three balances, the
// experience with its level and the progress within the level. Before the inventory arrives it
// shows zeros.
#pragma once

#include "engine/scene/field_codec.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class UpperBar : public MenuPart {
  public:
    using MenuPart::MenuPart;

    Handle<Object> bar;
    Handle<Text> playerName, silverMoney, goldMoney, developerLove, expirianceCount, levelCount;
    Handle<Slider> expirianceSlider;
    Handle<UiImage> leftPanelAvatar;
    static void fields(RecordBuilder<UpperBar>& b);

    void UpdateUpperPanel();
    void UpdatePlayerName();
};

}  // namespace hb
