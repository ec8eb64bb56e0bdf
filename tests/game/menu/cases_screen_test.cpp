// Cases and contracts against the real server: the reel's weighted draw, the prize panel that shows
// the granted item, a second press while a case or a contract is on its way, and the contract built
// around the copy selected in a filtered grid; a thousand items scroll on the few rows in view.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "engine/ui/scroll_rect.h"
#include "game/boot/game.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/cases_screen.h"
#include "game/menu/screens/inventory_screen.h"
#include "game/menu/screens/item_panel.h"
#include "game/menu/screens/left_bar.h"
#include "game/services/backend.h"
#include "game/session/online_session.h"
#include "menu_client_fixture.h"
#include "online/backend/backend_client.h"
#include "server/backend/local_backend.h"

namespace hb {
namespace {

TEST(CaseReel, AnElementIsDrawnWhenTheNumberFallsIntoItsShareOfTheWeights) {
    const std::vector<int> weights{1, 1, 8};
    EXPECT_EQ(CasesScreen::PickWeighted(weights, 0), 0);
    EXPECT_EQ(CasesScreen::PickWeighted(weights, 1), 1);
    for (int r = 2; r <= 9; ++r) EXPECT_EQ(CasesScreen::PickWeighted(weights, r), 2) << r;
    EXPECT_EQ(CasesScreen::PickWeighted({5}, 4), 0);
    EXPECT_EQ(CasesScreen::PickWeighted({}, 0), -1);
}

TEST(CaseReel, TheRevealGrowsWithTheQuality) {
    struct Case {
        QualityName quality;
        int clip;
    };
    for (auto [quality, clip] :
         {Case{QualityName::Custom, 3}, Case{QualityName::Industrial, 3}, Case{QualityName::Special, 4},
          Case{QualityName::Restricted, 4}, Case{QualityName::Classified, 4}, Case{QualityName::Covert, 5},
          Case{QualityName::Rare, 5}, Case{QualityName::Contraband, 5}})
        EXPECT_EQ(CasesScreen::GetAudioByRare(quality), clip);
}

class CasesScreenTest : public test::MenuClientTest {
  protected:
    CasesScreenTest() : MenuClientTest("hubbub-cases") {}
    // A player in the menu who owns the given items, with the inventory screen open.
    MainInterface& menuWith(const std::vector<std::string>& items) {
        MainInterface* menu = anna([&] {
            for (const auto& id : items) EXPECT_TRUE(server_->backend().service().grantItem("anna", id));
        });
        World& world = client_->world();
        auto& backend = world.service<Backend>();
        bool loaded = false;
        Subscription once = backend.OnCompleteLoadInventory.subscribe([&loaded] { loaded = true; });
        backend.LoadInventory();
        EXPECT_TRUE(until([&] { return loaded; }));
        // The menu as a login leaves it, on the inventory's panel.
        menu->mainUI.mainPanel->setActive(true);
        menu->leftBar().OpenExternalInventory();
        until([] { return false; }, 0.5);
        return *menu;
    }
    int select(MainInterface& menu, const std::string& id) {
        auto& rows = menu.inventory().shownItems();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == id) {
                menu.inventory().SelectInventoryItem(static_cast<int>(i));
                return static_cast<int>(i);
            }
        ADD_FAILURE() << "no row of " << id;
        return -1;
    }
    static bool shown(const Handle<Object>& o) { return o && o->activeSelf(); }
};

TEST_F(CasesScreenTest, ASecondPressWhileACaseOpensSendsNothingAndThePrizeIsTheGrantedItem) {
    MainInterface& menu = menuWith({"00000", "00000"});
    // The server gives only catalogue items, and only to an account it has.
    EXPECT_FALSE(server_->backend().service().grantItem("anna", "starter"));
    EXPECT_FALSE(server_->backend().service().grantItem("nobody", "00000"));
    auto& client = client_->world().service<online::BackendClient>();
    CasesScreen& cases = menu.cases();
    select(menu, "00000");
    size_t before = client.pending();
    cases.InvetoryActionButton();
    cases.InvetoryActionButton();
    cases.OpenNextCase();
    EXPECT_EQ(client.pending(), before + 1);
    EXPECT_TRUE(cases.busy());
    // The reel's sounds follow one another on the case's source: the start, the loop, the stop.
    std::vector<std::string> heard;
    ASSERT_TRUE(until([&] {
        if (auto* s = cases.caseOpenAudioSource.get();
            s && s->isPlaying() && (heard.empty() || heard.back() != s->clip))
            heard.push_back(s->clip);
        return menu.itemPanel().open();
    }));
    EXPECT_EQ(heard, (std::vector<std::string>{"Case Start", "Case Spin", "Case Stop"}));
    EXPECT_FALSE(cases.busy());
    // One case is left beside the prize, which heads the inventory and is what the panel names.
    auto& backend = client_->world().service<Backend>();
    ASSERT_EQ(backend.inventory.size(), 2u);
    const std::string prizeId = backend.inventory.front().itemId;
    EXPECT_NE(prizeId, "00000");
    auto prize = menu.itemsDatabase.SerializeItem(prizeId);
    ASSERT_TRUE(prize);
    EXPECT_EQ(menu.itemPanel().wonItemName->text, menu.itemsDatabase.GetItemName(*prize).value_or("?"));
    EXPECT_EQ(menu.inventory().itemsCount, 2);
    EXPECT_TRUE(client_->world().errors().empty()) << client_->world().errors().front();
}

TEST_F(CasesScreenTest, AContractFromAFilteredGridTakesTheSelectedCopyAndCraftsOnce) {
    // A hat first, so the pistol skins' rows sit at other places than their places in the list.
    MainInterface& menu = menuWith({"20011", "10001", "10001", "10001", "10001", "10001", "10002"});
    InventoryScreen& inventory = menu.inventory();
    CasesScreen& cases = menu.cases();
    // Only the weapons are shown.
    inventory.OpenInventoryFilters();
    inventory.filters[2].toggle->setIsOn(false);
    inventory.CloseInventoryFilters();
    ASSERT_EQ(inventory.itemsCount, 6);
    int row = select(menu, "10001");
    const std::string chosen = inventory.shownItems()[static_cast<size_t>(row)].instanceId;
    cases.InvetoryActionButton();
    ASSERT_TRUE(shown(cases.contractPanel));
    ASSERT_EQ(cases.usedInContract.size(), 1u);
    EXPECT_EQ(menu.myItems[static_cast<size_t>(cases.usedInContract[0])].instanceId, chosen);
    // The other quality is no choice; four of the same wait in the list.
    EXPECT_EQ(cases.canBeUsedInContract.size(), 4u);
    for (int i : cases.canBeUsedInContract) EXPECT_EQ(menu.myItems[static_cast<size_t>(i)].id, "10001");
    std::vector<int> rest = cases.canBeUsedInContract;
    for (int i : rest) cases.AddUsedInContract(i);
    EXPECT_TRUE(shown(cases.contractCraftButton));
    cases.RevertUsedInContract(rest.back());
    EXPECT_FALSE(shown(cases.contractCraftButton));
    cases.AddUsedInContract(rest.back());

    auto& client = client_->world().service<online::BackendClient>();
    size_t before = client.pending();
    cases.CraftItems();
    cases.CraftItems();
    EXPECT_EQ(client.pending(), before + 1);
    ASSERT_TRUE(until([&] { return cases.craftedPanelCloser && cases.craftedPanelCloser->interactable; }));
    EXPECT_FALSE(shown(cases.contractPanel));
    // Five skins went, one came: the hat, the other quality and the new item.
    EXPECT_EQ(menu.GetItemsCount(), 3);
    auto& backend = client_->world().service<Backend>();
    auto made = menu.itemsDatabase.SerializeItem(backend.inventory.front().itemId);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->_class, 1);
    EXPECT_EQ(made->type, 0);
    EXPECT_EQ(cases.craftedItemName->text, menu.itemsDatabase.GetItemName(*made).value_or("?"));
    EXPECT_TRUE(client_->world().errors().empty()) << client_->world().errors().front();
}

