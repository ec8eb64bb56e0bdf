// The shop: items for gold, silver and real money, promotion codes and the rewarded adverts.
// The shop's tabs are pages of one panel; the prices come from the backend's store each time the
// shop opens. A purchase shows the item it granted; "Insufficient funds" opens its own panel and
// every other refusal leaves the shop as it was. Rewarded adverts are counted per player when the
// reward is earned; after `adMaxViews` of them the buttons rest for an hour, whose end is stored so
// the pause survives restarts. The shop also asks for advert consent after login and shows an
// interstitial advert on every other opening of the server list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

namespace wire {
struct ItemInstance;
}

class ShopScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    // One purchasable item of the shop; its place in `shopItems` is its number in every operation.
    struct ShopItem {
        enum class Currency { GC, SC, RM };
        std::string id;     // the store item id, also the phone store's product id
        std::string store;  // the item type handed to the phone store
        int price = 0;
        Currency currency = Currency::GC;
        Handle<Text> priceText;
        // The card's name and picture, filled from the item catalogue when the shop opens.
        Handle<Text> nameText;
        Handle<UiImage> icon;
        static void fields(RecordBuilder<ShopItem>& b);
    };
    // The sub-panel of the reward panel for one kind of advert reward.
    struct AdAward {
        Handle<Object> panel;
        std::string key;
        static void fields(RecordBuilder<AdAward>& b);
    };

    static constexpr int kMainPage = 7;
    static constexpr int kGoldPage = 0;
    static constexpr int kSilverPage = 1;
    static constexpr int kCasesPage = 2;
    static constexpr int64_t kAdPauseSeconds = 3600;
    static constexpr const char* kViewsKey = "AdViewsCount";
    static constexpr const char* kTimeoutKey = "AdTimeout";
    static constexpr const char* kContestKey = "AdContest";
    static constexpr const char* kInsufficientFunds = "Insufficient funds";

    std::vector<ShopItem> shopItems;
    std::vector<Handle<Object>> shopPanels;    // tab pages, by tab number
    std::vector<Handle<Graphic>> shopButtons;  // tab buttons, by tab number
    int currentShopPanel = kMainPage;
    std::vector<Handle<Object>> shopItemsPurchased;  // one per shop item, on the bought-item panel
    std::vector<Handle<Object>> shopParticles;       // one per currency
    Handle<Object> purcasedItemPanel, billingLoadPanel, purchaseErrorPanel;
    // What the purchase granted, on the bought-item panel.
    Handle<Text> purchasedItemName;
    Handle<UiImage> purchasedItemIcon;
    int lastBoughtItemId = -1;
    int itemTryToBuy = -1;
    // The list that the jump buttons move within, and the content that moves.
    Handle<ScrollRect> shopScrollRect;
    Handle<RectTransform> shopContentPanel;
    static constexpr float kSnapSeconds = 0.5f;
    static constexpr float kSnapMargin = 20;  // canvas units left of the target once there

    Handle<InputField> inputPromoCode;
    Handle<Object> loadingPromoCode;
    Handle<Text> errorPromoCode;
    Handle<Object> promocodeAwardPanel;
    Handle<Text> promocodeAward;

    int adMaxViews = 5;
    int viewsCount = 0;
    int64_t adTimeout = 0;  // seconds since 1970
    std::vector<Handle<Button>> adViewsButton;
    std::vector<Handle<Text>> adCounts, adText;
    Handle<Object> adRewardPanel;
    std::vector<AdAward> adAwards;
    Handle<Object> contestPanel;
    Handle<Object> learnMoreButton;  // shown only when the privacy page is set
    std::string APP_KEY;
    std::string privacyPolicyLink;
    int addCounter = 1;
    static void fields(RecordBuilder<ShopScreen>& b);

    // The menu's start: the advert counter, and the events of the adverts and purchases.
    void start();

    void LoadShop(int id);
    void SelectShopButton(int id);
    // Moves the list so that its part named `target` starts at the view's left edge.
    void SnapTo(const std::string& target);
    void LoadPrices();
    void BuyItemForVC(int id);
    void BuyItem(int id);
    void InitializeIAP();
    void RedeemPromoCode();
    void ClosePurchasedItem();
    void ClosePurchaseError();
    void ClosePromoCodeAward();
    void CloseAdReward();

    void InitializeAds();
    bool consentAsked() const { return shown(contestPanel); }
    void SetContest(bool value);
    void LearnMoreButton();
    void LoadAdsCount();
    void WatchAddButton();
    void FinishRewardedVideo();
    void StartAdAward();
    void CheckAdd();
    void AddAdView();
    void ResetAd();
    void UpdateAdViewCounter();
    // Shows the time left of the pause; false, with the count reset, once it is over.
    bool UpdateAdTimer();

    void OnPurchaseSucces();
    void OnPurchaseError();
    void ShowPurcaseError(const std::string& error);

    // The counter as stored data leaves it: the views, and the end of a pause still running (0 for
    // none). Only a pause that runs keeps the count at the limit.
    struct AdCounter {
        int views = 0;
        int64_t pauseEnd = 0;
        bool operator==(const AdCounter&) const = default;
    };
    static AdCounter ReadAdCounter(int storedViews, const std::string& storedTimeout, int maxViews,
                                   int64_t now);
    // "2 / 5": the views left of the allowed ones.
    static std::string AdCountText(int maxViews, int views);
    // The time left of the pause: "05:09", or "01:00:00" from an hour up.
    static std::string PauseText(int64_t seconds);

  private:
    void PurchaseForVC(int id);
    void PurchaseForReal(int id);
    void ShowPurcasedItem(const wire::ItemInstance* granted);
    void ActiveShopParticles();
    void ShowCard(ShopItem& item);
    Routine AdTimer();
    int64_t now() const;
    bool adsStarted_ = false;
};

template <>
struct EnumNames<ShopScreen::ShopItem::Currency> {
    static constexpr std::array<std::string_view, 3> names{"GC", "SC", "RM"};
};

}  // namespace hb
