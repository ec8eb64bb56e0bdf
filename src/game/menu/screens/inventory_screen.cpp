#include "game/menu/screens/inventory_screen.h"

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/menu/item_icons.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/launcher_skins.h"

namespace hb {

HB_DEFINE_COMPONENT(InventoryListElement, "InventoryListElement") {
    using E = InventoryListElement;
    t.field("icon", &E::icon)
        .field("background", &E::background)
        .field("fade", &E::fade)
        .field("label", &E::label)
        .field("sign", &E::sign)
        .op("SelectItem", &E::SelectItem);
}

void InventoryListElement::Setup(int id, const SerializedItem& item) {
    currentId = id;
    currentItem = item;
}

void InventoryListElement::SelectItem() {
    MainInterface* menu = MainInterface::instance(world());
    if (!menu) return;
    menu->PlaySound("Menu Button");
    menu->inventory().SelectInventoryItem(currentId);
}

void InventoryScreen::Filter::fields(RecordBuilder<Filter>& b) {
    b.field("header", &Filter::header)
        .field("headerText", &Filter::headerText)
        .field("toggle", &Filter::toggle);
}

void InventoryScreen::FilterSettings::fields(RecordBuilder<FilterSettings>& b) {
    b.field("toggle", &FilterSettings::toggle).field("subFilters", &FilterSettings::subFilters);
}

void InventoryScreen::fields(RecordBuilder<InventoryScreen>& b) {
    using S = InventoryScreen;
    b.field("panelFilters", &S::panelFilters)
        .field("panelFiltersInfo", &S::panelFiltersInfo)
        .field("panelNoItemsRight", &S::panelNoItemsRight)
        .field("panelNoItemsCentral", &S::panelNoItemsCentral)
        .field("panelItemInfo", &S::panelItemInfo)
        .field("panelItemsList", &S::panelItemsList)
        .field("inventoryElement", &S::inventoryElement)
        .field("inventoryRoot", &S::inventoryRoot)
        .field("inventoryCount", &S::inventoryCount)
        .field("itemName", &S::itemName)
        .field("itemQuality", &S::itemQuality)
        .field("itemType", &S::itemType)
        .field("itemClass", &S::itemClass)
        .field("itemButtonName", &S::itemButtonName)
        .field("itemSign", &S::itemSign)
        .field("itemQualityIcon", &S::itemQualityIcon)
        .field("itemIcon", &S::itemIcon)
        .field("itemIconBackground", &S::itemIconBackground)
        .field("filters", &S::filters);
}

std::string InventoryScreen::classSign(int _class) {
    switch (_class) {
        case 0:
            return "<icon=card_giftcard>";
        case 1:
            return "<icon=gps_fixed>";
        default:
            return "<icon=face>";
    }
}

std::string InventoryScreen::typeName(const SerializedItem& item) {
    if (Filter* f = typeFilter(item._class, item.type); f && !f->header.empty()) return tr(f->header);
    return tr(menu_.itemsDatabase.GetItemType(item).value_or(""));
}

void InventoryScreen::OpenInventory() {
    ResetInventoryFilters();
    CloseInventoryFilters();
}

void InventoryScreen::OpenInventoryFilters() {
    show(panelFilters, true);
    show(panelFiltersInfo, true);
    for (auto* o : {&panelNoItemsRight, &panelNoItemsCentral, &panelItemInfo, &panelItemsList})
        show(*o, false);
}

void InventoryScreen::CloseInventoryFilters() {
    show(panelFilters, false);
    show(panelFiltersInfo, false);
    show(panelItemsList, true);
    DrawItemsList();
}

InventoryScreen::Filter* InventoryScreen::typeFilter(int _class, int type) {
    if (_class < 0 || _class >= static_cast<int>(filters.size())) return nullptr;
    auto& sub = filters[static_cast<size_t>(_class)].subFilters;
    if (type < 0 || type >= static_cast<int>(sub.size())) return nullptr;
    return &sub[static_cast<size_t>(type)];
}

void InventoryScreen::writeLabel(Filter& f) {
    setText(f.headerText, tr(f.header) + " [" + std::to_string(f.count) + "]");
}

void InventoryScreen::ResetInventoryFilters() {
    for (FilterSettings& c : filters) {
        setToggle(c.toggle, false);
        for (Filter& f : c.subFilters) {
            setToggle(f.toggle, false);
            f.count = 0;
            writeLabel(f);
        }
    }
    for (const SerializedItem& item : menu_.myItems)
        if (Filter* f = typeFilter(item._class, item.type)) {
            ++f->count;
            // The handler runs as the toggle comes on and switches its class on with it.
            setToggle(f->toggle, true);
            writeLabel(*f);
        }
}

void InventoryScreen::ActiveFilter(int _class, int type) {
    Filter* f = typeFilter(_class, type);
    if (!f) return;
    FilterSettings& c = filters[static_cast<size_t>(_class)];
    // A type without owned items cannot be chosen.
    if (f->count < 1) {
        setToggle(f->toggle, false);
        return;
    }
    f->active = toggleOn(f->toggle);
    if (f->active && !c.active) {
        setToggle(c.toggle, true);
        // A class without a toggle follows its types alone.
        if (!c.toggle) c.active = true;
    } else if (!f->active) {
        bool anyOn = false;
        for (const Filter& s : c.subFilters) anyOn = anyOn || toggleOn(s.toggle);
        if (!anyOn) {
            setToggle(c.toggle, false);
            if (!c.toggle) c.active = false;
        }
    }
}

void InventoryScreen::ActiveFilter(int _class) {
    if (_class < 0 || _class >= static_cast<int>(filters.size())) return;
    FilterSettings& c = filters[static_cast<size_t>(_class)];
    c.active = toggleOn(c.toggle);
    if (!c.active) {
        for (Filter& f : c.subFilters) setToggle(f.toggle, false);
        return;
    }
    for (const Filter& f : c.subFilters)
        if (f.active) return;
    bool any = false;
    for (Filter& f : c.subFilters)
        if (f.count > 0) {
            any = true;
            setToggle(f.toggle, true);
        }
    if (!any) setToggle(c.toggle, false);
}

void InventoryScreen::ClearList() {
    currentSelectedItem = -1;
    for (auto& row : pool_)
        if (row) row->setActive(false);
    itemsElements.clear();
    itemsCount = 0;
}

void InventoryScreen::DrawItemsList() {
    ClearList();
    const ItemDatabase& db = menu_.itemsDatabase;
    std::erase_if(pool_, [](const Handle<Object>& h) { return !h; });
    for (const SerializedItem& item : menu_.myItems) {
        if (item._class < 0 || item._class >= static_cast<int>(filters.size())) continue;
        Filter* f = typeFilter(item._class, item.type);
        if (!filters[static_cast<size_t>(item._class)].active || !f || !f->active) continue;
        // Rows already made are reused; only a longer list than ever before makes new ones.
        Object* row = nullptr;
        if (itemsCount < static_cast<int>(pool_.size())) {
            row = pool_[static_cast<size_t>(itemsCount)].get();
        } else if (inventoryRoot && !inventoryElement.empty()) {
            row = world().instantiate(inventoryElement, Vec3(0), Quat(1, 0, 0, 0), inventoryRoot.get());
            if (row) pool_.emplace_back(row);
        }
        if (!row) break;
        auto* element = row->get<InventoryListElement>();
        if (!element) break;
        row->setActive(true);
        std::string name = db.GetItemName(item).value_or("");
        // Named after its item, so a row can be found by what it shows.
        row->setName(name);
        element->Setup(itemsCount, item);
        auto picture = menu_.itemIcons().icon(item);
        if (element->icon) {
            element->icon->picture = picture;
            element->icon->object().setActive(picture != nullptr);
        }
        if (element->sign) {
            element->sign->text = classSign(item._class);
            element->sign->object().setActive(picture == nullptr);
        }
        setText(element->label, name);
        if (element->fade) element->fade->color = db.GetItemQualityColor(item);
        if (element->background) {
            element->background->color = menu_.skins().current()
                                             ? menu_.skins().current()->deselectedMenuColor
                                             : element->background->color;
            element->background->themeRole = ThemeRole::Surface;
        }
        itemsElements.emplace_back(element);
        ++itemsCount;
    }
    bool any = itemsCount > 0;
    show(panelItemInfo, any);
    show(panelNoItemsCentral, !any);
    show(panelNoItemsRight, !any);
    if (any) SelectInventoryItem(0);
    setText(inventoryCount, std::to_string(itemsCount) + " / " + std::to_string(menu_.GetItemsCount()));
}

const SerializedItem* InventoryScreen::selectedItem() const {
    if (currentSelectedItem < 0 || currentSelectedItem >= static_cast<int>(itemsElements.size()))
        return nullptr;
    const auto& row = itemsElements[static_cast<size_t>(currentSelectedItem)];
    return row ? &row->currentItem : nullptr;
}

void InventoryScreen::SelectInventoryItem(int itemId) {
    if (itemId < 0 || itemId >= static_cast<int>(itemsElements.size()) || !itemsElements[itemId]) return;
    const LauncherSkins::Skin* skin = menu_.skins().current();
    if (currentSelectedItem >= 0 && currentSelectedItem < static_cast<int>(itemsElements.size()))
        if (auto& old = itemsElements[static_cast<size_t>(currentSelectedItem)]; old && old->background) {
            if (skin) old->background->color = skin->deselectedMenuColor;
            old->background->themeRole = ThemeRole::Surface;
        }
    currentSelectedItem = itemId;
    InventoryListElement& row = *itemsElements[static_cast<size_t>(itemId)];
    if (row.background) {
        if (skin) row.background->color = skin->selectedMenuColor;
        row.background->themeRole = ThemeRole::Primary;
    }
    const ItemDatabase& db = menu_.itemsDatabase;
    const SerializedItem& item = row.currentItem;
    setText(itemName, db.GetItemName(item).value_or(""));
    setText(itemClass, db.GetItemClass(item));
    setText(itemType, db.GetItemType(item).value_or(""));
    setText(itemQuality, db.GetItemQuality(item).value_or(""));
    if (itemQualityIcon) itemQualityIcon->color = db.GetItemQualityColor(item);
    auto picture = menu_.itemIcons().icon(item);
    if (itemIcon) {
        itemIcon->picture = picture;
        itemIcon->object().setActive(picture != nullptr);
    }
    if (itemSign) {
        itemSign->text = classSign(item._class);
        itemSign->object().setActive(picture == nullptr);
    }
    if (itemIconBackground) itemIconBackground->color = db.GetItemQualityColor(item);
    setText(itemButtonName, tr(item._class == 0 ? "OPEN" : "CRAFT"));
}

}  // namespace hb
