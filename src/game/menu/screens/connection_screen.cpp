/*
 * Shows and hides two covers by switching panels on and off and fading their canvas groups; a
 * cover without a fader is hidden directly instead. The connection panel is a plain two-state
 * cover, while showing the loading panel also starts a timer that reveals the way out after
 * kLateSeconds. The timer's id in lateTimer_ ties show and hide together: -1 means none is
 * pending, and both cancel a pending one before going on.
 */
#include "game/menu/screens/connection_screen.h"

#include "engine/scene/world.h"
#include "game/foundation/settings.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/login_screen.h"
#include "game/services/backend.h"
#include "game/session/online_session.h"

namespace hb {

void ConnectionScreen::fields(RecordBuilder<ConnectionScreen>& b) {
    b.field("connectionMenu", &ConnectionScreen::connectionMenu)
        .field("connectionFader", &ConnectionScreen::connectionFader)
        .field("subConnectionMenu", &ConnectionScreen::subConnectionMenu)
        .field("connectionProblem", &ConnectionScreen::connectionProblem)
        .field("loadingDataPanel", &ConnectionScreen::loadingDataPanel)
        .field("loadingDataFader", &ConnectionScreen::loadingDataFader)
        .field("loadingDataInfo", &ConnectionScreen::loadingDataInfo)
        .field("loadingDataWayOut", &ConnectionScreen::loadingDataWayOut);
}

// True shows entry 1, the search; false shows entry 0 and writes the session's problem text.
void ConnectionScreen::OpenConnectionPanel(bool connected) {
    if (connectionFader) {
        // CloseConnectionPanel leaves the fader transparent and open to clicks, so opening again
        // has to undo both.
        connectionFader->alpha = 1;
        connectionFader->blocksRaycasts = true;
    }
    show(connectionMenu, true);
    if (subConnectionMenu.size() >= 2) {
        show(subConnectionMenu[1], connected);
        show(subConnectionMenu[0], !connected);
    }
    if (!connected) {
        const std::string& why = menu_.session().problem();
        setText(connectionProblem, why.empty() ? std::string() : why);
    }
}

void ConnectionScreen::CloseConnectionPanel() {
    if (!connectionMenu) return;
    // What lies under the fading panel can be used at once.
    if (connectionFader) {
        connectionFader->blocksRaycasts = false;
        connectionFader->fade(0, kCloseSeconds, true);
    } else
        show(connectionMenu, false);
}

void ConnectionScreen::RetryConnection() {
    OpenConnectionPanel(true);
    menu_.session().Locate();
}

void ConnectionScreen::ShowDataLoading(const std::string& info) {
    show(loadingDataPanel, true);
    show(loadingDataWayOut, false);
    if (loadingDataFader) {
        loadingDataFader->alpha = 0;
        loadingDataFader->blocksRaycasts = true;
        loadingDataFader->fade(1, kLoadingInSeconds);
    }
    setText(loadingDataInfo, tr(info));
    // Showing again restarts the wait, so an earlier timer cannot reveal the way out too soon.
    if (lateTimer_ >= 0) menu_.cancelTimer(lateTimer_);
    lateTimer_ = menu_.after(kLateSeconds, [this] {
        // The id is spent once the timer fires; clearing it keeps a later show or hide from
        // cancelling it.
        lateTimer_ = -1;
        if (loadingShown()) show(loadingDataWayOut, true);
    });
}

void ConnectionScreen::HideDataLoading() {
    // Comes before the panel check, so the timer goes even without a panel.
    if (lateTimer_ >= 0) menu_.cancelTimer(lateTimer_);
    lateTimer_ = -1;
    if (!loadingDataPanel) return;
    if (loadingDataFader) {
        loadingDataFader->blocksRaycasts = false;
        loadingDataFader->fade(0, kLoadingOutSeconds, true);
    } else
        show(loadingDataPanel, false);
}

void ConnectionScreen::RetryDataLoading() {
    ShowDataLoading("LOADING DATA");
    menu_.backend().LoadAccountInfo();
}

void ConnectionScreen::LeaveDataLoading() {
    HideDataLoading();
    // A new login makes a new session: the player starts again from the login screens.
    menu_.settings().logged = false;
    menu_.login().ShowLogin();
    menu_.login().OpenLoginPanel();
}

}  // namespace hb
