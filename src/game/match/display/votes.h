// Votes of the room: the master client puts a question to everyone from the in-match menu, to remove
// a player or to change the map. Every player answers once, yes or no; the vote ends when everyone
// has answered or after 40 s, and the master announces the result. A passed removal closes that
// player's connection; a passed map vote moves the whole room to that map at the next pre-round.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "game/match/network/remote_calls.h"

namespace hb {

class Button;
class CanvasGroup;
class Object;
class RoomMultiplayerMenu;
class Text;

// One subject row of the vote menu: a player's or a map's name; choosing it starts the vote.
class VoteListElement final : public Component {
    HB_COMPONENT(VoteListElement)
  public:
    Handle<Text> name;
    std::string voteSubject;
    void Setup(const std::string& header, const std::string& voteName);
    void Select();
};

class Votes {
  public:
    explicit Votes(RoomMultiplayerMenu& menu) : menu_(menu) {}

    static constexpr float kVoteSeconds = 40;
    static constexpr float kFadedVariants = 0.43f;  // the kind buttons' opacity while a vote runs
    static constexpr int kKindPage = 3, kSubjectPage = 4;
    static constexpr const char* kMap = "Map";
    static constexpr const char* kPlayer = "Player";

    // Authored in the scene.
    Handle<Object> votePanel, choisePanel, yourChoisePanel, myYesVote, myNoVote;
    Handle<Text> voteBy, voteSubject, yesCount, noCount;
    std::string voteListElement;  // template of a subject row, with a VoteListElement
    Handle<Object> voteListRoot;
    Handle<CanvasGroup> voteVariants;
    Handle<Button> voteMenuButton;
    static void fields(RecordBuilder<Votes>& b);

    std::vector<Handle<VoteListElement>> voteList;
    bool voteEnded = true;
    int yesVotesCount = 0, noVotesCount = 0;
    std::string voteSubjectName, voteType, currentVoteType;

    // Menu pages.
    void CheckVoteAvailable();
    void ActiveVotePanel();
    void ActiveRemovePlayerVotePanel();
    void ActiveChangeMapVote();
    void SetPlayersVoteList();
    void SetMapsVoteList();
    void SetupVoteElement(const std::string& name);
    void ClearVoteList();

    void StartVote(const std::string& subject);
    void VoteYes();
    void VoteNo();
    void Vote(bool vote);
    void UpdateVote();
    void EndVote();

    // Received on the controller's view. The starter and each answer are the room service's
    // sender of the call, whatever its arguments say.
    void NetStartVote(const std::string& type, const std::string& subject, const std::string& whoStartVote,
                      const CallInfo& info);
    void NetVote(bool vote, const CallInfo& info);
    void NetEndVote(bool vote);

    // The master, at a pre-round with a map change pending: writes the voted map to the room.
    void ApplyMapChange();
    // Every client, on the pre-round that changes the map: the room's map scene is loaded.
    void LoadVotedMap();

  private:
    bool knownSubject(const std::string& type, const std::string& subject) const;
    void showCounts();
    RoomMultiplayerMenu& menu_;
    std::set<int> answered_;  // the players counted in the running vote, the starter included
    int voteId_ = 0;          // which vote a 40 s timer belongs to
    int timer_ = 0;
    std::string votedMap_;
};

}  // namespace hb
