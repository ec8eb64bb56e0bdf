// The bar of icons down the left of the menu and the main panels it switches between: one panel is
// shown at a time, its icon lit. The bar also leads into the tutorial, into the editor of the touch
// controls, and to the maker's pages outside the game (each only when its address is set). Its top
// button slides in the left menu, a labelled list of the same places with the settings and the way
// out; choosing a place slides it back.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/screens/menu_part.h"
#include "game/player/ui_controller.h"

namespace hb {

class ObjectRotator;

class LeftBar : public MenuPart {
  public:
    using MenuPart::MenuPart;

    // Main panels by number; a number the menu does not have yet is left empty.
    enum Panel : int {
        kGames = 0,
        kProfile = 1,
        kFriends = 2,
        kInventory = 3,
        kShop = 4,
        kMissions = 5,
        kDeals = 6,
        kReferrals = 7,
        kAwards = 8,
        kMessages = 9,
        kLeaderboard = 10,
        kCustomization = 11,
        kEquipment = 12,
    };
    // The elements that the parental lock may block.
    enum Gate : int { kGateMessages = 0, kGateShops = 1, kGateFriends = 2, kGateLeaderboard = 3 };

    std::vector<Handle<Object>> panelObjects;
    std::vector<Handle<Graphic>> leftBarIcons;  // by panel number
    Color selectedColor{0.18f, 0.56f, 1, 1}, defaultColor{0.72f, 0.76f, 0.85f, 1};
    // The maker's pages outside the game, and the buttons that open them.
    std::vector<std::string> socialLinks;
    std::vector<Handle<Object>> socialButtons;
    // The control layout editor.
    Handle<Object> changeButtonsPanel, saveButtonsPopup;
    std::string tutorialScene = "Tutorial";
    // Turns the menu character; only while the games page, which shows it, is open.
    Handle<ObjectRotator> characterRotator;
    // The slide-in left menu, the shade it dims the menu with, and where it stands when open.
    Handle<Object> leftPanel;
    Handle<Graphic> imageToFade;
    Handle<RectTransform> moveOnOpenLeftMenu;
    static void fields(RecordBuilder<LeftBar>& b);

    static constexpr float kSwitchSeconds = 0.2f;
    static constexpr float kLeftMenuSeconds = 0.2f;
    static constexpr float kLeftMenuShade = 0.35f;  // the shade's opacity over the menu
    static constexpr float kPopupDelaySeconds = 0.6f;

    int currentMainPanel = kProfile;
    bool nowInProcess = false, nowChangeOnLeftPanel = false;

    // The switch to a panel; the current one again changes nothing.
    void activeMainSubPanel(int panelId);
    void activatePanel(int panelId);
    void FirstPanel() { activatePanel(kGames); }
    void SecondPanel() { activatePanel(kProfile); }
    void FourthPanel() { activatePanel(kInventory); }
    void SixPanel() { activatePanel(kMissions); }
    void SevenPanel() { activatePanel(kDeals); }
    void OpenDealsPanel() { activatePanel(kDeals); }
    void OpenGamesList();
    // Stays on the panel shown; the settings and quit entries then open their pop-ups.
    void CurrentPanel() { activatePanel(currentMainPanel); }
    void OpenSettings();
    void OpenQuit();
    void OpenMainLeftMenu();
    void CloseMainLeftMenu();
    bool leftMenuOpen() const { return leftMenuOpen_; }
    void OpenMissionsList() { activatePanel(kMissions); }
    void OpenAwards() { activatePanel(kAwards); }
    // The entries of the other panels, each with what opening it starts.
    void OpenProfileButton();
    void ThirdPanel();
    void OpenFriendsList();
    void OpenExternalInventory();
    void FivePanel() { activatePanel(kShop); }
    void OpenShop();
    void OpenGoldShop();
    void OpenSilverShop();
    void OpenDealsList();
    void OpenReferrals() { activatePanel(kReferrals); }
    void OpenMessages();
    void OpenLeaderboard();
    void OpenPerson() { activatePanel(kCustomization); }
    void OpenEquipment() { activatePanel(kEquipment); }
    void ClosePanel(int id);
    // Hides the buttons of the outside pages whose address is not set.
    void SetupSocials();
    void OpenSocials(int id);
    void OpenTutorial();
    void OpenChangeButtonsMenu();
    void CloseChangeButtonsMenu();
    void SaveChangedButtons(bool save);

    // The layout editor pages through the menu's game modes while the menu is up.
    void ServeLayoutEditor(bool on);

  private:
    // The menu's game modes as the layout editor sees them.
    class EditorHost final : public LayoutEditorHost {
      public:
        explicit EditorHost(MainInterface& menu) : menu_(menu) {}
        std::string GameTagFor(int gameModeId) const override;
        int GameModeCount() const override;
        std::vector<int> ButtonsFor(int gameModeId) const override;
        void ShowUnsaved(bool) override {}

      private:
        MainInterface& menu_;
    };

    void OnPanelOpened(int id);
    void OnPanelClosed(int id);
    void colourIcon(int id, Color to);
    Object* panel(int id) const;
    EditorHost editorHost_{menu_};
    bool leftMenuOpen_ = false;
    Vec2 leftMenuClosedAt_{0};
    int leftMenuMove_ = 0;  // counts the slides, so that a finished one knows whether it is the last
};

}  // namespace hb
