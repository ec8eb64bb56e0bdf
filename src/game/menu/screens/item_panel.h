// The panel that presents an item the player has just been given: its picture (or its class's sign),
// its name and its quality's colour. A case's prize shows here with the way on to the next case; a
// reward from elsewhere (a redeemed referral code) shows without it.
#pragma once

#include "engine/ui/image.h"
#include "game/menu/screens/menu_part.h"
#include "game/services/item_database.h"

namespace hb {

class ItemPanel : public MenuPart {
  public:
    using MenuPart::MenuPart;

    Handle<Object> wonItemPanel;
    Handle<UiImage> wonItemIcon, wonItemQuality;
    Handle<Text> wonItemName, wonItemSign;
    Handle<Object> nextCaseButton;  // shown only for a case's prize
    static void fields(RecordBuilder<ItemPanel>& b);

    void OpenItemPanel(const SerializedItem& item, bool fromCase = false);
    void CloseItemPanel();
    bool open() const { return shown(wonItemPanel); }
    // An item's picture on `icon`, or, while it has none, its class's sign on `sign`.
    void showItem(const Handle<UiImage>& icon, const Handle<Text>& sign, const SerializedItem& item);
};

}  // namespace hb
