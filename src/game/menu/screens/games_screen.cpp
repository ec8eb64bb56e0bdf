/*
 * Shows the game modes as tiles and opens a panel for the chosen one, with its rooms and its
 * rules. The modes live in the menu, and the index of a mode there is the key that ties together
 * its tile, its button argument and the current choice. Room counts are stored in the modes, so
 * they can arrive before the tiles exist and are written out whenever either side changes. A tile
 * press goes through LoadGamePanel, which sets the current mode, then OpenGameMenu, which fills
 * the panel and ends on the room list.
 */
#include "game/menu/screens/games_screen.h"

#include "engine/device/localization.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/localized_text.h"
#include "game/foundation/settings.h"
#include "game/menu/main_interface.h"
#include "game/menu/room_listing.h"
#include "game/menu/screens/parent_control.h"
#include "game/menu/screens/room_browser.h"
#include "game/menu/screens/room_creation.h"
#include "game/menu/screens/shop_screen.h"
#include "game/services/backend.h"
#include "online/rooms/room_client.h"

namespace hb {

namespace {
// Gives null both when the child is missing and when it has no Text, so callers need one test and
// a template may leave captions out.
Text* childText(Object& parent, std::string_view name) {
    Object* o = parent.find(name);
    return o ? o->get<Text>() : nullptr;
}
}  // namespace

void GamesScreen::fields(RecordBuilder<GamesScreen>& b) {
    b.field("gamesListPanel", &GamesScreen::gamesListPanel)
        .field("gameTilesRoot", &GamesScreen::gameTilesRoot)
        .field("gameTile", &GamesScreen::gameTile)
        .field("playersCountTotal", &GamesScreen::playersCountTotal)
        .field("serversCountTotal", &GamesScreen::serversCountTotal)
        .field("gamePanel", &GamesScreen::gamePanel)
        .field("gameHeader", &GamesScreen::gameHeader)
        .field("gamePicture", &GamesScreen::gamePicture)
        .field("gameCounts", &GamesScreen::gameCounts)
        .field("hoursInGame", &GamesScreen::hoursInGame)
        .field("gamePictureBackground", &GamesScreen::gamePictureBackground)
        .field("gameInterfacePanels", &GamesScreen::gameInterfacePanels)
        .field("gamesUperPanelTexts", &GamesScreen::gamesUperPanelTexts)
        .field("ruleHeaderButtons", &GamesScreen::ruleHeaderButtons)
        .field("howToPlayText", &GamesScreen::howToPlayText)
        .field("selectedColor", &GamesScreen::selectedColor)
        .field("deselectedColor", &GamesScreen::deselectedColor)
        .field("selectedTab", &GamesScreen::selectedTab)
        .field("deselectedTab", &GamesScreen::deselectedTab);
}

// Does nothing once tiles exist, so OpenGamesListPanel can call it on every visit. It also waits,
// without marking anything as done, until the root and the template are set.
void GamesScreen::buildTiles() {
    if (!tiles_.empty() || !gameTilesRoot || gameTile.empty()) return;
    for (size_t i = 0; i < menu_.gameModes.size(); ++i) {
        const auto& mode = menu_.gameModes[i];
        Object* tile = world().instantiate(gameTile, Vec3(0), Quat(1, 0, 0, 0), gameTilesRoot.get());
        if (!tile) return;
        tile->setName(mode.tag);
        // The mode's index travels with the click and comes back as the id of LoadGamePanel, so
        // the order of gameModes must not change after the tiles are made.
        if (auto* button = tile->get<Button>())
            button->onClick = UiAction{"LoadGamePanel", static_cast<int>(i)};
        if (auto* back = tile->find("Picture")) {
            if (auto* img = back->get<UiImage>()) img->color = mode.tint;
            if (auto* icon = childText(*back, "Icon")) icon->text = mode.picture;
        }
        if (auto* name = childText(*tile, "Name")) {
            // The name follows the language when the player changes it in the settings.
            name->text = tr(mode.tag);
            // Reuses the template's LocalizedText if it has one, so that a caption does not end up
            // with two of them writing to it.
            auto* localized = name->object().get<LocalizedText>();
            if (!localized) localized = &name->object().add<LocalizedText>();
            localized->key = mode.tag;
            localized->refresh();
        }
        Tile t;
        t.root = tile;
        t.players = childText(*tile, "Players");
        t.servers = childText(*tile, "Servers");
        tiles_.push_back(t);
    }
    // The room list may have been counted before there were tiles; this writes the counts already
    // held in the modes.
    showCounts();
}

// Recounts from the whole room list. The totals include rooms of unknown modes: with rooms of 4, 2
// and 5 players, the last of an unknown mode, they read 11 players and 3 servers while the tiles
// add up to 6 and 2.
void GamesScreen::UpdatePlayersCount(const online::RoomClient& rooms) {
    int players = 0, servers = 0;
    // The loop below adds to these counters, so without the reset every new list would pile onto
    // the last one.
    for (auto& mode : menu_.gameModes) mode.playersCount = mode.serversCount = 0;
    for (const auto& info : rooms.roomList()) {
        RoomListing room = readRoomListing(info);
        players += room.players;
        ++servers;
        // A room counts for the first mode of its tag; one of no known mode is not counted.
        for (auto& mode : menu_.gameModes) {
            if (mode.tag != room.gameMode) continue;
            ++mode.serversCount;
            mode.playersCount += room.players;
            break;
        }
    }
    setText(playersCountTotal, std::to_string(players));
    setText(serversCountTotal, std::to_string(servers));
    showCounts();
}

// Pairs tiles with modes by index and stops at the shorter of the two, so it can run with no tiles
// built.
void GamesScreen::showCounts() {
    for (size_t i = 0; i < tiles_.size() && i < menu_.gameModes.size(); ++i) {
        const auto& mode = menu_.gameModes[i];
        // A mode without rooms shows empty counters rather than zeros.
        bool any = mode.serversCount > 0;
        setText(tiles_[i].players, any ? "<icon=person> " + std::to_string(mode.playersCount) : "");
        setText(tiles_[i].servers, any ? "<icon=dns> " + std::to_string(mode.serversCount) : "");
    }
    // The open panel's line is written for an empty mode too, unlike the tiles, and is left alone
    // while no mode is chosen.
    if (auto* mode = menu_.currentMode(); mode && gameCounts)
        gameCounts->text = texts().count(mode->playersCount, "players") + "   " +
                           texts().count(mode->serversCount, "servers");
}

// The id is an index into gameModes; one out of range is ignored without a sound. For a protected
// game it returns before currentGameMode is set, so the previous choice stays in force behind the
// PIN panel.
void GamesScreen::LoadGamePanel(int id) {
    if (id < 0 || id >= static_cast<int>(menu_.gameModes.size())) return;
    menu_.PlaySound("Menu Button");
    // A blocked game asks for the PIN instead of opening.
    menu_.parentControl().CheckGameDisable(id);
    if (menu_.parentControl().IsProtectedGame(id)) {
        menu_.parentControl().ShowPinPanel();
        return;
    }
    menu_.currentGameMode = id;
    OpenGameMenu();
}

// Works from the menu's current mode, which must be set first; without one the page stays as it
// was. The counts, the played time and the rule tabs all read that same mode.
void GamesScreen::OpenGameMenu() {
    auto* mode = menu_.currentMode();
    if (!mode) return;
    show(gamesListPanel, false);
    show(gamePanel, true);
    setText(gameHeader, tr(mode->tag));
    setText(gamePicture, mode->picture);
    if (gamePictureBackground) gamePictureBackground->color = mode->tint;
    menu_.settings().lastGame = menu_.currentGameMode;
    showCounts();
    setText(hoursInGame, "<icon=timer> " + getPlayedTime());
    SetRuleHeaders();
    OpenServerList();
}

// Without a chosen mode the time is formatted from zero rather than left blank.
std::string GamesScreen::getPlayedTime() {
    auto* mode = menu_.currentMode();
    return playedTimeText(mode ? menu_.backend().GetPlayedTime(mode->tag) : 0);
}

// The room list and the room creation panel belong to other screens and are hidden here by hand,
// since hiding gamePanel is not relied on to cover them.
void GamesScreen::OpenGamesListPanel() {
    show(gamePanel, false);
    show(gamesListPanel, true);
    show(menu_.roomBrowser().serverListPanel, false);
    show(menu_.roomCreation().createServerPanel, false);
    buildTiles();
}

void GamesScreen::OpenServerList() {
    menu_.settings().lastGame = menu_.currentGameMode;
    HighlightUperButtons(kRoomsPage);
    show(menu_.roomCreation().createServerPanel, false);
    show(menu_.roomBrowser().serverListPanel, true);
    // The old selection is dropped before the list is refreshed, so it does not carry over from
    // the mode viewed before.
    menu_.roomBrowser().ResetServerSelect();
    menu_.roomBrowser().UpdateList();
    menu_.shop().CheckAdd();
}

void GamesScreen::OpenHowToPlay() {
    HighlightUperButtons(kRulesPage);
    show(menu_.roomBrowser().serverListPanel, false);
    show(menu_.roomCreation().createServerPanel, false);
    SetRuleHeaders();
    // Opens on the first rule; for a mode without rules, index 0 is out of range and SetRule falls
    // back to the mode's general text.
    SetRule(0);
}

// Matches pages and captions to panelId by position, so both lists must follow kRoomsPage and
// kRulesPage. The lists are walked separately and may differ in length.
void GamesScreen::HighlightUperButtons(int panelId) {
    for (size_t i = 0; i < gameInterfacePanels.size(); ++i)
        show(gameInterfacePanels[i], static_cast<int>(i) == panelId);
    for (size_t i = 0; i < gamesUperPanelTexts.size(); ++i) {
        if (!gamesUperPanelTexts[i]) continue;
        bool chosen = static_cast<int>(i) == panelId;
        gamesUperPanelTexts[i]->color = chosen ? selectedColor : deselectedColor;
        // The tab on show is filled, as the rule tabs are.
        if (Object* tab = gamesUperPanelTexts[i]->object().parent())
            if (auto* img = tab->get<UiImage>()) {
                img->color = chosen ? selectedTab : deselectedTab;
                img->themeRole = chosen ? ThemeRole::Primary : ThemeRole::Surface;
            }
    }
}

// Shows as many tabs as the mode has rules: with five buttons and three rules, the last two are
// hidden. With no current mode they are all hidden.
void GamesScreen::SetRuleHeaders() {
    auto* mode = menu_.currentMode();
    for (size_t i = 0; i < ruleHeaderButtons.size(); ++i) {
        const auto& tab = ruleHeaderButtons[i];
        if (!tab) continue;
        bool has = mode && i < mode->rules.size();
        tab->setActive(has);
        if (has)
            if (auto* label = childText(*tab, "Label")) label->text = tr(mode->rules[i].header);
    }
}

void GamesScreen::SetRule(int id) {
    auto* mode = menu_.currentMode();
    if (!mode) return;
    if (id < 0 || id >= static_cast<int>(mode->rules.size())) {
        // The fallback key is the mode's tag with "Rules" appended, so a tag "Duel" would look up
        // "DuelRules".
        setText(howToPlayText, tr(mode->tag + "Rules"));
        return;
    }
    setText(howToPlayText, tr(mode->rules[id].contentKey));
    for (size_t i = 0; i < ruleHeaderButtons.size(); ++i)
        if (ruleHeaderButtons[i])
            if (auto* img = ruleHeaderButtons[i]->get<UiImage>()) {
                bool chosen = static_cast<int>(i) == id;
                img->color = chosen ? selectedTab : deselectedTab;
                img->themeRole = chosen ? ThemeRole::Primary : ThemeRole::Surface;
            }
}

}  // namespace hb
