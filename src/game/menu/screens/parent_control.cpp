/*
 * Keeps two flags apart: isEnabled mirrors the stored switch, while isActive says whether blocking
 * is in force right now. CheckParentControl loads the stored state, copies it into the toggles and
 * recolours the menu labels; the settings panel goes the other way, reading the toggles into the
 * id lists and saving them. Game and element ids are positions in their toggle lists, so the order
 * of those lists gives the stored numbers their meaning. After a change of either flag,
 * SetParentControl has to run for the labels to follow.
 */
#include "game/menu/screens/parent_control.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "game/foundation/save_manager.h"
#include "game/menu/main_interface.h"
#include "game/menu/pin_digest.h"

namespace hb {

// The lock's state (flags, digest, id lists) is not bound here, because it comes from SaveManager.
void ParentControl::fields(RecordBuilder<ParentControl>& b) {
    b.field("setParentControl", &ParentControl::setParentControl)
        .field("parentControlPanel", &ParentControl::parentControlPanel)
        .field("enableButton", &ParentControl::enableButton)
        .field("disableButton", &ParentControl::disableButton)
        .field("blockSettings", &ParentControl::blockSettings)
        .field("settingsPasword", &ParentControl::settingsPasword)
        .field("settingsPaswordRepeat", &ParentControl::settingsPaswordRepeat)
        .field("gamesToggleRoot", &ParentControl::gamesToggleRoot)
        .field("gameToggle", &ParentControl::gameToggle)
        .field("elementsListToggles", &ParentControl::elementsListToggles)
        .field("enterPasswordPanel", &ParentControl::enterPasswordPanel)
        .field("wrongPin", &ParentControl::wrongPin)
        .field("pinMismatch", &ParentControl::pinMismatch)
        .field("disableControlPassword", &ParentControl::disableControlPassword)
        .field("menuButtons", &ParentControl::menuButtons)
        .field("disabledColor", &ParentControl::disabledColor)
        .field("darkTextColor", &ParentControl::darkTextColor);
}

// Builds the rows once; a list that already has entries ends the call, so several callers can ask
// for it. Rows follow the order of menu_.gameModes, which makes a row's position the game's id.
void ParentControl::buildGameToggles() {
    if (!gamesListToggles_.empty() || !gamesToggleRoot || gameToggle.empty()) return;
    for (const auto& mode : menu_.gameModes) {
        Object* row = world().instantiate(gameToggle, Vec3(0), Quat(1, 0, 0, 0), gamesToggleRoot.get());
        if (!row) return;
        row->setName("Lock" + mode.tag);
        if (auto* label = row->find("Label"))
            if (auto* t = label->get<Text>()) t->text = tr(mode.tag);
        // A row without a Toggle still takes a place as an empty handle, so later ids don't shift;
        // loops over the list therefore test each handle.
        gamesListToggles_.emplace_back(row->get<Toggle>());
    }
}

// The rows must exist before SetSettingsUI, which can only tick toggles already in the list, and
// loading must come before both the ticking and the colouring.
void ParentControl::CheckParentControl() {
    SaveManager& save = world().service<SaveManager>();
    buildGameToggles();
    if (save.GetBool(kShownKey, true)) {
        LoadParentControl();
        SetSettingsUI();
        SetParentControl();
        show(setParentControl, false);
    } else {
        show(setParentControl, true);
    }
}

void ParentControl::SetParentControlAnswer(bool answer) {
    // Stored for a no as well as a yes, so the next check loads the lock instead of asking again.
    world().service<SaveManager>().SaveBool(kShownKey, true, true);
    show(setParentControl, false);
    if (answer) OpenParentControl();
}

void ParentControl::LoadParentControl() {
    SaveManager& save = world().service<SaveManager>();
    // Cleared first, so the early return below leaves the lock off.
    isEnabled = isActive = false;
    if (!save.GetBool(kEnabledKey, true)) return;
    isEnabled = isActive = true;
    password = save.GetString(kPasswordKey, true);
    disabledGames = save.GetIntList(kGamesKey);
    disabledElements = save.GetIntList(kElementsKey);
}

void ParentControl::SetSettingsUI() {
    auto has = [](const std::vector<int>& list, int i) {
        return std::find(list.begin(), list.end(), i) != list.end();
    };
    // A ticked toggle means blocked. Setting it without notifying keeps this refresh from looking
    // like a player's change.
    for (size_t i = 0; i < gamesListToggles_.size(); ++i)
        if (gamesListToggles_[i])
            gamesListToggles_[i]->setIsOnWithoutNotify(has(disabledGames, static_cast<int>(i)));
    for (size_t i = 0; i < elementsListToggles.size(); ++i)
        if (elementsListToggles[i])
            elementsListToggles[i]->setIsOnWithoutNotify(has(disabledElements, static_cast<int>(i)));
}

void ParentControl::OpenParentControl() {
    buildGameToggles();
    // Ticks are reset from the lists in memory, so toggle changes that were not locked in are
    // dropped on reopening.
    SetSettingsUI();
    show(parentControlPanel, true);
    show(enableButton, !isEnabled);
    show(disableButton, isEnabled);
    show(blockSettings, isEnabled);
    show(pinMismatch, false);
    if (settingsPasword) settingsPasword->setText({});
    if (settingsPaswordRepeat) settingsPaswordRepeat->setText({});
}

void ParentControl::CloseParentControl() {
    show(parentControlPanel, false);
}

void ParentControl::EnableParentControl() {
    if (!settingsPasword || !settingsPaswordRepeat) return;
    const std::string& pin = settingsPasword->text;
    bool differ = pin.empty() || pin != settingsPaswordRepeat->text;
    show(pinMismatch, differ);
    if (differ) return;
    std::string digest = digestPin(pin);
    // An empty digest ends the call before any state changes, so the earlier PIN and lists stay.
    if (digest.empty()) return;
    isEnabled = isActive = true;
    password = std::move(digest);
    disabledGames.clear();
    disabledElements.clear();
    // With toggles 0 and 2 on, the list becomes {0, 2}.
    for (size_t i = 0; i < gamesListToggles_.size(); ++i)
        if (gamesListToggles_[i] && gamesListToggles_[i]->isOn) disabledGames.push_back(static_cast<int>(i));
    for (size_t i = 0; i < elementsListToggles.size(); ++i)
        if (elementsListToggles[i] && elementsListToggles[i]->isOn)
            disabledElements.push_back(static_cast<int>(i));
    SetParentControl();
    SaveParentControl();
    // Reopening swaps the buttons to match the new state and empties both PIN fields; pin refers
    // to the first field's text, so don't read it after this.
    OpenParentControl();
}

void ParentControl::DisableParentControl() {
    if (!settingsPasword || !settingsPaswordRepeat) return;
    const std::string& pin = settingsPasword->text;
    if (pin != settingsPaswordRepeat->text || !pinMatches(password, pin)) return;
    isEnabled = isActive = false;
    // The digest and the lists stay stored; only the switch goes off.
    world().service<SaveManager>().SaveBool(kEnabledKey, false, true);
    SetParentControl();
    OpenParentControl();
}

// Clears isActive alone and saves nothing, so the next LoadParentControl puts the lock back in
// force.
void ParentControl::DeactivateParentControl() {
    if (!disableControlPassword || !pinMatches(password, disableControlPassword->text)) {
        show(wrongPin, true);
        return;
    }
    isActive = false;
    SetParentControl();
    ClosePinPanel();
}

void ParentControl::ShowPinPanel() {
    if (disableControlPassword) disableControlPassword->setText({});
    show(wrongPin, false);
    show(enterPasswordPanel, true);
}

void ParentControl::ClosePinPanel() {
    show(enterPasswordPanel, false);
}

void ParentControl::SetParentControl() {
    for (size_t i = 0; i < menuButtons.size(); ++i) {
        if (!menuButtons[i]) continue;
        // The label's position is the Element value: with disabledElements {1}, the label at 1
        // (kShops) gets disabledColor.
        bool blocked = isActive && IsProtectedElement(static_cast<int>(i));
        menuButtons[i]->color = blocked ? disabledColor : darkTextColor;
    }
    CheckGameDisable(selectedGame);
}

void ParentControl::SaveParentControl() {
    SaveManager& save = world().service<SaveManager>();
    save.SaveBool(kEnabledKey, isEnabled, true);
    save.SaveString(kPasswordKey, password, true);
    save.SaveIntList(kGamesKey, disabledGames);
    save.SaveIntList(kElementsKey, disabledElements);
}

// Once the PIN has lifted the lock this is false for any id, though the list keeps its entries.
bool ParentControl::IsProtectedElement(int id) const {
    return isActive &&
           std::find(disabledElements.begin(), disabledElements.end(), id) != disabledElements.end();
}

bool ParentControl::IsProtectedGame(int id) const {
    return isActive && std::find(disabledGames.begin(), disabledGames.end(), id) != disabledGames.end();
}

void ParentControl::CheckGameDisable(int id) {
    // Remembered even while the lock is off, so SetParentControl can repeat the check for the same
    // game when the state changes; -1 stands for no game.
    selectedGame = id;
    if (isActive && id >= 0)
        world().log().info("parental lock: game {} is {}", id, IsProtectedGame(id) ? "blocked" : "open");
}

}  // namespace hb
