/*
 * Lists the player's items through class and type filters, and shows the details of the selected
 * one. Resetting counts the owned items per type and switches on the toggles of the types found;
 * the toggle handlers turn this into the active flags that DrawItemsList reads. That method copies
 * the passing items into shown_, and from there on an item's id is its index in that list, shared
 * by rows, selection and details. A small set of row objects is moved over the cells in view by
 * layoutRows, which InventoryGrid calls on its updates.
 */
#include "game/menu/screens/inventory_screen.h"

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/item_icons.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/launcher_skins.h"

namespace hb {

HB_DEFINE_COMPONENT(InventoryGrid, "InventoryGrid") {}

// Calls without force, so an update in which the view has not reached other cells ends early in
// layoutRows.
void InventoryGrid::update() {
    if (MainInterface* menu = MainInterface::instance(world())) menu->inventory().layoutRows();
}

// Besides the row's parts this registers SelectItem by name, so a button in the template can call
// it. The id and the item are not registered, because Setup fills them whenever the row is bound.
HB_DEFINE_COMPONENT(InventoryListElement, "InventoryListElement") {
    using E = InventoryListElement;
    t.field("icon", &E::icon)
        .field("background", &E::background)
        .field("fade", &E::fade)
        .field("label", &E::label)
        .field("sign", &E::sign)
        .op("SelectItem", &E::SelectItem);
}

// Keeps its own copy of the item, so the row does not depend on shown_ staying in place.
void InventoryListElement::Setup(int id, const SerializedItem& item) {
    currentId = id;
    currentItem = item;
}

void InventoryListElement::SelectItem() {
    MainInterface* menu = MainInterface::instance(world());
    if (!menu) return;
    menu->PlaySound("Menu Button");
    // A parked row has id -1, which SelectInventoryItem ignores.
    menu->inventory().SelectInventoryItem(currentId);
}

// The count and the active flag are left out: they come from the owned items and the toggles, not
// from authored data.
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
        .field("filters", &S::filters)
        .field("cellSize", &S::cellSize)
        .field("cellSpacing", &S::cellSpacing);
}

// Class 0 and class 1 have their own signs; any other number, class 2 included, gets the face.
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

// Prefers the filter's header, so the details panel and the filter list name a type alike. The
// database's type name serves when there is no such filter or its header is empty.
std::string InventoryScreen::typeName(const SerializedItem& item) {
    if (Filter* f = typeFilter(item._class, item.type); f && !f->header.empty()) return tr(f->header);
    return tr(menu_.itemsDatabase.GetItemType(item).value_or(""));
}

// The order matters: closing the filters draws the list, and drawing reads the flags that the
// reset has just set.
void InventoryScreen::OpenInventory() {
    ResetInventoryFilters();
    CloseInventoryFilters();
}

void InventoryScreen::OpenInventoryFilters() {
    // The labels follow a change of language made since they were counted.
    for (FilterSettings& c : filters)
        for (Filter& f : c.subFilters) writeLabel(f);
    show(panelFilters, true);
    show(panelFiltersInfo, true);
    for (auto* o : {&panelNoItemsRight, &panelNoItemsCentral, &panelItemInfo, &panelItemsList})
        show(*o, false);
}

void InventoryScreen::CloseInventoryFilters() {
    show(panelFilters, false);
    show(panelFiltersInfo, false);
    show(panelItemsList, true);
    // Changes to the filters take effect here, not while the toggles are pressed. The draw also
    // decides between the details and the "no items" panels that OpenInventoryFilters hid.
    DrawItemsList();
}

// Gives null for a class or type outside the authored filters, so items of kinds the screen does
// not know can be passed in directly. The pointer leads into filters and lasts as long as that
// vector is not resized.
InventoryScreen::Filter* InventoryScreen::typeFilter(int _class, int type) {
    if (_class < 0 || _class >= static_cast<int>(filters.size())) return nullptr;
    auto& sub = filters[static_cast<size_t>(_class)].subFilters;
    if (type < 0 || type >= static_cast<int>(sub.size())) return nullptr;
    return &sub[static_cast<size_t>(type)];
}

