/*
 * Runs case openings and contract crafts in the menu, each as a server request whose callback
 * updates the owned items and the panels. An opening goes from the filled reel to the request,
 * then to a tween, a chain of sound timers and a final timer that redraws the inventory and ends
 * the busy state. A contract works with indexes into the owned list: slots and choice rows carry
 * them, a press moves an index between the used and the available ones, and the whole display is
 * then derived again from the used ones. The indexes become instance ids only when the craft is
 * sent, through a copy taken at setup, so setup must come before any other contract step.
 */
#include "game/menu/screens/cases_screen.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/clip_library.h"
#include "engine/core/random.h"
#include "engine/scene/tween.h"
#include "engine/scene/value.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/audio_manager.h"
#include "game/menu/item_icons.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/inventory_screen.h"
#include "game/menu/screens/item_panel.h"
#include "game/menu/screens/left_bar.h"
#include "game/services/backend.h"
#include "online/backend/backend_client.h"

namespace hb {

HB_DEFINE_COMPONENT(CaseElement, "CaseElement") {
    t.field("name", &CaseElement::name)
        .field("sign", &CaseElement::sign)
        .field("icon", &CaseElement::icon)
        .field("rarity", &CaseElement::rarity)
        .field("background", &CaseElement::background);
}

// The id is not among these fields: it is an index into the owned list and only has meaning once
// Setup gives it at run time.
HB_DEFINE_COMPONENT(ContractElement, "ContractElement") {
    t.field("icon", &ContractElement::icon)
        .field("quality", &ContractElement::quality)
        .field("empty", &ContractElement::empty)
        .field("label", &ContractElement::label)
        .field("sign", &ContractElement::sign)
        .field("header", &ContractElement::header)
        .op("Action", &ContractElement::Action);
}

void ContractElement::ActiveIcon(std::shared_ptr<const Image> newIcon) {
    if (empty) empty->setActive(false);
    // The class sign stands in for a picture, never on top of one.
    if (sign) sign->object().setActive(newIcon == nullptr);
    if (icon) {
        icon->object().setActive(newIcon != nullptr);
        // The move comes last because the tests above still read newIcon, which is null after it.
        icon->picture = std::move(newIcon);
    }
}

void ContractElement::DisableElement() {
    // With -1 here, a press on an emptied slot ends in Action before any sound or change.
    id = -1;
    if (icon) icon->object().setActive(false);
    if (label) label->text.clear();
    if (sign) sign->object().setActive(false);
    if (quality) quality->object().setActive(false);
    if (empty) empty->setActive(true);
}

void ContractElement::Action() {
    MainInterface* menu = MainInterface::instance(world());
    if (!menu) return;
    // The same component serves both sides of a contract, and this flag alone decides the
    // direction: a slot gives its item back, a row puts its item in.
    if (header) {
        if (id < 0) return;
        menu->PlaySound("List Button");
        menu->cases().RevertUsedInContract(id);
    } else {
        menu->PlaySound("Menu Button");
        menu->cases().AddUsedInContract(id);
    }
}

void CasesScreen::fields(RecordBuilder<CasesScreen>& b) {
    using S = CasesScreen;
    b.field("casePanel", &S::casePanel)
        .field("caseLoading", &S::caseLoading)
        .field("caseFill", &S::caseFill)
        .field("caseStrip", &S::caseStrip)
        .field("otherElements", &S::otherElements)
        .field("wonElement", &S::wonElement)
        .field("caseOpenAudioSource", &S::caseOpenAudioSource)
        .field("caseOpenAudioClips", &S::caseOpenAudioClips)
        .field("caseOpenDelayBeforeFinish", &S::caseOpenDelayBeforeFinish)
        .field("caseOpenDelayBeforeObject", &S::caseOpenDelayBeforeObject)
        .field("caseOpenTime", &S::caseOpenTime)
        .field("reelTravel", &S::reelTravel)
        .field("itemsUsedInContract", &S::itemsUsedInContract)
        .field("contractItemsListElement", &S::contractItemsListElement)
        .field("contractItemsListParent", &S::contractItemsListParent)
        .field("contractPanel", &S::contractPanel)
        .field("inventoryPanel", &S::inventoryPanel)
        .field("contractListHeader", &S::contractListHeader)
        .field("contractCraftButton", &S::contractCraftButton)
        .field("contractHeader", &S::contractHeader)
        .field("contractQuality", &S::contractQuality)
        .field("craftedItemPanel", &S::craftedItemPanel)
        .field("craftedLoading", &S::craftedLoading)
        .field("craftedItemIcon", &S::craftedItemIcon)
        .field("craftedItemQuality", &S::craftedItemQuality)
        .field("craftedItemName", &S::craftedItemName)
        .field("craftedPanelCloser", &S::craftedPanelCloser);
}

// --- The action button ---

void CasesScreen::InvetoryActionButton() {
    // Nothing may start while a request is out, since its callback still has to change the owned
    // list and the panels.
    if (busy_) return;
    const SerializedItem* selected = menu_.inventory().selectedItem();
    if (!selected) return;
    // A copy, because the item is still read after OpenCase has closed the item panel.
    SerializedItem item = *selected;
    if (item._class == 0) {
        // A case's item id is also the id of its drop table. The places are filled first, so they
        // already hold items when the answer makes the reel visible.
        FillCases(item.id);
        OpenCase(item.instanceId);
        // OpenNextCase prefers another case with this id.
        lastOpenedCaseId = item.id;
        return;
    }
    // The contract is built around the copy selected on screen: its place in the owned list, which
    // differs from its row's place whenever a filter hides rows before it.
    const auto& owned = menu_.myItems;
    auto at = std::find_if(owned.begin(), owned.end(),
                           [&](const SerializedItem& i) { return i.instanceId == item.instanceId; });
    if (at == owned.end()) return;
    SetupContract(menu_.itemsDatabase.GetQualityName(item), static_cast<int>(at - owned.begin()));
    OpenContractPanel();
}

// --- The case reel ---

int CasesScreen::PickWeighted(const std::vector<int>& weights, int r) {
    // Starts from the sum and takes weights off from the end, so total is the lower bound of
    // element i's interval. With weights 5, 3, 2 the bounds are 8, 5 and 0: r = 9 gives index 2, r
    // = 6 gives index 1 and r = 4 gives index 0.
    int total = 0;
    for (int w : weights) total += w;
    for (int i = static_cast<int>(weights.size()) - 1; i >= 0; --i) {
        total -= weights[static_cast<size_t>(i)];
        if (r >= total) return i;
    }
    // Reached with no weights, which gives -1, or with an r below 0, which falls to the first
    // element.
    return weights.empty() ? -1 : 0;
}

std::optional<SerializedItem> CasesScreen::GetRandomTableItem(const DropTable& table, Random& random) const {
    const ItemDatabase& db = menu_.itemsDatabase;
    // The two lists stay parallel: an id that cannot be serialized enters neither, so an index
    // drawn from the weights fits the items.
    std::vector<int> weights;
    std::vector<SerializedItem> items;
    for (const std::string& id : table.elements)
        if (auto item = db.SerializeItem(id)) {
            // A weight of at least 1 keeps every listed item drawable and the sum positive, so the
            // upper bound of the draw below cannot drop under 0.
            weights.push_back(std::max(1, db.GetItemQualityWeight(*item)));
            items.push_back(*item);
        }
    if (items.empty()) return std::nullopt;
    int total = 0;
    for (int w : weights) total += w;
    int pick = PickWeighted(weights, random.range(0, total - 1));
    return items[static_cast<size_t>(pick)];
}

void CasesScreen::showItem(const Handle<UiImage>& icon, const Handle<Text>& sign,
                           const SerializedItem& item) {
    menu_.itemPanel().showItem(icon, sign, item);
}

void CasesScreen::FillCases(const std::string& dropTableId) {
    const DropTable* table = menu_.itemsDatabase.GetDropTableById(dropTableId);
    if (!table) return;
    for (auto& place : otherElements) {
        if (!place) continue;
        // Each place gets its own draw, so the same item can appear several times on the reel.
        auto item = GetRandomTableItem(*table, world().random());
        if (!item) continue;
        showItem(place->icon, place->sign, *item);
        setText(place->name, tr(menu_.itemsDatabase.GetItemName(*item).value_or("")));
        if (place->background) place->background->color = menu_.itemsDatabase.GetItemQualityColor(*item);
    }
}

void CasesScreen::SetupWonItem(const SerializedItem& item) {
    if (!wonElement) return;
    showItem(wonElement->icon, wonElement->sign, item);
    setText(wonElement->name, tr(menu_.itemsDatabase.GetItemName(item).value_or("")));
    if (wonElement->background) wonElement->background->color = menu_.itemsDatabase.GetItemQualityColor(item);
}

void CasesScreen::OpenCase(const std::string& itemInstance) {
    // Checked before any panel changes, so a refused call leaves the screen as it was.
    if (busy_ || itemInstance.empty() || !menu_.online()) return;
    // Set before the request goes out. Each way out of the callback must clear it again: the
    // failure, the empty grant, and finishCase after the reel; a path that forgot would block all
    // later openings and crafts.
    busy_ = true;
    menu_.itemPanel().CloseItemPanel();
    show(casePanel, true);
    show(caseLoading, true);
    show(caseFill, false);
    menu_.backend().client().unlockContainer(
        &menu_, itemInstance, [this, itemInstance](const online::BackendResult<wire::GrantResult>& r) {
            if (!r.ok()) {
                // Nothing changed on the server: the case stays where it was.
                show(casePanel, false);
                busy_ = false;
                return;
            }
            // The server has used up the case by now, so it leaves the owned list even when the
            // grant turns out empty.
            menu_.RemoveItem(itemInstance);
            // No prize means no reel to wait for: the list is redrawn without the case and the
            // screen is free at once.
            if (r.value.items.empty()) {
                show(casePanel, false);
                menu_.inventory().ResetInventoryFilters();
                menu_.inventory().DrawItemsList();
                busy_ = false;
                return;
            }
            const wire::ItemInstance& granted = r.value.items.front();
            // Added before the catalogue lookup, so an item the catalogue does not know still
            // joins the owned items.
            menu_.AddItem(granted);
            // The prize is the granted item itself; one that is no catalogue item has nothing to show.
            std::optional<SerializedItem> prize;
            if (ItemDatabase::ValidateItem(granted.itemId))
                prize = menu_.itemsDatabase.SerializeItem(granted.itemId);
            if (prize) SetupWonItem(*prize);
            show(caseLoading, false);
            show(caseFill, true);
            if (auto* strip = caseStrip.get()) {
                // The last run left the strip at -reelTravel; without this it would show its end
                // position until the first tween step.
                strip->anchoredPosition.x = 0;
                // The tween runs on after this callback returns, so it holds a handle it can test
                // at each step instead of the bare pointer.
                Handle<RectTransform> h(strip);
                float travel = reelTravel;
                // The strip stops 0.3 seconds before finishCase closes the panel, which leaves the
                // prize in view: with the default time of 5 it moves for 4.7. The floor of 0.1
                // keeps the duration positive when the opening time is very short.
                menu_
                    .tween(std::max(0.1f, caseOpenTime - 0.3f),
                           [h, travel](float t) {
                               if (h) h->anchoredPosition.x = -travel * t;
                           })
                    .ease(Ease::OutQuad);
            }
            // A prize without a catalogue entry has no quality to ask for, and Custom gives it the
            // low reveal.
            PlayOpenCaseSound(prize ? menu_.itemsDatabase.GetQualityName(*prize) : QualityName::Custom);
            // This timer, not the end of the tween or of the sounds, ends the opening, so a
            // missing strip or clip cannot leave the screen busy.
            menu_.after(caseOpenTime, [this, prize] { finishCase(prize); });
        });
}

// The owned list changed when the answer came, but it is drawn only here, after the reel. Filters
// are reset first, so that none of them hides the new item.
void CasesScreen::finishCase(std::optional<SerializedItem> prize) {
    InventoryScreen& inventory = menu_.inventory();
    inventory.ResetInventoryFilters();
    inventory.ClearList();
    inventory.DrawItemsList();
    show(casePanel, false);
    busy_ = false;
    // The panel opens after busy_ is cleared, so its buttons can already start the next opening.
    if (prize) menu_.itemPanel().OpenItemPanel(*prize, true);
}

int CasesScreen::GetAudioByRare(QualityName quality) {
    switch (quality) {
        case QualityName::Custom:
        case QualityName::Industrial:
            return 3;
        case QualityName::Special:
        case QualityName::Restricted:
        case QualityName::Classified:
            return 4;
        // A quality without a case of its own lands here, so a new low or middle one must be added
        // above or it plays the high reveal.
        default:
            return 5;
    }
}

// An index out of range, an absent library and an unknown clip all give 0. The sound steps then
// follow without a wait instead of breaking off.
double CasesScreen::clipLength(int index) const {
    if (index < 0 || index >= static_cast<int>(caseOpenAudioClips.size())) return 0;
    auto* library = world().services().find<ClipLibrary>();
    const AudioClip* clip = library ? library->find(caseOpenAudioClips[static_cast<size_t>(index)]) : nullptr;
    return clip ? clip->length() : 0;
}

void CasesScreen::playClip(int index, bool loop) {
    AudioSource* source = caseOpenAudioSource.get();
    if (!source || index < 0 || index >= static_cast<int>(caseOpenAudioClips.size())) return;
    // Read at each start, so a changed volume setting reaches the next clip.
    if (auto* audio = AudioManager::instance(world())) source->volume = audio->soundsVolume;
    // Start, spin and stop share the source and replace one another. Setting the loop flag each
    // time matters: the stop clip would otherwise inherit the loop of the spin.
    if (loop || index < 3) {
        source->setLoop(loop);
        source->setClip(caseOpenAudioClips[static_cast<size_t>(index)]);
        source->play();
    } else {
        // The reveal sounds over the tail of the stop.
        source->playOneShot(caseOpenAudioClips[static_cast<size_t>(index)]);
    }
}

// Example with the default delays, a start clip of 1 second and a stop clip of 1.2: the spin
// begins at 1, the stop at 4 and the reveal at 5, because 1.2 - 0.2 leaves a wait of 1.
void CasesScreen::PlayOpenCaseSound(QualityName quality) {
    // Each step starts when the one before has had its time; the timers end with the menu.
    playClip(0, false);
    float start = static_cast<float>(clipLength(0));
    menu_.after(start, [this, quality] {
        playClip(1, true);
        menu_.after(caseOpenDelayBeforeFinish, [this, quality] {
            playClip(2, false);
            // A stop clip shorter than the delay, say 0.1 against 0.2, would give a negative wait;
            // it becomes 0 and the reveal starts together with the stop.
            float reveal = std::max(0.0f, static_cast<float>(clipLength(2)) - caseOpenDelayBeforeObject);
            menu_.after(reveal, [this, quality] { playClip(GetAudioByRare(quality), false); });
        });
    });
}

// The first case with the last opened id wins, otherwise the first case of any kind. With cases A,
// B, B and B opened last, this is the first B; once no B is left it is A.
std::optional<std::string> CasesScreen::GetNextCaseInstance() const {
    const SerializedItem* any = nullptr;
    for (const SerializedItem& i : menu_.myItems) {
        if (i._class != 0) continue;
        if (i.id == lastOpenedCaseId) return i.instanceId;
        if (!any) any = &i;
    }
    return any ? std::optional(any->instanceId) : std::nullopt;
}

// Must walk the list exactly as GetNextCaseInstance does: OpenNextCase fills the reel from this id
// and opens that instance, and the two have to belong to the same case.
std::optional<std::string> CasesScreen::GetNextCaseId() const {
    const SerializedItem* any = nullptr;
    for (const SerializedItem& i : menu_.myItems) {
        if (i._class != 0) continue;
        if (i.id == lastOpenedCaseId) return i.id;
        if (!any) any = &i;
    }
    return any ? std::optional(any->id) : std::nullopt;
}

void CasesScreen::OpenNextCase() {
    if (busy_) return;
    menu_.itemPanel().CloseItemPanel();
    if (auto instance = GetNextCaseInstance()) {
        if (auto id = GetNextCaseId(); id && !id->empty()) FillCases(*id);
        OpenCase(*instance);
        return;
    }
    // No case left: the shop, on its cases, when the parental lock lets the player in.
    LeftBar& bar = menu_.leftBar();
    bar.OpenShop();
    if (bar.currentMainPanel == LeftBar::kShop) menu_.object().sendMessage("SelectShopButton", Value(2));
}

// --- Contracts ---

void CasesScreen::SetupContract(QualityName qualityName, int id) {
    const auto& owned = menu_.myItems;
    // The id is a place in the owned list, not a catalogue id; one outside the list leaves the
    // former contract untouched.
    if (id < 0 || id >= static_cast<int>(owned.size())) return;
    const ItemDatabase& db = menu_.itemsDatabase;
    const SerializedItem& chosen = owned[static_cast<size_t>(id)];
    ClearContractItemsList();
    if (contractQuality) contractQuality->color = db.GetQualityColor(qualityName);
    setText(contractHeader, tr("CRAFT") + " : " + menu_.inventory().typeName(chosen));
    usedInContract.clear();
    canBeUsedInContract.clear();
    // The copies as they are now: an inventory that loads again meanwhile moves the list, never what is sent.
    contractInstances_.clear();
    // Index i here and in the owned list mean the same copy at this moment, so the indexes in
    // usedInContract can be turned into instance ids later by StartCraft.
    for (const SerializedItem& o : owned) contractInstances_.push_back(o.instanceId);
    for (size_t i = 0; i < owned.size(); ++i) {
        const SerializedItem& o = owned[i];
        // Only copies that match the chosen one in class, type and quality can go in. The chosen
        // copy matches itself and gets a row too.
        if (o._class == chosen._class && o.type == chosen.type && db.GetQualityName(o) == qualityName)
            AddContractListItem(static_cast<int>(i));
    }
    for (auto& slot : itemsUsedInContract)
        if (slot) slot->DisableElement();
    // Needs the rows built above, because it hides the chosen copy's row. If 0, 1 and 4 match and
    // 1 was chosen, the used list becomes 1 and the available one 0, 4.
    AddUsedInContract(id);
    // AddUsedInContract returns early when there are no slots at all; this call still brings the
    // list and the craft button into the right state.
    UpdateContractItems();
}

void CasesScreen::AddContractListItem(int id) {
    // Recorded before the row is made, so a copy counts as available even if its row cannot be
    // built.
    canBeUsedInContract.push_back(id);
    if (!contractItemsListParent || contractItemsListElement.empty()) return;
    Object* row = world().instantiate(contractItemsListElement, Vec3(0), Quat(1, 0, 0, 0),
                                      contractItemsListParent.get());
    if (!row) return;
    auto* element = row->get<ContractElement>();
    if (!element) return;
    // No range check here: the id must come from a walk over the current owned list, as in
    // SetupContract.
    const SerializedItem& item = menu_.myItems[static_cast<size_t>(id)];
    std::string name = menu_.itemsDatabase.GetItemName(item).value_or("");
    row->setName(name);
    // Makes a press on this row add the item rather than give it back.
    element->header = false;
    element->Setup(id);
    element->ActiveIcon(menu_.itemIcons().icon(item));
    setText(element->label, tr(name));
    setText(element->sign, InventoryScreen::classSign(item._class));
    if (element->quality) {
        element->quality->color = menu_.itemsDatabase.GetItemQualityColor(item);
        element->quality->object().setActive(true);
    }
    availableContractElements.emplace_back(element);
}

void CasesScreen::AddUsedInContract(int id) {
    // Further presses do nothing once each slot has its item.
    if (usedInContract.size() >= itemsUsedInContract.size()) return;
    // One owned copy can fill only one slot, or the same instance id would be sent twice.
    if (std::find(usedInContract.begin(), usedInContract.end(), id) != usedInContract.end()) return;
    usedInContract.push_back(id);
    std::erase(canBeUsedInContract, id);
    ActiveContractListItem(id, false);
    UpdateContractItems();
}

void CasesScreen::RevertUsedInContract(int id) {
    auto at = std::find(usedInContract.begin(), usedInContract.end(), id);
    if (at == usedInContract.end()) return;
    // Later entries move up, so the slots stay filled from the left: giving back 4 from 1, 4, 7
    // leaves 1, 7, and the third slot empties on the refresh below.
    usedInContract.erase(at);
    canBeUsedInContract.push_back(id);
    ActiveContractListItem(id, true);
    UpdateContractItems();
}

void CasesScreen::ActiveContractListItem(int id, bool active) {
    // Rows are hidden, not destroyed, so an item given back reappears in its old place in the
    // list. There is one row for each index, so the search ends at the first match.
    for (auto& e : availableContractElements)
        if (e && e->id == id) {
            e->object().setActive(active);
            return;
        }
}

void CasesScreen::UpdateContractItems() {
    const auto& owned = menu_.myItems;
    // Each slot is written again from usedInContract, so callers change that list and never a slot
    // directly.
    for (size_t i = 0; i < itemsUsedInContract.size(); ++i) {
        ContractElement* slot = itemsUsedInContract[i].get();
        if (!slot) continue;
        // The bounds are those of the list as it is now; an index past its end shows as an empty
        // slot instead of reading beyond the list.
        if (i < usedInContract.size() && usedInContract[i] >= 0 &&
            usedInContract[i] < static_cast<int>(owned.size())) {
            const SerializedItem& item = owned[static_cast<size_t>(usedInContract[i])];
            slot->Setup(usedInContract[i]);
            auto picture = menu_.itemIcons().icon(item);
            slot->ActiveIcon(picture);
            setText(slot->label, tr(menu_.itemsDatabase.GetItemName(item).value_or("")));
            setText(slot->sign, InventoryScreen::classSign(item._class));
            if (slot->quality) {
                slot->quality->color = menu_.itemsDatabase.GetItemQualityColor(item);
                slot->quality->object().setActive(true);
            }
        } else {
            slot->DisableElement();
        }
    }
    CheckCraftButton();
}

void CasesScreen::CheckCraftButton() {
    // Without the first test, zero slots would count as full, since 0 >= 0. With five slots, four
    // items keep the choice list in view and the fifth swaps it for the craft button.
    bool full = !itemsUsedInContract.empty() && usedInContract.size() >= itemsUsedInContract.size();
    show(contractItemsListParent, !full);
    show(contractListHeader, !full);
    show(contractCraftButton, full);
}

void CasesScreen::OpenContractPanel() {
    show(contractPanel, true);
    show(inventoryPanel, false);
}

void CasesScreen::CloseContractPanel() {
    show(contractPanel, false);
    show(inventoryPanel, true);
    // Only the rows go; usedInContract keeps its indexes until SetupContract clears them for the
    // next contract.
    ClearContractItemsList();
}

void CasesScreen::ClearContractItemsList() {
    // A row may already be gone, so each handle is tested before its object is destroyed.
    for (auto& e : availableContractElements)
        if (e) world().destroy(e->object());
    availableContractElements.clear();
}

void CasesScreen::ActiveCraftPanel() {
    if (craftedItemIcon) craftedItemIcon->object().setActive(false);
    if (craftedItemQuality) craftedItemQuality->object().setActive(false);
    show(craftedLoading, true);
    // The player cannot dismiss the panel while the craft is pending. UpdateCraftedItem enables
    // the closer again, and the paths without a result hide the whole panel.
    if (craftedPanelCloser) craftedPanelCloser->setInteractable(false);
    setText(craftedItemName, tr("CRAFTING..."));
    show(craftedItemPanel, true);
}

void CasesScreen::closeCraftPanel() {
    show(craftedItemPanel, false);
}

void CasesScreen::StartCraft() {
    if (busy_ || !menu_.online()) return;
    if (itemsUsedInContract.empty() || usedInContract.size() < itemsUsedInContract.size()) return;
    // Kept as a member because craftGranted compares against these ids when the answer arrives.
    itemsInstanceIdToCraft.clear();
    for (int i : usedInContract) {
        // Leaves before busy_ is set and before the panel opens, so there is nothing to undo.
        if (i < 0 || i >= static_cast<int>(contractInstances_.size())) return;
        itemsInstanceIdToCraft.push_back(contractInstances_[static_cast<size_t>(i)]);
    }
    busy_ = true;
    ActiveCraftPanel();
    nlohmann::json args = wire::CraftItemsArgs{itemsInstanceIdToCraft, {"00000"}};
    menu_.backend().client().executeFunction(
        &menu_, wire::fn::CraftItems, args,
        [this](const online::BackendResult<nlohmann::json>& r) {
            // Cleared ahead of the branches, so a failure, an unreadable answer and a grant all
            // free the screen.
            busy_ = false;
            if (!r.ok()) {
                CloseContractPanel();
                closeCraftPanel();
                return;
            }
            std::vector<std::pair<std::string, std::string>> granted;
            // An answer without this key counts as no grant: the owned items stay and both panels
            // close.
            bool grant = r.value.is_object() && r.value.contains("ItemGrantResults");
            if (grant) {
                try {
                    for (const auto& g : r.value.get<wire::CraftResult>().ItemGrantResults)
                        granted.emplace_back(g.ItemId, g.ItemInstanceId);
                } catch (const nlohmann::json::exception&) {
                    // An answer of the wrong shape throws during the conversion and is treated
                    // like a missing grant, so craftGranted never sees part of a list.
                    grant = false;
                }
            }
            if (grant)
                craftGranted(granted);
            else
                closeCraftPanel();
            CloseContractPanel();
        },
        true);
}

void CasesScreen::craftGranted(const std::vector<std::pair<std::string, std::string>>& granted) {
    Backend& backend = menu_.backend();
    auto given = [this](const std::string& instanceId) {
        return std::find(itemsInstanceIdToCraft.begin(), itemsInstanceIdToCraft.end(), instanceId) !=
               itemsInstanceIdToCraft.end();
    };
    // The copies given up leave the backend's inventory and the menu's list alike, and before the
    // new items are added; a copy left in either would still look owned.
    std::erase_if(backend.inventory, [&](const wire::ItemInstance& i) { return given(i.instanceId); });
    std::erase_if(menu_.myItems, [&](const SerializedItem& i) { return given(i.instanceId); });
    backend.serializedInventory = menu_.myItems;
    // The result panel shows a granted item itself, never whatever else heads the owned list.
    std::optional<SerializedItem> shown;
    for (const auto& [itemId, instanceId] : granted) {
        wire::ItemInstance instance;
        instance.itemId = itemId;
        instance.instanceId = instanceId;
        menu_.AddItem(instance);
        // Each item the catalogue knows replaces the one before, so with two such grants the
        // second is shown.
        if (ItemDatabase::ValidateItem(itemId))
            if (auto item = menu_.itemsDatabase.SerializeItem(itemId)) shown = item;
    }
    InventoryScreen& inventory = menu_.inventory();
    inventory.ClearList();
    inventory.ResetInventoryFilters();
    inventory.DrawItemsList();
    // With nothing to show, the panel must be closed here: it would otherwise stay in its waiting
    // state with the closer disabled.
    if (shown)
        UpdateCraftedItem(*shown);
    else
        closeCraftPanel();
}

void CasesScreen::UpdateCraftedItem(const SerializedItem& item) {
    const ItemDatabase& db = menu_.itemsDatabase;
    // Quality clips have index 3 to 5, so this plays as a one-shot and leaves the source's current
    // clip alone.
    playClip(GetAudioByRare(db.GetQualityName(item)), false);
    setText(craftedItemName, tr(db.GetItemName(item).value_or("")));
    if (craftedItemQuality) {
        craftedItemQuality->color = db.GetItemQualityColor(item);
        craftedItemQuality->object().setActive(true);
    }
    auto picture = menu_.itemIcons().icon(item);
    if (craftedItemIcon) {
        craftedItemIcon->picture = picture;
        // Without a picture the icon stays hidden, and the name and the quality colour stand for
        // the item.
        craftedItemIcon->object().setActive(picture != nullptr);
    }
    show(craftedLoading, false);
    if (craftedPanelCloser) craftedPanelCloser->setInteractable(true);
}

void CasesScreen::CloseCraftedItem() {
    show(craftedItemPanel, false);
}

}  // namespace hb
