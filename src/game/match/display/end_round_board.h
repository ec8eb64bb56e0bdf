// The board that closes a round: the winner in the winner's colour, each side's players with a line
// of their results, this player's own win or loss and the reward line. Opening it is also where this
// client reports its result to the backend: once a round, however often the board is rebuilt.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"

namespace hb {

class Object;
class RoomMultiplayerMenu;
class Text;
class UiImage;

// One row of the board.
class PlayerEndRound final : public Component {
    HB_COMPONENT(PlayerEndRound)
  public:
    Handle<Text> playerName, customInfo;
    void SetPlayerElement(const std::string& name, const std::string& info);
};

class EndRoundBoard {
  public:
    explicit EndRoundBoard(RoomMultiplayerMenu& menu) : menu_(menu) {}

    // Authored in the scene (the board itself is the controller's `endRoundMainPanel`).
    Handle<Text> endRoundWiner;
    Handle<UiImage> winerBackground;
    Handle<Object> firstTeamHeader, secondTeamHeader;
    Handle<Text> firstTeamHeaderLabel, secondTeamHeaderLabel;
    Handle<Object> endRoundListParent;
    std::string endRoundListElement;  // template of a row, with a PlayerEndRound
    Handle<Text> endRoundStatus, endRoundReward;
    static void fields(RecordBuilder<EndRoundBoard>& b);

    std::vector<Handle<Object>> endRoundPanelList;  // the rows, reused in order; never shrinks
    int playersListCount = 0;
    std::vector<int> players;                   // the room's players when the board opened
    std::vector<size_t> firstTeam, secondTeam;  // indices into `players`

    // Opens the board for a team's name (teamId its index) or a player's name (teamId 0, or in team
    // deathmatch the index of the winner's team).
    void OpenEndRoundPanel(const std::string& winer, int teamId);
    // Deathmatch and team deathmatch: the player with the most points wins, when anyone scored.
    void OnRoundEndedDeathMatch();
    // A new round or the waiting began: the next board reports again.
    void roundBegan() { reported_ = false; }
    bool reported() const { return reported_; }

    int GetWinerTeamId(const std::string& team) const;
    int GetPlayersInTeam(const std::string& teamName) const;
    std::string CustomInformation(int player) const;
    void ResetEndListElements();

  private:
    void listSide(const std::vector<size_t>& side, size_t team, const Handle<Object>& header,
                  const Handle<Text>& label);
    void row(int player);
    RoomMultiplayerMenu& menu_;
    bool reported_ = false;
};

}  // namespace hb
