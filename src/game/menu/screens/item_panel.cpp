/*
 * Fills and shows the panel for a won item. OpenItemPanel writes the name, the quality colour and
 * the picture or sign first and switches the panel on last, so it appears already filled;
 * CloseItemPanel only hides it, leaving the old contents until the next opening.
 */
#include "game/menu/screens/item_panel.h"

#include "game/menu/item_icons.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/inventory_screen.h"

namespace hb {

void ItemPanel::fields(RecordBuilder<ItemPanel>& b) {
    b.field("wonItemPanel", &ItemPanel::wonItemPanel)
        .field("wonItemIcon", &ItemPanel::wonItemIcon)
        .field("wonItemQuality", &ItemPanel::wonItemQuality)
        .field("wonItemName", &ItemPanel::wonItemName)
        .field("wonItemSign", &ItemPanel::wonItemSign)
        .field("nextCaseButton", &ItemPanel::nextCaseButton);
}

void ItemPanel::OpenItemPanel(const SerializedItem& item, bool fromCase) {
    setText(wonItemName, tr(menu_.itemsDatabase.GetItemName(item).value_or("")));
    if (wonItemQuality) wonItemQuality->color = menu_.itemsDatabase.GetItemQualityColor(item);
    showItem(wonItemIcon, wonItemSign, item);
    show(nextCaseButton, fromCase);
    show(wonItemPanel, true);
}

void ItemPanel::CloseItemPanel() {
    show(wonItemPanel, false);
}

// Both handles follow the same null test on the picture, so when both are set exactly one of them
// is active.
void ItemPanel::showItem(const Handle<UiImage>& icon, const Handle<Text>& sign, const SerializedItem& item) {
    auto picture = menu_.itemIcons().icon(item);
    if (icon) {
        icon->picture = picture;
        icon->object().setActive(picture != nullptr);
    }
    if (sign) {
        sign->text = InventoryScreen::classSign(item._class);
        sign->object().setActive(picture == nullptr);
    }
}

}  // namespace hb
