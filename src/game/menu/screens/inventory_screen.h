// The inventory: filters by item class and type with their counts, the grid of owned items and the
// panel of the selected one. The grid makes rows only for the cells in view and hands them on to
// other items as it scrolls, so a thousand items scroll as lightly as ten.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/menu/screens/menu_part.h"
#include "game/services/item_database.h"

namespace hb {

// One row of the grid: the item's picture (or, without one, a sign of its class), its name and its
// quality colour.
class InventoryListElement : public Component {
    HB_COMPONENT(InventoryListElement)
  public:
    Handle<UiImage> icon, background, fade;
    Handle<Text> label, sign;  // the name; the class's sign shown while there is no picture
    int currentId = -1;
    SerializedItem currentItem;

    void Setup(int id, const SerializedItem& item);
    // The row's button.
    void SelectItem();
};

// Keeps the grid's rows on the cells in view; on the grid's content.
class InventoryGrid : public Component {
    HB_COMPONENT(InventoryGrid)
  public:
    void update() override;
};

class InventoryScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    // A type filter: its header is a translation key, its label shows the count of owned items.
    struct Filter {
        std::string header;
        Handle<Text> headerText;
        Handle<Toggle> toggle;
        int count = 0;
        bool active = false;
        static void fields(RecordBuilder<Filter>& b);
    };
    // The filters of one item class (index 0 specials, 1 weapons, 2 customisation).
    struct FilterSettings {
        bool active = false;
        Handle<Toggle> toggle;
        std::vector<Filter> subFilters;  // by type index
        static void fields(RecordBuilder<FilterSettings>& b);
    };

    Handle<Object> panelFilters, panelFiltersInfo, panelNoItemsRight, panelNoItemsCentral, panelItemInfo,
        panelItemsList;
    std::string inventoryElement;  // the template of a row
    Handle<Object> inventoryRoot;
    Handle<Text> inventoryCount, itemName, itemQuality, itemType, itemClass, itemButtonName, itemSign;
    Handle<UiImage> itemQualityIcon, itemIcon, itemIconBackground;
    std::vector<FilterSettings> filters;
    Vec2 cellSize{216, 250}, cellSpacing{16, 16};
    static void fields(RecordBuilder<InventoryScreen>& b);

    std::vector<Handle<InventoryListElement>> itemsElements;  // the rows made, each on a cell in view
    int currentSelectedItem = -1;
    int itemsCount = 0;

    void OpenInventory();
    void OpenInventoryFilters();
    void CloseInventoryFilters();
    void GetMyItemsList() { DrawItemsList(); }
    void ResetInventoryFilters();
    // The class toggle's handler, and the type toggles' of classes 0, 1 and 2.
    void ActiveFilter(int _class);
    void ActiveFilter(int _class, int type);
    void ActiveFilterOther(int type) { ActiveFilter(0, type); }
    void ActiveFilterWeapons(int type) { ActiveFilter(1, type); }
    void AciveFilterCloathes(int type) { ActiveFilter(2, type); }
    void ClearList();
    void DrawItemsList();
    void SelectInventoryItem(int itemId);
    // The selected row's item, or null.
    const SerializedItem* selectedItem() const;
    // The items of the grid, in grid order.
    const std::vector<SerializedItem>& shownItems() const { return shown_; }
    // Puts rows on the cells in view; cheap when nothing moved.
    void layoutRows(bool force = false);

    // The item's type in the player's language: its filter's header.
    std::string typeName(const SerializedItem& item);
    // The sign shown for an item while it has no picture.
    static std::string classSign(int _class);

  private:
    Filter* typeFilter(int _class, int type);
    static void setToggle(const Handle<Toggle>& t, bool on) {
        if (t) t->setIsOn(on);
    }
    static bool toggleOn(const Handle<Toggle>& t) { return t && t->isOn; }
    void writeLabel(Filter& f);
    void bindRow(InventoryListElement& row, int id);
    void colourRow(InventoryListElement& row);
    std::vector<SerializedItem> shown_;
    int boundFirst_ = -1, boundLast_ = -1, boundColumns_ = -1;
};

}  // namespace hb
