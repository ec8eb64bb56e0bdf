/*
 * Copies the player's balances, experience and level from the backend into the texts and slider of
 * the top bar. It keeps no copy of them, so UpdateUpperPanel has to be called again after the
 * backend's values change.
 */
#include "game/menu/screens/upper_bar.h"

#include <algorithm>

#include "game/menu/main_interface.h"
#include "game/services/backend.h"

namespace hb {

void UpperBar::fields(RecordBuilder<UpperBar>& b) {
    b.field("bar", &UpperBar::bar)
        .field("playerName", &UpperBar::playerName)
        .field("silverMoney", &UpperBar::silverMoney)
        .field("goldMoney", &UpperBar::goldMoney)
        .field("developerLove", &UpperBar::developerLove)
        .field("expirianceCount", &UpperBar::expirianceCount)
        .field("levelCount", &UpperBar::levelCount)
        .field("expirianceSlider", &UpperBar::expirianceSlider)
        .field("leftPanelAvatar", &UpperBar::leftPanelAvatar);
}

void UpperBar::UpdateUpperPanel() {
    const Backend& b = menu_.backend();
    setText(silverMoney, std::to_string(b.GetSC()));
    setText(goldMoney, std::to_string(b.GetGC()));
    setText(developerLove, std::to_string(b.GetDL()));
    setText(expirianceCount, std::to_string(b.GetXP()) + " exp");
    setText(levelCount, std::to_string(b.GetLevel()));
    // The slider takes a fraction from 0 to 1, so a value of 1.2 fills it completely. It is set
    // without notifying, so no change action runs.
    if (expirianceSlider) expirianceSlider->setValueWithoutNotify(std::clamp(b.GetNextLevel(), 0.0f, 1.0f));
    UpdatePlayerName();
}

void UpperBar::UpdatePlayerName() {
    const auto& name = menu_.backend().GetPlayerDisplayName();
    // Until the display name is known, the text already shown stays.
    if (name) setText(playerName, *name);
}

}  // namespace hb
