// The two covers of the menu's entry: the connection panel, up while the server is looked for (and,
// when it cannot be reached, saying so with a button to try again), and the "LOADING DATA" screen
// between a login and the arrival of the account's inventory. Neither is a dead end: the loading
// screen offers to try again or to go back to the login once the data is late.
#pragma once

#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class ConnectionScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    Handle<Object> connectionMenu;
    Handle<CanvasGroup> connectionFader;
    // 0: the server cannot be reached; 1: looking for it.
    std::vector<Handle<Object>> subConnectionMenu;
    Handle<Text> connectionProblem;
    Handle<Object> loadingDataPanel;
    Handle<CanvasGroup> loadingDataFader;
    Handle<Text> loadingDataInfo;
    Handle<Object> loadingDataWayOut;  // shown once the data is late
    static void fields(RecordBuilder<ConnectionScreen>& b);

    static constexpr float kCloseSeconds = 0.6f;
    static constexpr float kLoadingInSeconds = 0.25f, kLoadingOutSeconds = 0.1f;
    static constexpr float kLateSeconds = 8;

    void OpenConnectionPanel(bool connected);
    void CloseConnectionPanel();
    // Asks the server again where its services are.
    void RetryConnection();
    bool connectionShown() const { return shown(connectionMenu); }

    void ShowDataLoading(const std::string& info);
    void HideDataLoading();
    bool loadingShown() const { return shown(loadingDataPanel); }
    // The loading screen's way out: ask for the account again, or go back to the login.
    void RetryDataLoading();
    void LeaveDataLoading();

  private:
    int lateTimer_ = -1;
};

}  // namespace hb