void InventoryScreen::writeLabel(Filter& f) {
    setText(f.headerText, tr(f.header) + " [" + std::to_string(f.count) + "]");
}

// Works in two passes: first everything is switched off and zeroed, then each owned item adds to
// its type and turns it on. The toggles' handlers run in between, so the filter state must be
// usable at each step.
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
            // Counted before the toggle comes on, because ActiveFilter switches a type with a
            // count below one straight off again.
            ++f->count;
            // The handler runs as the toggle comes on and switches its class on with it.
            setToggle(f->toggle, true);
            writeLabel(*f);
        }
}

// Handles a type's toggle and keeps its class in step: the first type on brings the class on, the
// last one off takes it off. With types 0 and 2 on, switching 0 off leaves the class on; switching
// 2 off as well ends it.
void InventoryScreen::ActiveFilter(int _class, int type) {
    Filter* f = typeFilter(_class, type);
    if (!f) return;
    FilterSettings& c = filters[static_cast<size_t>(_class)];
    // A type without owned items cannot be chosen.
    if (f->count < 1) {
        setToggle(f->toggle, false);
        return;
    }
    // Set before the class toggle is touched. The class handler looks for an active type, and
    // finding this one it returns; otherwise it would switch on every owned type of the class.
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

// Handles a class's toggle. Off takes its types off with it. On, when no type is active yet,
// switches on each type with owned items: with counts 3, 0 and 1 the first and third come on.
void InventoryScreen::ActiveFilter(int _class) {
    if (_class < 0 || _class >= static_cast<int>(filters.size())) return;
    FilterSettings& c = filters[static_cast<size_t>(_class)];
    // Stored before any type toggle changes, so the type handlers called from below see the class
    // as already on and do not switch it again.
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
    // A class with nothing owned cannot stay on, just as an empty type cannot.
    if (!any) setToggle(c.toggle, false);
}

// Parks the rows instead of destroying them; they stay in itemsElements for layoutRows to reuse.
// The bounds go to -1, which no computed range equals, so the next layout cannot be skipped.
void InventoryScreen::ClearList() {
    currentSelectedItem = -1;
    for (auto& row : itemsElements)
        if (row) {
            row->object().setActive(false);
            row->currentId = -1;
        }
    shown_.clear();
    itemsCount = 0;
    boundFirst_ = boundLast_ = boundColumns_ = -1;
}

// Rebuilds shown_ from the owned items, keeping their order. An item passes only when both its
// class and its type are active. As shown_ holds copies, later changes to the owned items appear
// after the next call.
void InventoryScreen::DrawItemsList() {
    ClearList();
    for (const SerializedItem& item : menu_.myItems) {
        if (item._class < 0 || item._class >= static_cast<int>(filters.size())) continue;
        Filter* f = typeFilter(item._class, item.type);
        if (!filters[static_cast<size_t>(item._class)].active || !f || !f->active) continue;
        shown_.push_back(item);
    }
    itemsCount = static_cast<int>(shown_.size());
    if (auto* content = inventoryRoot ? inventoryRoot->get<RectTransform>() : nullptr) {
        // A new list starts at its top.
        content->anchoredPosition.y = 0;
    }
    // Forced, since the same range of ids now stands for other items.
    layoutRows(true);
    bool any = itemsCount > 0;
    show(panelItemInfo, any);
    show(panelNoItemsCentral, !any);
    show(panelNoItemsRight, !any);
    // Selects after the rows are bound, so the first row is there to take the highlight and the
    // details are filled.
    if (any) SelectInventoryItem(0);
    // Reads as shown out of owned, such as "3 / 12" when the filters leave three of twelve items.
    setText(inventoryCount, std::to_string(itemsCount) + " / " + std::to_string(menu_.GetItemsCount()));
}

// Finds the ids whose cells touch the view and puts rows on them. With the default cell of 216 by
// 250 and spacing of 16, the pitch is 232 by 266. A width of 1200 gives (1200 + 16) / 232, so 5
// columns; 12 items then take 3 lines and a content height of 3 * 266 - 16 = 782.
void InventoryScreen::layoutRows(bool force) {
    Object* root = inventoryRoot.get();
    auto* content = root ? root->get<RectTransform>() : nullptr;
    if (!content) return;
    // The view's size in canvas units; before the first layout, a whole screen.
    float scale = content->scale() > 0 ? content->scale() : 1;
    float width = content->rect().w / scale, viewTop = 0, viewHeight = 0;
    if (Object* parent = root->parent())
        if (auto* view = parent->get<RectTransform>()) {
            // How far the content has scrolled past the view's top edge, in canvas units. It is
            // held at zero when the content is pulled below that edge, so the first line never
            // goes negative.
            viewTop = std::max(0.0f, (view->rect().y - content->rect().y) / scale);
            viewHeight = view->rect().h / scale;
        }
    if (width <= 0) width = 1200;
    if (viewHeight <= 0) viewHeight = 1080;
    const float pitchX = cellSize.x + cellSpacing.x, pitchY = cellSize.y + cellSpacing.y;
    // The spacing is added to the width because the last column needs none after it. At least one
    // column is kept, or the division below would be by zero.
    int columns = std::max(1, static_cast<int>((width + cellSpacing.x) / pitchX));
    int lines = (itemsCount + columns - 1) / columns;
    content->sizeDelta.y = lines > 0 ? lines * pitchY - cellSpacing.y : 0;
    int firstLine = std::max(0, static_cast<int>(viewTop / pitchY));
    int lastLine = static_cast<int>((viewTop + viewHeight) / pitchY);
    int first = std::min(itemsCount, firstLine * columns);
    int last = std::min(itemsCount, (lastLine + 1) * columns);
    if (!force && first == boundFirst_ && last == boundLast_ && columns == boundColumns_) return;
    boundFirst_ = first;
    boundLast_ = last;
    boundColumns_ = columns;
    // Handles whose row has gone are dropped first, as the loop below dereferences them without a
    // test.
    std::erase_if(itemsElements, [](const Handle<InventoryListElement>& h) { return !h; });
    // Rows already on a cell that stays in view keep it; the others take the cells that came in.
    std::vector<char> covered(static_cast<size_t>(std::max(0, last - first)), 0);
    std::vector<InventoryListElement*> free;
    for (auto& h : itemsElements) {
        InventoryListElement& row = *h;
        if (!force && row.currentId >= first && row.currentId < last && row.object().activeSelf())
            covered[static_cast<size_t>(row.currentId - first)] = 1;
        else
            free.push_back(&row);
    }
    // Centres the columns in the width: five of them take 5 * 232 - 16 = 1144 of 1200, leaving 28
    // on the left. Too narrow a view starts at zero.
    float left = std::max(0.0f, (width - (columns * pitchX - cellSpacing.x)) / 2);
    for (int id = first; id < last; ++id) {
        if (covered[static_cast<size_t>(id - first)]) continue;
        InventoryListElement* row = nullptr;
        if (!free.empty()) {
            // Spare rows are used up before new ones are made, so the number of rows follows the
            // cells in view and not the number of items.
            row = free.back();
            free.pop_back();
        } else if (!inventoryElement.empty()) {
            Object* made = world().instantiate(inventoryElement, Vec3(0), Quat(1, 0, 0, 0), root);
            row = made ? made->get<InventoryListElement>() : nullptr;
            if (!row) break;
            itemsElements.emplace_back(row);
        }
        if (!row) break;
        if (auto* rt = row->object().get<RectTransform>()) {
            rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0, 0);
            rt->sizeDelta = cellSize;
            rt->anchoredPosition =
                Vec2(left + static_cast<float>(id % columns) * pitchX,
                     static_cast<float>(id / columns) * pitchY);  // NOLINT(bugprone-integer-division)
        }
        bindRow(*row, id);
    }
    // Rows left over, as near the end of a list, are hidden and lose their id, so they are neither
    // highlighted nor taken as covering a cell.
    for (InventoryListElement* row : free) {
        row->object().setActive(false);
        row->currentId = -1;
    }
}

