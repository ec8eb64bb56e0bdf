// The games page: one tile per game mode with its picture and the rooms and players of the mode in
// the lobby's last list, and the game panel of the chosen mode with the way into its room browser
// and its pages of rules. The chosen mode is remembered for the run, so the menu opens on it again
// after a match.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/ui/image.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

namespace online {
class RoomClient;
}

class GamesScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    Handle<Object> gamesListPanel, gameTilesRoot;
    std::string gameTile;  // the template of a mode's tile
    Handle<Text> playersCountTotal, serversCountTotal;
    Handle<Object> gamePanel;
    Handle<Text> gameHeader, gamePicture, gameCounts, hoursInGame;
    Handle<UiImage> gamePictureBackground;
    // The pages of the game panel (0 the rooms, 1 the rules) and their tab captions.
    std::vector<Handle<Object>> gameInterfacePanels;
    std::vector<Handle<Text>> gamesUperPanelTexts;
    std::vector<Handle<Object>> ruleHeaderButtons;  // each with a child "Label"
    Handle<Text> howToPlayText;
    Color selectedColor{1, 1, 1, 1}, deselectedColor{0.6f, 0.65f, 0.78f, 1};
    Color selectedTab{0.18f, 0.56f, 1, 1}, deselectedTab{0.22f, 0.25f, 0.34f, 1};
    static void fields(RecordBuilder<GamesScreen>& b);

    static constexpr int kRoomsPage = 0, kRulesPage = 1;

    // Makes the tiles from the authored modes, once.
    void buildTiles();
    void UpdatePlayersCount(const online::RoomClient& rooms);
    void LoadGamePanel(int id);
    void OpenGameMenu();
    void OpenGamesListPanel();
    void OpenServerList();
    void OpenHowToPlay();
    void HighlightUperButtons(int panelId);
    void SetRuleHeaders();
    void SetRule(int id);
    bool gamePanelShown() const { return shown(gamePanel); }
    // The time this account has played the chosen mode.
    std::string getPlayedTime();

  private:
    struct Tile {
        Handle<Object> root;
        Handle<Text> players, servers;
    };
    void showCounts();
    std::vector<Tile> tiles_;
};

}  // namespace hb
