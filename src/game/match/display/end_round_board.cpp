/*
 * Fills the board at the end of a round and reports the local result. OpenEndRoundPanel does the
 * work in order: it hides the old rows, writes the winner line, sorts the players into two sides,
 * lists the winner's side first, then shows and reports this player's result. The lists and the
 * row counter are members that listSide and row read, so they must be rebuilt before either is
 * called. OnRoundEndedDeathMatch picks the winner by points and enters through the same method.
 */
#include "game/match/display/end_round_board.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/match/display/match_display.h"
#include "game/match/display/status_feed.h"
#include "game/match/mode_rules.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/services/backend.h"

namespace hb {

namespace {
constexpr const char* kWinReward = "+100 xp    +10 sc";
constexpr const char* kLoseReward = "+35 xp    +5 sc";
constexpr size_t kLast = static_cast<size_t>(-1);  // a sibling index past the end
}  // namespace

HB_DEFINE_COMPONENT(PlayerEndRound, "PlayerEndRound") {
    t.field("playerName", &PlayerEndRound::playerName).field("customInfo", &PlayerEndRound::customInfo);
}

void PlayerEndRound::SetPlayerElement(const std::string& name, const std::string& info) {
    if (playerName) playerName->text = name;
    if (customInfo) customInfo->text = info;
}

void EndRoundBoard::fields(RecordBuilder<EndRoundBoard>& b) {
    using B = EndRoundBoard;
    b.field("endRoundWiner", &B::endRoundWiner)
        .field("winerBackground", &B::winerBackground)
        .field("firstTeamHeader", &B::firstTeamHeader)
        .field("firstTeamHeaderLabel", &B::firstTeamHeaderLabel)
        .field("secondTeamHeader", &B::secondTeamHeader)
        .field("secondTeamHeaderLabel", &B::secondTeamHeaderLabel)
        .field("endRoundListParent", &B::endRoundListParent)
        .field("endRoundListElement", &B::endRoundListElement)
        .field("endRoundStatus", &B::endRoundStatus)
        .field("endRoundReward", &B::endRoundReward);
}

// An unknown name gives 0, the same as the first entry, so callers cannot tell the two apart.
int EndRoundBoard::GetWinerTeamId(const std::string& team) const {
    const auto& teams = menu_.currentGameSettings.teams;
    for (size_t i = 0; i < teams.size(); ++i)
        if (teams[i].teamName == team) return static_cast<int>(i);
    return 0;
}

int EndRoundBoard::GetPlayersInTeam(const std::string& teamName) const {
    int count = 0;
    for (int p : menu_.roomPlayers())
        if (menu_.players().GetTeam(p) == teamName) ++count;
    return count;
}

// Rows are only hidden, and their order in the list is kept, because row() finds them again by
// index.
void EndRoundBoard::ResetEndListElements() {
    for (auto& r : endRoundPanelList)
        if (r) r->setActive(false);
}

void EndRoundBoard::OpenEndRoundPanel(const std::string& winer, int teamId) {
    RoomMultiplayerMenu& m = menu_;
    const GameSettings& s = m.currentGameSettings;
    m.display().FadeScreen(false, "");
    if (m.endRoundMainPanel) m.endRoundMainPanel->setActive(true);
    ResetEndListElements();
    players = m.roomPlayers();

    std::string header;
    // Here `winer` is a player's name while `teamId` is still a team index, so this case must come
    // before the test for 0.
    if (s.gameType == GameType::TDM) {
        header = escapeMarkup(winer) + " " + m.GetTranslate("wonPlayer");
    } else if (teamId == 0) {
        header = escapeMarkup(winer) + " " + m.GetTranslate("wonPlayer");
        // A lone winner has no team index. Index 1 lends the board that team's colour and puts
        // that side at the top.
        teamId = 1;
    } else {
        // In this branch `winer` is a team name, so its members can be counted. Only team 2 with
        // at most one member takes the singular wording.
        bool single = teamId == 2 && GetPlayersInTeam(winer) <= 1;
        header = m.GetTranslate(winer) + " " + m.GetTranslate(single ? "wonPlayer" : "won");
    }
    if (endRoundWiner) endRoundWiner->text = header;
    // The index is checked because it comes from the caller and a mode may define fewer teams.
    if (winerBackground && teamId >= 0 && static_cast<size_t>(teamId) < s.teams.size())
        winerBackground->color = s.teams[static_cast<size_t>(teamId)].teamColor;

    // row() counts up from here, so without the reset a second board would start after the rows of
    // the first.
    playersListCount = 0;
    firstTeam.clear();
    secondTeam.clear();
    for (size_t i = 0; i < players.size(); ++i) {
        std::string team = m.players().GetTeam(players[i]);
        // Entries 1 and 2 of the team table are the two sides of the board; a player in any other
        // team gets no row. The size test comes first since a mode may have fewer than three
        // entries.
        if (s.teams.size() > 1 && team == s.teams[1].teamName)
            firstTeam.push_back(i);
        else if (s.teams.size() > 2 && team == s.teams[2].teamName)
            secondTeam.push_back(i);
    }
    // The order of these calls is the order on screen, because each header and row is moved to the
    // end of its siblings as it is listed.
    if (teamId == 1) {
        listSide(firstTeam, 1, firstTeamHeader, firstTeamHeaderLabel);
        listSide(secondTeam, 2, secondTeamHeader, secondTeamHeaderLabel);
    } else {
        listSide(secondTeam, 2, secondTeamHeader, secondTeamHeaderLabel);
        listSide(firstTeam, 1, firstTeamHeader, firstTeamHeaderLabel);
    }

    int me = m.localPlayer();
    // `winer` is compared with the local team's name in modes that end when one team is left, and
    // with the local player's name in the others.
    std::string mine = s.endWhenOneTeamLeft ? m.players().GetTeam(me) : m.players().GetDisplayName(me);
    bool won = winer == mine;
    if (endRoundStatus) endRoundStatus->text = m.GetTranslate(won ? "WIN" : "LOSE");
    if (endRoundReward) endRoundReward->text = won ? kWinReward : kLoseReward;
    // A round's result counts once, even when its board is opened again (a deathmatch round that
    // also gets an announced winner).
    if (reported_) return;
    // Set before the lookup, so the round counts as reported even when there is no Backend
    // service.
    reported_ = true;
    if (auto* backend = m.world().services().find<Backend>())
        backend->FinishGame(std::string(enumName(s.gameType)), won ? "Won" : "Lose");
}

// Expects `side` to hold indices into `players`, not player ids. The header goes to the end first
// and the rows follow it, which keeps each side together below its own header, even when the rows
// were used for the other side last time.
void EndRoundBoard::listSide(const std::vector<size_t>& side, size_t team, const Handle<Object>& header,
                             const Handle<Text>& label) {
    if (side.empty()) {
        if (header) header->setActive(false);
        return;
    }
    const auto& teams = menu_.currentGameSettings.teams;
    if (header) {
        header->setActive(true);
        header->setSiblingIndex(kLast);
    }
    if (label && team < teams.size())
        label->text = "<color=" + StatusFeed::ToRGBHex(teams[team].teamColor) + ">" +
                      menu_.GetTranslate(teams[team].teamName) + "</color>";
    for (size_t i : side) row(players[i]);
}

void EndRoundBoard::row(int player) {
    ++playersListCount;
    Object* element = nullptr;
    auto index = static_cast<size_t>(playersListCount - 1);
    // A slot whose object is gone tests as empty and is filled again in place, which keeps the
    // later rows at their index. If the last board had three rows and this one needs five, rows 0
    // to 2 are reused and two are appended.
    if (index < endRoundPanelList.size() && endRoundPanelList[index]) {
        element = endRoundPanelList[index].get();
        element->setActive(true);
    } else {
        if (endRoundListElement.empty()) return;  // a scene without a board
        element = menu_.world().instantiate(endRoundListElement, Vec3(0), Quat(1, 0, 0, 0),
                                            endRoundListParent.get());
        if (!element) return;
        if (index < endRoundPanelList.size())
            endRoundPanelList[index] = element;
        else
            endRoundPanelList.emplace_back(element);
    }
    element->setSiblingIndex(kLast);
    // The name is escaped because a player chose it and the label reads markup; the result line
    // carries its own tags and must not be escaped.
    if (auto* r = element->getInChildren<PlayerEndRound>(true))
        r->SetPlayerElement(escapeMarkup(menu_.players().GetDisplayName(player)), CustomInformation(player));
}

// Builds the markup for a player's result line. The large modes are worded here and the rest by
// the mode's own rules, which receive the ready "DEAD" mark, empty for a player without deaths.
std::string EndRoundBoard::CustomInformation(int p) const {
    RoomMultiplayerMenu& m = menu_;
    const GameSettings& s = m.currentGameSettings;
    auto tr = [&m](const char* key) { return m.GetTranslate(key); };
    int kills = m.players().GetKills(p), deaths = m.players().GetDeaths(p);
    std::string dead = deaths > 0 ? "[<size=45>" + tr("DEAD") + "</size>]" : "";
    switch (s.gameType) {
        case GameType::HideAndSeek:
            // Only team 2 gets a line in this mode. Its kills count as catches, and a death tells
            // a player who was caught from one who was seeking from the start.
            if (s.teams.size() > 2 && m.players().GetTeam(p) == s.teams[2].teamName)
                return tr("Caught") + " : <b>" + std::to_string(kills) + "</b> | " +
                       tr(deaths > 0 ? "Got caught" : "First seeker");
            return {};
        case GameType::DeathMatch:
        case GameType::TDM:
            return tr("Points") + " : " + std::to_string(m.players().GetPointsCount(p)) + " | " +
                   tr("Kills") + " : <b>" + std::to_string(kills) + "</b> | " + tr("Deaths") + " : <b>" +
                   std::to_string(deaths) + "</b>";
        case GameType::HungerGames:
            return tr("Kills") + " : <b>" + std::to_string(kills) + "</b>";
        case GameType::Juggernaut:
            return dead + "  " + tr("Kills") + " : " + std::to_string(kills);
        default:
            return m.mode().resultLine(p, dead);
    }
}

void EndRoundBoard::OnRoundEndedDeathMatch() {
    RoomMultiplayerMenu& m = menu_;
    int best = 0, bestPoints = 0;
    bool any = false;
    for (int p : m.roomPlayers()) {
        int points = m.players().GetPointsCount(p);
        // `any` lets the first player in whatever their points are. The strict comparison keeps
        // the earlier player on a tie: with 3, 7 and 7 points the second player wins.
        if (!any || points > bestPoints) {
            best = p;
            bestPoints = points;
            any = true;
        }
    }
    // Without a positive score no board opens from here, and so no result is reported either.
    if (!any || bestPoints <= 0) return;
    std::string name = m.players().GetDisplayName(best);
    if (m.gameType() == GameType::DeathMatch)
        OpenEndRoundPanel(name, 0);
    else if (m.gameType() == GameType::TDM)
        OpenEndRoundPanel(name, GetWinerTeamId(m.players().GetTeam(best)));
}

}  // namespace hb
