/*
 * Switches the menu between its main panels and runs the slide-in left menu, the outside links and
 * the control layout editor. Panel entries go through activatePanel, which slides the left menu
 * back, to activeMainSubPanel, where the old panel's OnPanelClosed, the swap and the new panel's
 * OnPanelOpened happen in that order. Panels and icons share one index, and currentMainPanel holds
 * the one shown. Content that depends on the entry pressed, such as a shop page, is loaded by the
 * entry itself; what a panel needs whenever it is switched to sits in OnPanelOpened.
 */
#include "game/menu/screens/left_bar.h"

#include "game/menu/object_rotator.h"

#include "engine/device/link_opener.h"
#include "engine/scene/world.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/customization_screen.h"
#include "game/menu/screens/deals_screen.h"
#include "game/menu/screens/equipment_screen.h"
#include "game/menu/screens/friends_screen.h"
#include "game/menu/screens/games_screen.h"
#include "game/menu/screens/inventory_screen.h"
#include "game/menu/screens/leaderboard_screen.h"
#include "game/menu/screens/messages_screen.h"
#include "game/menu/screens/parent_control.h"
#include "game/menu/screens/profile_screen.h"
#include "game/menu/screens/referrals_screen.h"
#include "game/menu/screens/settings_screen.h"
#include "game/menu/screens/shop_screen.h"
#include "game/player/ui_controller.h"

