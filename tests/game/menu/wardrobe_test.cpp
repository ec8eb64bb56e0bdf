// The wardrobe and the weapons' screen on the shipped menu scene, with the owned marks set by hand:
// the order of a category's rows, trying on without keeping, the repair of kept choices that are no
// longer owned, the dances' timing, the skin list and the carried knife.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/boot/game.h"
#include "game/foundation/save_manager.h"
#include "game/menu/main_interface.h"
#include "game/menu/object_rotator.h"
#include "game/menu/objects_switcher.h"
#include "game/menu/screens/customization_screen.h"
#include "game/menu/screens/equipment_screen.h"
#include "game/test_client.h"

namespace hb {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kClothes = static_cast<int>(ItemClass::Customization);

// Each test gets a fresh client with the menu scene loaded, then changes the owned marks and saved
// choices directly and watches how the screens respond.
class Wardrobe : public ::testing::Test {
  protected:
    // ASSERT cannot be used in a constructor, so each test that uses the menu checks menu_ first.
    // The helpers below dereference it unchecked.
    Wardrobe() {
        client_ = makeTestClient(testClientOptions("dresser"), clock_);
        world().loadSceneNow("Launcher");
        seconds(kFrame * 2);
        menu_ = MainInterface::instance(world());
    }
    void seconds(double s) {
        // Time passes in whole frames, so even a very short positive wait runs one.
        for (double t = 0; t < s; t += kFrame) {
            clock_.advance(kFrame);
            client_->frame(kFrame);
        }
    }
    World& world() { return client_->world(); }
    SaveManager& save() { return world().service<SaveManager>(); }
    CustomizationScreen& wardrobe() { return menu_->customization(); }
    EquipmentScreen& equipment() { return menu_->equipment(); }
    // Owns exactly these skins of one item list: pairs of item and skin.
    void ownOnly(std::vector<CustomItem>& items, const std::vector<std::pair<size_t, size_t>>& owned) {
        // Everything is locked first, so a skin left out of the pairs is not owned whatever the
        // catalogue said.
        for (auto& item : items)
            for (auto& skin : item.skins) skin.available = false;
        for (auto [i, k] : owned) items.at(i).skins.at(k).available = true;
    }
    // Item and skin pairs in the order shown, so one comparison covers both the content and the
    // sorting.
    std::vector<std::pair<int, int>> rows() {
        std::vector<std::pair<int, int>> out;
        for (auto& r : wardrobe().itemsList) out.emplace_back(r->GetItem(), r->GetSkin());
        return out;
    }
    // Searched for again on each call, and found even while switched off, which the check for "no
    // hat" relies on.
    Object* cap() { return wardrobe().inventoryPlayer->find("Hips/Torso/Head/Cap"); }
    Color shirt() {
        return wardrobe().inventoryPlayer->find("Hips/Torso/Shirt")->get<MeshRenderer>()->material.color;
    }