// Rewrites everything the row shows, since it may come from another item. The id must lie within
// shown_; layoutRows ensures this by capping its range at itemsCount.
void InventoryScreen::bindRow(InventoryListElement& element, int id) {
    const ItemDatabase& db = menu_.itemsDatabase;
    const SerializedItem& item = shown_[static_cast<size_t>(id)];
    Object& row = element.object();
    row.setActive(true);
    std::string name = db.GetItemName(item).value_or("");
    // Named after its item, so a row can be found by what it shows.
    row.setName(name);
    // The id must be in place before colourRow, which compares it with the selection.
    element.Setup(id, item);
    auto picture = menu_.itemIcons().icon(item);
    if (element.icon) {
        element.icon->picture = picture;
        element.icon->object().setActive(picture != nullptr);
    }
    if (element.sign) {
        element.sign->text = classSign(item._class);
        // Picture and sign take turns: one is hidden exactly when the other shows, and both are
        // set on each binding because a reused row keeps its old state.
        element.sign->object().setActive(picture == nullptr);
    }
    setText(element.label, tr(name));
    if (element.fade) element.fade->color = db.GetItemQualityColor(item);
    colourRow(element);
}

// Derives the highlight from the ids rather than storing it in the row, so a selected item that
// scrolls out and back in is highlighted again. Parked rows, with id -1, never match an empty
// selection.
void InventoryScreen::colourRow(InventoryListElement& row) {
    if (!row.background) return;
    bool selected = row.currentId >= 0 && row.currentId == currentSelectedItem;
    // Without a current skin the colour is left as it is and just the theme role marks the choice.
    if (const LauncherSkins::Skin* skin = menu_.skins().current())
        row.background->color = selected ? skin->selectedMenuColor : skin->deselectedMenuColor;
    row.background->themeRole = selected ? ThemeRole::Primary : ThemeRole::Surface;
}