TEST_F(CasesScreenTest, AThousandItemsScrollToTheLastOnTheRowsInView) {
    std::vector<std::string> many;
    for (int i = 0; i < 1000; ++i) many.emplace_back(i % 2 ? "10001" : "20011");
    MainInterface& menu = menuWith(many);
    InventoryScreen& inventory = menu.inventory();
    ASSERT_EQ(inventory.itemsCount, 1000);
    EXPECT_EQ(inventory.inventoryCount->text, "1000 / 1000");
    Object* rows = inventory.inventoryRoot.get();
    ASSERT_NE(rows, nullptr);
    const size_t made = rows->children().size();
    // Hiding a class and showing it again makes no new rows.
    inventory.filters[1].toggle->setIsOn(false);
    inventory.CloseInventoryFilters();
    EXPECT_EQ(inventory.itemsCount, 500);
    inventory.filters[1].toggle->setIsOn(true);
    inventory.CloseInventoryFilters();
    EXPECT_EQ(inventory.itemsCount, 1000);
    EXPECT_EQ(rows->children().size(), made);

    // A swipe down the whole grid, a frame at a time; the frame times go to the test's record.
    auto* view = rows->parent()->get<ScrollRect>();
    ASSERT_NE(view, nullptr);
    double worst = 0, total = 0;
    int frames = 0;
    while (view->normalizedPosition() < 0.999f && frames < 2000) {
        view->scrollBy(Vec2(0, 60));
        auto start = std::chrono::steady_clock::now();
        clock_.advance(kFrame);
        server_->step();
        client_->frame(kFrame);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        total += ms;
        ++frames;
    }
    EXPECT_GE(view->normalizedPosition(), 0.999f);
    // Rows are made for the cells in view only, and the last item has one now.
    EXPECT_LT(rows->children().size(), 100u);
    bool lastShown = false;
    for (const auto& r : inventory.itemsElements)
        if (r && r->currentId == 999 && r->object().activeSelf()) lastShown = true;
    EXPECT_TRUE(lastShown);
    RecordProperty("scrollFrames", frames);
    RecordProperty("meanFrameMs", std::to_string(total / std::max(frames, 1)));
    RecordProperty("worstFrameMs", std::to_string(worst));
    std::printf("scrolling 1000 items: %d frames, mean %.2f ms, worst %.2f ms\n", frames,
                total / std::max(frames, 1), worst);
}

}  // namespace
}  // namespace hb