    // Declared before the client, so the clock is built first and outlives the client that was
    // given it.
    VirtualClock clock_;
    std::unique_ptr<Client> client_;
    MainInterface* menu_ = nullptr;
};

TEST_F(Wardrobe, ACategoryListsOwnedSkinsFirstAndTryingOnKeepsNothing) {
    ASSERT_NE(menu_, nullptr);
    auto& hats = menu_->itemsDatabase.customizations.at(0).items;
    ownOnly(hats, {{0, 0}, {1, 2}, {3, 1}});
    // The keys are the category number followed by a suffix. Here category 0 keeps item 1 in skin
    // 2.
    save().SaveInt("0item", 1, true);
    save().SaveInt("0skin", 2, true);
    wardrobe().OpenCustomization();
    // The three owned pairs come first in catalogue order, then the seven locked ones, also in
    // catalogue order.
    std::vector<std::pair<int, int>> want = {{0, 0}, {1, 2}, {3, 1}, {1, 0}, {1, 1},
                                             {1, 3}, {2, 0}, {2, 1}, {2, 2}, {3, 0}};
    EXPECT_EQ(rows(), want);
    // The kept pair (1, 2) has moved up to row 1, behind the owned (0, 0).
    EXPECT_EQ(wardrobe().currentSelectedItem, 1) << "the kept cap is highlighted";
    ASSERT_TRUE(cap() && cap()->activeSelf());
    // A copy of the colour, taken before trying on another skin changes the material.
    Color kept = cap()->get<MeshRenderer>()->material.color;

    // Row 3 is the locked Sunny Cap: it shows, and the kept choice stays.
    wardrobe().itemsList[3]->SelectItem();
    // Row 3 holds the pair (1, 0), hence item 1 and skin 0 here.
    EXPECT_EQ(cap()->get<MeshRenderer>()->material.color, hats[1].skins[0].look.color);
    // The fallback of -1 is no valid choice, so a missing entry cannot pass for a kept one.
    EXPECT_EQ(save().GetInt("0item", -1, true), 1);
    EXPECT_EQ(save().GetInt("0skin", -1, true), 2);
    // Leaving the screen puts the kept look back.
    wardrobe().CloseCustomization();
    EXPECT_EQ(cap()->get<MeshRenderer>()->material.color, kept);

    // An owned row is kept at once; "no hat" takes the cap off.
    wardrobe().OpenCustomization();
    // Row 0 is the pair (0, 0), which is owned, so selecting it also writes the save.
    wardrobe().itemsList[0]->SelectItem();
    EXPECT_FALSE(cap()->activeSelf());
    EXPECT_EQ(save().GetInt("0item", -1, true), 0);
}

TEST_F(Wardrobe, AKeptChoiceThatIsNotOwnedFallsBackToTheFirstLook) {
    ASSERT_NE(menu_, nullptr);
    // Tops are category 2, which is why the keys below start with 2. The owned marks are left as
    // loaded, so the first half relies on skin 2 of item 1 starting out locked.
    auto& tops = menu_->itemsDatabase.customizations.at(2).items;
    save().SaveInt("2item", 1, true);
    save().SaveInt("2skin", 2, true);  // the Zebra Jersey, not owned
    // Loading also writes the repair back: the saved pair (1, 2) becomes (0, 0), not just the look
    // on the model.
    wardrobe().LoadPlayerCustomization();
    EXPECT_EQ(save().GetInt("2item", -1, true), 0);
    EXPECT_EQ(save().GetInt("2skin", -1, true), 0);
    EXPECT_EQ(shirt(), tops[0].skins[0].look.color);
    // Once owned it stays on.
    tops[1].skins[2].available = true;
    // The repair above overwrote both entries, so the choice has to be stored again.
    save().SaveInt("2item", 1, true);
    save().SaveInt("2skin", 2, true);
    wardrobe().LoadPlayerCustomization();
    EXPECT_EQ(save().GetInt("2skin", -1, true), 2);
    EXPECT_EQ(shirt(), tops[1].skins[2].look.color);
    // An index past the catalogue changes nothing and loses nothing.
    save().SaveInt("2item", 99, true);
    // Unlike a locked skin, an item number outside the list is not repaired: 99 stays saved and
    // the model keeps what it wears.
    wardrobe().LoadPlayerCustomization();
    EXPECT_EQ(save().GetInt("2item", -1, true), 99);
    EXPECT_EQ(shirt(), tops[1].skins[2].look.color);
}

TEST_F(Wardrobe, ADancePlaysForItsClipsLengthAndAnotherOneRestartsIt) {
    ASSERT_NE(menu_, nullptr);
    auto* animator = wardrobe().inventoryPlayer->get<Animator>();
    ASSERT_NE(animator, nullptr);
    // Clips are looked up by the dance number as text, and an unknown name gives a length of 0.
    float length = wardrobe().GetAnimationLength("3");
    ASSERT_GT(length, 1.0f);
    EXPECT_EQ(wardrobe().GetAnimationLength("no such dance"), 0);
    wardrobe().StartPlayAnimation(3);
    // The parameter is the dance number plus one, so dance 3 gives 4 and 0 is left to mean no
    // dance.
    EXPECT_EQ(animator->getInteger(CustomizationScreen::kAnimationParameter), 4);
    seconds(length * 0.5);
    EXPECT_EQ(animator->currentState(), "Dance3");
    wardrobe().StartPlayAnimation(1);
    // Half a length and then 0.6 of it make 1.1 lengths since dance 3 began. If its end still
    // counted, dancing() would already be -1. This needs dance 1 to last longer than 0.6 of dance
    // 3.
    seconds(length * 0.6);
    EXPECT_EQ(wardrobe().dancing(), 1) << "the new dance runs its own length";
    seconds(wardrobe().GetAnimationLength("1"));
    EXPECT_EQ(wardrobe().dancing(), -1);
    EXPECT_EQ(animator->getInteger(CustomizationScreen::kAnimationParameter), 0);
}

TEST_F(Wardrobe, WeaponListsPutKeptSkinsBackToOwnedOnes) {
    ASSERT_NE(menu_, nullptr);
    auto& pistols = menu_->itemsDatabase.weapons.at(0).items;
    struct Case {
        std::vector<size_t> owned;
        int stored, repaired;
    };
    // A stored skin that is owned stays, as 2 does in the last case. Otherwise the first owned one
    // replaces it: 4 is locked, so with 1 and 3 owned it becomes 1. Values outside the list, 9 and
    // -1, go the same way, and with nothing owned the result is 0.
    const std::vector<Case> cases = {
        {{1, 3}, 4, 1}, {{3}, 2, 3}, {{}, 2, 0}, {{0, 2}, 9, 0}, {{0, 2}, -1, 0}, {{2}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        for (auto& skin : pistols[0].skins) skin.available = false;
        for (size_t k : c.owned) pistols[0].skins[k].available = true;
        save().SaveInt(pistols[0].name, c.stored, true);
        // Opening the panel is what repairs the saved skin, so it is opened anew for each case.
        equipment().OpenEquipmentPanel();
        // The fallback of -5 appears in no case, so an entry that was never written would show.
        EXPECT_EQ(save().GetInt(pistols[0].name, -5, true), c.repaired);
        EXPECT_EQ(equipment().currentWeaponSkin, c.repaired);
        ASSERT_FALSE(equipment().eqipmentList.empty());
        // The weapon's row counts as available as soon as one of its skins is owned.
        EXPECT_EQ(equipment().eqipmentList[0]->isAvailable, !c.owned.empty());
    }
    // Stat bars: a share of the catalogue's highest stat.
    const WeaponsItem& shown = *equipment().currentWeapon();
    // Bar 0 shows damage and bar 1 mobility, each divided by 10, so a stat of 7 would fill 0.7 of
    // the bar.
    EXPECT_FLOAT_EQ(equipment().equipmentStatsImages.at(0)->fillAmount, shown.damage / 10.0f);
    EXPECT_FLOAT_EQ(equipment().equipmentStatsImages.at(1)->fillAmount, shown.mobility / 10.0f);
    EXPECT_FALSE(equipment().equipmentStatsImages.at(3)->fillAmount > 1.0f);
}

TEST_F(Wardrobe, TheSkinListOffersOwnedSkinsAndOnlyKeepsThem) {
    ASSERT_NE(menu_, nullptr);
    auto& pistols = menu_->itemsDatabase.weapons.at(0).items;
    for (auto& skin : pistols[0].skins) skin.available = false;
    pistols[0].skins[0].available = pistols[0].skins[2].available = true;
    equipment().OpenEquipmentPanel();
    // Opening the panel comes first, as it picks the weapon whose skins are then listed.
    equipment().LoadSkins();
    std::vector<int> ids;
    for (auto& r : equipment().eqipmentList) ids.push_back(r->GetId());
    // The owned skins 0 and 2 lead, so row 1 is skin 2 and row 2 is skin 1. Taking a row number
    // for a skin number would fail the checks below.
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 1, 3, 4}));
    // The list shows a pistol's skins, so there is no knife to take.
    EXPECT_EQ(equipment().knifeStatus(), EquipmentScreen::kDisabled);
    // A locked skin is looked at, not kept; an owned one is kept.
    equipment().eqipmentList[2]->SelectItem();
    EXPECT_EQ(save().GetInt(pistols[0].name, -1, true), 0);
    equipment().eqipmentList[1]->SelectItem();
    EXPECT_EQ(save().GetInt(pistols[0].name, -1, true), 2);
}