namespace hb {

void LeftBar::fields(RecordBuilder<LeftBar>& b) {
    b.field("panelObjects", &LeftBar::panelObjects)
        .field("leftBarIcons", &LeftBar::leftBarIcons)
        .field("selectedColor", &LeftBar::selectedColor)
        .field("defaultColor", &LeftBar::defaultColor)
        .field("socialLinks", &LeftBar::socialLinks)
        .field("socialButtons", &LeftBar::socialButtons)
        .field("changeButtonsPanel", &LeftBar::changeButtonsPanel)
        .field("saveButtonsPopup", &LeftBar::saveButtonsPopup)
        .field("tutorialScene", &LeftBar::tutorialScene)
        .field("characterRotator", &LeftBar::characterRotator)
        .field("leftPanel", &LeftBar::leftPanel)
        .field("imageToFade", &LeftBar::imageToFade)
        .field("moveOnOpenLeftMenu", &LeftBar::moveOnOpenLeftMenu);
}

Object* LeftBar::panel(int id) const {
    if (id < 0 || id >= static_cast<int>(panelObjects.size())) return nullptr;
    return panelObjects[id].get();
}

void LeftBar::colourIcon(int id, Color to) {
    if (id < 0 || id >= static_cast<int>(leftBarIcons.size()) || !leftBarIcons[id]) return;
    Handle<Graphic> icon = leftBarIcons[id];
    Color from = icon->color;
    // With the default colours, the red of an icon being lit goes from 0.72 to 0.18 and is 0.45 at
    // t = 0.5. The handle is tested on each step because the icon may be gone by then.
    menu_.tween(kSwitchSeconds, [icon, from, to](float t) {
        if (icon)
            icon->color = {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                           from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    });
}

void LeftBar::activatePanel(int panelId) {
    if (nowChangeOnLeftPanel) return;
    // A place chosen in the left menu is shown at once: the menu slides back.
    if (leftMenuOpen_) CloseMainLeftMenu();
    // activeMainSubPanel clears this as its first step, before any of its refusals, so a rejected
    // number cannot leave the bar locked.
    nowChangeOnLeftPanel = true;
    activeMainSubPanel(panelId);
}

void LeftBar::OpenGamesList() {
    activatePanel(kGames);
    // Asked for here as well, because OnPanelOpened does not run when the games panel is already
    // the current one.
    menu_.games().OpenGamesListPanel();
}

// Passing the current panel changes no panel but still slides the left menu back. The slide takes
// 0.2 s and the pop-up waits 0.6 s, so the menu is out of the way first.
void LeftBar::OpenSettings() {
    CurrentPanel();
    menu_.after(kPopupDelaySeconds, [this] { menu_.settingsScreen().OpenSettingsPopup(); });
}

void LeftBar::OpenQuit() {
    CurrentPanel();
    menu_.after(kPopupDelaySeconds, [this] { menu_.OpenQuitPopup(); });
}

void LeftBar::OpenMainLeftMenu() {
    if (nowInProcess || !leftPanel) return;
    menu_.PlaySound("Menu Button");
    auto* rect = leftPanel->get<RectTransform>();
    if (!leftMenuOpen_ && rect) leftMenuClosedAt_ = rect->anchoredPosition;
    leftMenuOpen_ = true;
    // Every slide, either way, takes a new number, and a running one acts only while its number is
    // the latest. If opening takes 1 and closing takes 2 before it ends, the opening steps find 1
    // against 2 and leave shade and panel alone.
    int move = ++leftMenuMove_;
    if (Graphic* shade = imageToFade.get()) {
        shade->object().setActive(true);
        Handle<Graphic> fading = shade;
        float from = shade->color.a;
        menu_.tween(kLeftMenuSeconds, [this, fading, from, move](float t) {
            if (fading && move == leftMenuMove_) fading->color.a = from + (kLeftMenuShade - from) * t;
        });
    }
    leftPanel->setActive(true);
    if (!rect || !moveOnOpenLeftMenu) return;
    Handle<RectTransform> panel = rect;
    Vec2 from = rect->anchoredPosition, to = moveOnOpenLeftMenu->anchoredPosition;
    menu_.tween(kLeftMenuSeconds, [this, panel, from, to, move](float t) {
        if (panel && move == leftMenuMove_) panel->anchoredPosition = from + (to - from) * t;
    });
}

void LeftBar::CloseMainLeftMenu() {
    if (!leftMenuOpen_) return;
    leftMenuOpen_ = false;
    int move = ++leftMenuMove_;
    Handle<Graphic> shade = imageToFade;
    float fromAlpha = shade ? shade->color.a : 0;
    Handle<Object> panelObject = leftPanel;
    auto* rect = leftPanel ? leftPanel->get<RectTransform>() : nullptr;
    Handle<RectTransform> panel = rect;
    Vec2 from = rect ? rect->anchoredPosition : Vec2(0), to = leftMenuClosedAt_;
    menu_.tween(kLeftMenuSeconds, [this, shade, fromAlpha, panel, panelObject, from, to, move](float t) {
        if (move != leftMenuMove_) return;  // opened again meanwhile
        if (shade) shade->color.a = fromAlpha * (1 - t);
        if (panel) panel->anchoredPosition = from + (to - from) * t;
        // The shade and the panel are switched off only at the end, or the slide would not be
        // seen. The number test above covers this too, so a menu opened again is not hidden by an
        // older closing.
        if (t < 1) return;
        if (shade) shade->object().setActive(false);
        if (panelObject) panelObject->setActive(false);
    });
}

// A current, missing or out-of-range panel is refused before anything is touched, so a refusal
// leaves panel, icon and music as they were. nowInProcess is held until the end, so a switch asked
// for by one of the hooks on the way does nothing.
void LeftBar::activeMainSubPanel(int panelId) {
    nowChangeOnLeftPanel = false;
    if (panelId == currentMainPanel || nowInProcess || !panel(panelId)) return;
    nowInProcess = true;
    OnPanelClosed(currentMainPanel);
    menu_.PlaySound("Panel Out");
    ClosePanel(currentMainPanel);
    colourIcon(currentMainPanel, defaultColor);
    currentMainPanel = panelId;
    menu_.PlaySound("Panel In");
    Object* shownPanel = panel(panelId);
    shownPanel->setActive(true);
    // The new panel fades in.
    if (auto* fader = shownPanel->get<CanvasGroup>()) {
        fader->alpha = 0;
        fader->fade(1, kSwitchSeconds);
    }
    colourIcon(panelId, selectedColor);
    OnPanelOpened(panelId);
    nowInProcess = false;
}

void LeftBar::ClosePanel(int id) {
    if (Object* p = panel(id)) p->setActive(false);
}

void LeftBar::OpenProfileButton() {
    // The bar's entry always leads to the player's own profile.
    menu_.profile().ownProfile = true;
    activatePanel(kProfile);
    // A press on the profile already open runs no OnPanelOpened, so the load is made here; if the
    // profile did not become the current panel, nothing is loaded.
    if (currentMainPanel == kProfile) menu_.profile().LoadPlayerProfile();
}

void LeftBar::ThirdPanel() {
    activatePanel(kFriends);
    menu_.friends().LoadOnlineFriends();
}

// The lock is tested before activatePanel, so a blocked entry leaves the shown panel and an open
// left menu as they are. OpenShop, OpenMessages and OpenLeaderboard follow the same order.
void LeftBar::OpenFriendsList() {
    if (menu_.parentControl().IsProtectedElement(kGateFriends)) {
        menu_.parentControl().ShowPinPanel();
        return;
    }
    activatePanel(kFriends);
}

// OnPanelOpened has no case for the inventory, so its contents are started here, before the panel
// is shown.
void LeftBar::OpenExternalInventory() {
    menu_.inventory().OpenInventory();
    activatePanel(kInventory);
}

void LeftBar::OpenShop() {
    if (menu_.parentControl().IsProtectedElement(kGateShops)) {
        menu_.parentControl().ShowPinPanel();
        return;
    }
    activatePanel(kShop);
    // OnPanelOpened only changes the music for the shop; the page is chosen here, also when the
    // shop is already open.
    menu_.shop().LoadShop(ShopScreen::kMainPage);
}

void LeftBar::OpenGoldShop() {
    if (menu_.parentControl().IsProtectedElement(kGateShops)) {
        menu_.parentControl().ShowPinPanel();
        return;
    }
    activatePanel(kShop);
    menu_.shop().LoadShop(ShopScreen::kGoldPage);
}

void LeftBar::OpenSilverShop() {
    if (menu_.parentControl().IsProtectedElement(kGateShops)) {
        menu_.parentControl().ShowPinPanel();
        return;
    }
    activatePanel(kShop);
    menu_.shop().LoadShop(ShopScreen::kSilverPage);
}

void LeftBar::OpenDealsList() {
    // The start-up reminder leads here; it is done with once the deals show.
    menu_.deals().CloseDealsPopup();
    activatePanel(kDeals);
    menu_.deals().LoadDeals();
    menu_.deals().SetupDealsList();
}

void LeftBar::OpenMessages() {
    if (menu_.parentControl().IsProtectedElement(kGateMessages)) {
        menu_.parentControl().ShowPinPanel();
        return;
    }
    // The bar's entry always opens on the first dialog.
    menu_.messages().currentDialogId = 0;
    // The dialog number must be set before this, because OnPanelOpened passes it to OpenDialog
    // during the switch.
    activatePanel(kMessages);
}

void LeftBar::OpenLeaderboard() {
    if (menu_.parentControl().IsProtectedElement(kGateLeaderboard)) {
        menu_.parentControl().ShowPinPanel();
        return;
    }
    activatePanel(kLeaderboard);
}

void LeftBar::OnPanelOpened(int id) {
    if (id == kShop) {
        menu_.PlayMusic("Shop Menu");
        return;
    }
    menu_.PlayMusic("Main Menu");
    switch (id) {
        case kGames:
            if (ObjectRotator* rotator = characterRotator.get()) rotator->Enabled = true;
            menu_.games().OpenGamesListPanel();
            break;
        case kProfile:
            // A friend's profile opens this panel itself; the bar's entry shows the own one.
            if (!menu_.profile().nowLoadingProfile && menu_.profile().ownProfile)
                menu_.profile().LoadPlayerProfile();
            break;
        case kFriends:
            // Requests made by others since the last look come with a fresh list.
            menu_.friends().LoadFriends();
            menu_.friends().OpenFriendsListButton();
            break;
        case kReferrals:
            menu_.referrals().LoadReferral();
            break;
        case kMessages:
            menu_.messages().OpenDialog(menu_.messages().currentDialogId);
            break;
        case kLeaderboard:
            // LeaderboardScreen ignores its current tab, so coming back to tab 0 keeps the list
            // and sends no request, while leaving on another tab means returning to 0.
            menu_.leaderboard().OpenLeaderboard(0);
            break;
        case kCustomization:
            menu_.customization().OpenCustomization();
            break;
        case kEquipment:
            menu_.equipment().OpenEquipmentPanel();
            break;
        default:
            break;
    }
}

// Called while the panel is still active and current, so a screen can finish up before it is
// hidden.
void LeftBar::OnPanelClosed(int id) {
    switch (id) {
        case kGames:
            if (ObjectRotator* rotator = characterRotator.get()) rotator->Enabled = false;
            break;
        case kMessages:
            menu_.messages().CloseMessagesPanel();
            break;
        case kCustomization:
            menu_.customization().CloseCustomization();
            break;
        case kEquipment:
            menu_.equipment().CloseEquipment();
            break;
        default:
            break;
    }
}

// Buttons and links are paired by index. With three buttons and two links of which the second is
// empty, only button 0 shows: 1 has an empty address and 2 has none.
void LeftBar::SetupSocials() {
    for (size_t i = 0; i < socialButtons.size(); ++i)
        show(socialButtons[i], i < socialLinks.size() && !socialLinks[i].empty());
}

void LeftBar::OpenSocials(int id) {
    if (id < 0 || id >= static_cast<int>(socialLinks.size()) || socialLinks[id].empty()) return;
    world().service<LinkOpener>().open(socialLinks[id]);
}

void LeftBar::OpenTutorial() {
    if (!tutorialScene.empty()) world().loadScene(tutorialScene);
}

void LeftBar::OpenChangeButtonsMenu() {
    show(saveButtonsPopup, false);
    show(changeButtonsPanel, true);
    if (!changeButtonsPanel) return;
    // The editor opens on the mode chosen in the menu, showing that mode's controls.
    if (auto* editor = changeButtonsPanel->getInChildren<UIController>(true))
        if (menu_.currentMode()) editor->SetUI(menu_.currentGameMode);
}

// Switching off removes the registered host only if it is still this one, so a host registered by
// other code stays in place.
void LeftBar::ServeLayoutEditor(bool on) {
    if (on)
        world().services().refer<LayoutEditorHost>(editorHost_);
    else if (world().services().find<LayoutEditorHost>() == &editorHost_)
        world().services().remove<LayoutEditorHost>();
}

std::string LeftBar::EditorHost::GameTagFor(int gameModeId) const {
    const auto& modes = menu_.gameModes;
    return gameModeId >= 0 && gameModeId < static_cast<int>(modes.size())
               ? modes[static_cast<size_t>(gameModeId)].tag
               : std::string();
}

int LeftBar::EditorHost::GameModeCount() const {
    return static_cast<int>(menu_.gameModes.size());
}

// Reads the menu's modes on each call and keeps no copy; a number outside the list gives no
// buttons, just as GameTagFor gives an empty tag.
std::vector<int> LeftBar::EditorHost::ButtonsFor(int gameModeId) const {
    const auto& modes = menu_.gameModes;
    if (gameModeId < 0 || gameModeId >= static_cast<int>(modes.size())) return {};
    return modes[static_cast<size_t>(gameModeId)].availableButtonsId;
}

void LeftBar::CloseChangeButtonsMenu() {
    UIController* editor =
        changeButtonsPanel ? changeButtonsPanel->getInChildren<UIController>(true) : nullptr;
    // Unsaved changes keep the editor open behind the question; SaveChangedButtons then closes
    // both.
    if (editor && editor->haveNotSavedChanges) {
        show(saveButtonsPopup, true);
        return;
    }
    show(changeButtonsPanel, false);
}

// Either answer closes the question and the editor's panel; when no editor is found, that is all
// it does.
void LeftBar::SaveChangedButtons(bool save) {
    UIController* editor =
        changeButtonsPanel ? changeButtonsPanel->getInChildren<UIController>(true) : nullptr;
    if (save && editor) editor->SaveUI();
    // Not saving goes back to the stored layout.
    if (!save && editor) editor->LoadUI();
    show(saveButtonsPopup, false);
    show(changeButtonsPanel, false);
}

}  // namespace hb
