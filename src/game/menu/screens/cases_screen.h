// Opening a case with its reel and its sounds, and contracts that give up owned items for a new one.
// The server chooses every prize; the reel only shows draws of the case's table. While a case opens
// or a contract is crafted, a second press does nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/menu/screens/menu_part.h"
#include "game/services/item_database.h"

namespace hb {

class Random;
class RectTransform;

// A place of the case reel, or the place that shows the prize.
class CaseElement : public Component {
    HB_COMPONENT(CaseElement)
  public:
    Handle<Text> name, sign;
    Handle<UiImage> icon, rarity, background;
};

// A slot of a contract (header true) or a row of its choice list.
class ContractElement : public Component {
    HB_COMPONENT(ContractElement)
  public:
    Handle<UiImage> icon, quality;
    Handle<Object> empty;
    Handle<Text> label, sign;  // the item's name; its class's sign while it has no picture
    bool header = false;
    int id = -1;  // index into the owned list; -1 for an empty slot

    void Setup(int itemId) { id = itemId; }
    void ActiveIcon(std::shared_ptr<const Image> newIcon);
    void DisableElement();
    // The element's button.
    void Action();
};

class CasesScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    // Case opening.
    Handle<Object> casePanel, caseLoading, caseFill;
    Handle<RectTransform> caseStrip;  // the row of places that moves while the reel runs
    std::vector<Handle<CaseElement>> otherElements;
    Handle<CaseElement> wonElement;
    Handle<AudioSource> caseOpenAudioSource;
    // Start, spinning loop, stop, low, middle and high quality reveal.
    std::vector<std::string> caseOpenAudioClips;
    float caseOpenDelayBeforeFinish = 3, caseOpenDelayBeforeObject = 0.2f, caseOpenTime = 5;
    float reelTravel = 0;  // how far the strip moves to bring the prize under the marker
    // Contracts.
    std::vector<Handle<ContractElement>> itemsUsedInContract;
    std::string contractItemsListElement;
    Handle<Object> contractItemsListParent, contractPanel, inventoryPanel, contractListHeader,
        contractCraftButton;
    Handle<Text> contractHeader;
    Handle<UiImage> contractQuality;
    Handle<Object> craftedItemPanel, craftedLoading;
    Handle<UiImage> craftedItemIcon, craftedItemQuality;
    Handle<Text> craftedItemName;
    Handle<Button> craftedPanelCloser;
    static void fields(RecordBuilder<CasesScreen>& b);

    std::string lastOpenedCaseId;
    std::vector<int> usedInContract, canBeUsedInContract;
    std::vector<Handle<ContractElement>> availableContractElements;
    std::vector<std::string> itemsInstanceIdToCraft;

    // The inventory's action button: opens the selected case or starts a contract around the item.
    void InvetoryActionButton();
    void FillCases(const std::string& dropTableId);
    void OpenCase(const std::string& itemInstance);
    void OpenNextCase();
    std::optional<std::string> GetNextCaseInstance() const;
    std::optional<std::string> GetNextCaseId() const;
    // A weighted draw from a drop table; none from an empty one.
    std::optional<SerializedItem> GetRandomTableItem(const DropTable& table, Random& random) const;
    // The element whose cumulative weight interval holds r (0 <= r < the sum), walking from the last.
    static int PickWeighted(const std::vector<int>& weights, int r);
    // Index of the reveal clip for a quality: 3 low, 4 middle, 5 high.
    static int GetAudioByRare(QualityName quality);

    void SetupContract(QualityName qualityName, int id);
    void OpenContractPanel();
    void CloseContractPanel();
    void AddContractListItem(int id);
    void AddUsedInContract(int id);
    void RevertUsedInContract(int id);
    void ActiveContractListItem(int id, bool active);
    void UpdateContractItems();
    void CheckCraftButton();
    void ClearContractItemsList();
    void CraftItems() { StartCraft(); }
    void StartCraft();
    void CloseCraftedItem();

    // A case is opening or a contract is being crafted.
    bool busy() const { return busy_; }

  private:
    void SetupWonItem(const SerializedItem& item);
    void PlayOpenCaseSound(QualityName quality);
    void playClip(int index, bool loop);
    double clipLength(int index) const;
    void finishCase(std::optional<SerializedItem> prize);
    void craftGranted(const std::vector<std::pair<std::string, std::string>>& granted);
    void UpdateCraftedItem(const SerializedItem& item);
    void ActiveCraftPanel();
    void closeCraftPanel();
    void showItem(const Handle<UiImage>& icon, const Handle<Text>& sign, const SerializedItem& item);
    bool busy_ = false;
    std::vector<std::string> contractInstances_;  // the owned copies' instance ids when the contract began
};

}  // namespace hb