TEST_F(Wardrobe, TheCarriedKnifeIsOneWhoseSkinIsOwned) {
    ASSERT_NE(menu_, nullptr);
    auto& knives = menu_->itemsDatabase.weapons.at(EquipmentScreen::kKnifeType).items;
    ASSERT_GE(knives.size(), 2u);
    for (auto& skin : knives[1].skins) skin.available = false;
    equipment().OpenEquipmentPanel();
    equipment().SetWeaponsType(EquipmentScreen::kKnifeType);
    EXPECT_EQ(equipment().knifeStatus(), EquipmentScreen::kSelected) << "knife 0 is carried";
    // Setting up a knife only puts it on show. The carried one changes with SelectKnifeButton().
    equipment().SetupWeapon(1);
    EXPECT_EQ(equipment().knifeStatus(), EquipmentScreen::kDisabled) << "a knife not owned cannot be taken";
    knives[1].skins[0].available = true;
    // Set up again after the owned mark has changed, so that the status is worked out anew.
    equipment().SetupWeapon(1);
    EXPECT_EQ(equipment().knifeStatus(), EquipmentScreen::kSelect);
    equipment().SelectKnifeButton();
    EXPECT_EQ(save().GetInt(EquipmentScreen::kKnifeKey, -1, true), 1);
    // The saved knife now has an owned skin, so loading leaves the choice alone.
    equipment().LoadKnife();
    EXPECT_EQ(save().GetInt(EquipmentScreen::kKnifeKey, -1, true), 1);
    // No longer owned, or past the list: back to the first knife.
    knives[1].skins[0].available = false;
    equipment().LoadKnife();
    EXPECT_EQ(save().GetInt(EquipmentScreen::kKnifeKey, -1, true), 0);
    save().SaveInt(EquipmentScreen::kKnifeKey, 40, true);
    equipment().LoadKnife();
    EXPECT_EQ(save().GetInt(EquipmentScreen::kKnifeKey, -1, true), 0);
}

