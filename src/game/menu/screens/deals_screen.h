// The deals: social tasks that each pay a fixed award once, the rating prompt (paid as a deal of
// its own), the special offer of the starter pack with its five-day countdown, and the rotating
// promotion banners of the shop's main page (banner 0 is the special offer's). The server decides
// what a deal pays and pays it once; the client shows what it was told.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "game/menu/screens/menu_part.h"
#include "game/services/backend.h"

namespace hb {

class DealsScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    // One banner of the promotions row.
    struct Promotion {
        Handle<Object> panel;       // shown while it is the current banner
        Handle<Graphic> toggle;     // its selector, lit while current
        Handle<Object> activation;  // shown while it is available
        bool available = false;
        void setActive(bool on);
        void setAvailable(bool on);
        static void fields(RecordBuilder<Promotion>& b);
    };

    static constexpr int64_t kDealSeconds = 5 * 86400;
    static constexpr const char* kDealsAtStartKey = "DealsAtStart";

    std::vector<Deal> deals, filteredDeals;
    std::optional<std::vector<int>> consumedDeals;  // none until read
    int currentDealType = static_cast<int>(Deal::Type::all);
    std::vector<Handle<Button>> dealsButtons;
    std::vector<Handle<Text>> dealsButtonsText;
    // The rows.
    std::string dealsElement;  // the template of a row
    Handle<Object> dealsRoot, dealsEmpty;
    std::vector<std::string> dealIcons;  // by deal type
    // The start-up reminder.
    Handle<Object> dealsCountPopup;
    Handle<Text> dealsCountText;
    Handle<Toggle> dealsToggle;
    // The award pop-up.
    Handle<Object> dealsConsumePanel, dealsLoading, dealsSilverAwardPanel, dealsGoldAwardPanel;
    Handle<Button> dealsConsumeButton;
    Handle<Text> dealsConsumeHeader, dealsSilverAward, dealsGoldAward;
    // Rating.
    std::vector<Handle<Object>> ratingStars;
    int currentRating = 0;
    Handle<Object> ratePanel, rateInGame, rateInStore, rateLoading;
    Handle<Button> rateOpenButton, rateButton;
    Handle<Text> rateText;
    int rateId = 3;
    // Promotions.
    std::vector<Promotion> promotions;
    std::vector<int> availablePromotions;
    int promotionTime = 2, currentPromotion = 0, promotionTimer = 2;
    // The special offer.
    Handle<Object> specialDealPanel;
    Handle<Text> specialDealTimer, specialDealTimerInPanel, specialDealName;
    int64_t whenDealEnd = 0;
    std::string dealName = "starter_pack";
    // The addresses of the services, by deal type, and the store's page of the game: set by the
    // operator of the deployment.
    std::vector<std::string> serviceAddresses;
    std::string storePage;
    static void fields(RecordBuilder<DealsScreen>& b);

    // The menu's start: the deal list, the special offer and the banners.
    void start();

    void LoadConsumedDeals();
    void UpdateDealsList();
    void LoadDeals();
    void SetupDealsType(int id);
    void SetupDealsList();
    void ClearDealsList();
    void StartDeal(int id);
    void ConsumeDeal(int id);
    void CloseConsumeDeal();
    int getAvailableDeals() const;
    void LoadDealsPopup();
    void CloseDealsPopup();
    void SetDealsAtStart();

    void CheckRate();
    void ActiveRaiting(bool active);
    void OpenRate();
    void CloseRate();
    void SetStarCount(int count);
    void RateApp();
    void OpenStoreRate();

    void CheckDeal();
    bool isBoughtDeal() const;
    void EnableDeal(bool active);
    void UpdateName();

    void SetupPromotion();
    void EnablePromotion(int id, bool available);
    void ActivePromotion(int id);
    int GetNextPromotion() const;
    // The banner after `current` among the available ones, ascending, round again to the first.
    static int NextPromotion(const std::vector<int>& available, int current);
    void SelectPromotion(int id);

    static std::string getDescription(int description);
    // The key of a row's text: a subscription names its kind of service.
    static std::string rowDescription(const Deal& d);
    // Whether the list shows the deal (and the reminder counts it).
    static bool listed(const Deal& d);
    // "03:04:05" under a day, "2d 03:04:05" from a day up; `dayMark` is the language's "{0}d".
    static std::string GetTimer(int64_t seconds, const std::string& dayMark = "{0}d");
    // The page a deal opens: its service's address with the deal's link escaped into it; none for a
    // deal that opens nothing or whose address is not an http or https one.
    static std::optional<std::string> DealAddress(const Deal& deal, const std::vector<std::string>& services);
    // The deployment's settings of this screen.

  private:
    void OpenConsumeDeal();
    void SetConsumedDealAward(int64_t count, const std::string& currency);
    void UpdateAvailablePromotions();
    bool UpdateTimer();
    Routine DealTimer();
    Routine StartPromotion();
    int64_t now() const;
    std::vector<Handle<Object>> rows_;
    bool remindAtStart_ = false;  // a login has finished and the reminder has not been weighed yet
};

}  // namespace hb