// Points into shown_, so the result must not be kept across ClearList or DrawItemsList, which
// empty that list.
const SerializedItem* InventoryScreen::selectedItem() const {
    if (currentSelectedItem < 0 || currentSelectedItem >= static_cast<int>(shown_.size())) return nullptr;
    return &shown_[static_cast<size_t>(currentSelectedItem)];
}

// Takes an index into shown_, not into the owned items. One out of range is ignored and the
// earlier selection stays. The item need not have a row in view, as the details are read from the
// list.
void InventoryScreen::SelectInventoryItem(int itemId) {
    if (itemId < 0 || itemId >= static_cast<int>(shown_.size())) return;
    // The previous row takes the plain colour, the chosen one the highlight.
    currentSelectedItem = itemId;
    for (auto& h : itemsElements)
        if (h) colourRow(*h);
    const ItemDatabase& db = menu_.itemsDatabase;
    const SerializedItem& item = shown_[static_cast<size_t>(itemId)];
    setText(itemName, tr(db.GetItemName(item).value_or("")));
    setText(itemClass, tr(db.GetItemClass(item)));
    setText(itemType, typeName(item));
    setText(itemQuality, tr(db.GetItemQuality(item).value_or("")));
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
    // Class 0 items are offered for opening, the others for crafting.
    setText(itemButtonName, tr(item._class == 0 ? "OPEN" : "CRAFT"));
}

}  // namespace hb