TEST_F(Wardrobe, ARotatorTurnsItsModelOnlyWhileEnabled) {
    Object& model = world().createObject("Model");
    Object& area = world().createObject("Area");
    auto& rotator = area.add<ObjectRotator>();
    rotator.target = &model;
    rotator.rotationSpeed = 30;
    rotator.startRotation = Vec3(0, 200, 0);
    rotator.ResetRotation();
    // Measured after the reset, so the starting turn of 200 degrees is not part of the angle
    // compared later.
    Vec3 forward = model.transform().forward();
    rotator.Enabled = false;
    // The same drag is sent twice, so Enabled is the only difference between the two results.
    rotator.onDrag(PointerData{.delta = Vec2(100, 40)});
    EXPECT_LT(glm::distance(model.transform().forward(), forward), 1e-5f);
    rotator.Enabled = true;
    rotator.onDrag(PointerData{.delta = Vec2(100, 40)});
    // 100 units of drag at speed 30 turn it by 52.4 degrees about its up axis, against the drag.
    float turned =
        glm::degrees(std::acos(std::clamp(glm::dot(model.transform().forward(), forward), -1.0f, 1.0f)));
    // The product 100 * 30 * pi / 180 is taken as degrees, about 52.4. The angle comes from acos
    // and has no sign, so this checks the amount and not the direction. The clamp keeps a rounded
    // dot product just above 1 from giving NaN.
    EXPECT_NEAR(turned, 100 * 30 * 0.017453292f, 0.05f);
    // The drag also had a vertical part of 40, which must not tilt the model.
    EXPECT_NEAR(model.transform().up().y, 1, 1e-5f);
    rotator.ResetRotation();
    EXPECT_LT(glm::distance(model.transform().forward(), forward), 1e-5f);
}

TEST_F(Wardrobe, TheSwitcherShowsOneObjectAndStepsRound) {
    Object& holder = world().createObject("Switcher");
    // The holder is off while the switcher is filled, so the switcher first becomes active with
    // its objects and starting index in place.
    holder.setActive(false);
    auto& switcher = holder.add<ObjectsSwitcher>();
    std::vector<Object*> made;
    for (const char* name : {"A", "B", "C"}) made.push_back(&world().createObject(name));
    for (Object* o : made) switcher.objects.emplace_back(o);
    switcher.currentObject = 1;
    holder.setActive(true);
    auto shown = [&] {
        // One character per object: its name while it is on, a dash while it is off. "-B-"
        // therefore also proves that the others are hidden.
        std::string out;
        for (Object* o : made) out += o->activeSelf() ? o->name() : "-";
        return out;
    };
    EXPECT_EQ(shown(), "-B-");
    switcher.ChangeByButton();
    EXPECT_EQ(shown(), "--C");
    // The index was at the last object, 2, so this step wraps round to 0.
    switcher.ChangeByButton();
    EXPECT_EQ(shown(), "A--");
}

}  // namespace
}  // namespace hb
