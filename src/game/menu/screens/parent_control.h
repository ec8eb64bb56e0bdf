// The parental lock: a PIN set by a parent that blocks chosen games and menu elements for this
// account. The first time after a login it asks whether to set one up. While the lock is in force a
// blocked game or element shows the PIN prompt instead of opening, whichever way it is reached;
// the right PIN lifts the lock until the menu checks it again (a login, a return from a match).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class ParentControl : public MenuPart {
  public:
    using MenuPart::MenuPart;

    // Parental elements.
    enum Element : int { kMessages = 0, kShops = 1, kFriends = 2, kLeaderboard = 3 };

    Handle<Object> setParentControl, parentControlPanel, enableButton, disableButton, blockSettings;
    Handle<InputField> settingsPasword, settingsPaswordRepeat;
    Handle<Object> gamesToggleRoot;
    std::string gameToggle;  // the template of a game's toggle row
    std::vector<Handle<Toggle>> elementsListToggles;
    Handle<Object> enterPasswordPanel, wrongPin;
    // Shown under the two PIN fields when they differ or are empty, so that LOCK never does nothing.
    Handle<Object> pinMismatch;
    Handle<InputField> disableControlPassword;
    std::vector<Handle<Text>> menuButtons;  // the labels of the elements, by element
    Color disabledColor{0.5f, 0.53f, 0.6f, 1}, darkTextColor{1, 1, 1, 1};
    static void fields(RecordBuilder<ParentControl>& b);

    static constexpr const char* kShownKey = "ParentControlShown";
    static constexpr const char* kEnabledKey = "ParentControl";
    static constexpr const char* kPasswordKey = "ParentControlPassword";
    static constexpr const char* kGamesKey = "DisabledGames";
    static constexpr const char* kElementsKey = "DisabledElements";

    bool isEnabled = false, isActive = false;
    std::string password;  // the PIN's digest
    std::vector<int> disabledGames, disabledElements;
    int selectedGame = -1;

    void CheckParentControl();
    void SetParentControlAnswer(bool answer);
    void OpenParentControl();
    void CloseParentControl();
    void EnableParentControl();
    void DisableParentControl();
    void DeactivateParentControl();
    void ShowPinPanel();
    void ClosePinPanel();
    bool IsProtectedElement(int id) const;
    bool IsProtectedGame(int id) const;
    void CheckGameDisable(int id);
    bool questionShown() const { return shown(setParentControl); }

  private:
    void LoadParentControl();
    void SetSettingsUI();
    void SetParentControl();
    void SaveParentControl();
    void buildGameToggles();
    std::vector<Handle<Toggle>> gamesListToggles_;
};

}  // namespace hb
