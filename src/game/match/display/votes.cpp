/*
 * Runs the room's votes, one at a time, to remove a player or change the map. Picking a row sends
 * the question to everyone; each client then counts the answers for itself, but only the master
 * ends the vote, once enough answers are in or the time is up. The result goes to everyone again:
 * the master carries out a removal, while a map is remembered until ApplyMapChange and
 * LoadVotedMap use it. voteEnded is the gate for starting, answering and ending.
 */
#include "game/match/display/votes.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/match/display/match_display.h"
#include "game/match/display/status_feed.h"
#include "game/match/network/network_view.h"
#include "game/match/network/room_network.h"
#include "game/match/room_multiplayer_menu.h"

namespace hb {

namespace {
// The removal line's red.
constexpr Color kRemovedColor{227 / 255.0f, 79 / 255.0f, 45 / 255.0f, 1};
}  // namespace

HB_DEFINE_COMPONENT(VoteListElement, "VoteListElement") {
    t.field("name", &VoteListElement::name)
        .field("voteSubject", &VoteListElement::voteSubject)
        .op("Select", &VoteListElement::Select);
}

void VoteListElement::Setup(const std::string& header, const std::string& voteName) {
    // Only the label is escaped. voteSubject stays raw because knownSubject compares it with the
    // raw display and map names.
    if (name) name->text = escapeMarkup(header);
    voteSubject = voteName;
}

void VoteListElement::Select() {
    if (auto* menu = RoomMultiplayerMenu::instance(world())) menu->votes().StartVote(voteSubject);
}

void Votes::fields(RecordBuilder<Votes>& b) {
    using V = Votes;
    b.field("votePanel", &V::votePanel)
        .field("choisePanel", &V::choisePanel)
        .field("yourChoisePanel", &V::yourChoisePanel)
        .field("myYesVote", &V::myYesVote)
        .field("myNoVote", &V::myNoVote)
        .field("voteBy", &V::voteBy)
        .field("voteSubject", &V::voteSubject)
        .field("yesCount", &V::yesCount)
        .field("noCount", &V::noCount)
        .field("voteListElement", &V::voteListElement)
        .field("voteListRoot", &V::voteListRoot)
        .field("voteVariants", &V::voteVariants)
        .field("voteMenuButton", &V::voteMenuButton);
}

static void show(const Handle<Object>& o, bool on) {
    if (o) o->setActive(on);
}

void Votes::CheckVoteAvailable() {
    // Set only at the moment of the call, so it must be called again after the room's master
    // changes.
    if (voteMenuButton) voteMenuButton->setInteractable(menu_.isMaster());
}

void Votes::ActiveVotePanel() {
    menu_.display().ActivePanel(kKindPage);
    // While a vote runs the choices are faded and cannot be pressed; this is worked out each time
    // the page opens.
    if (voteVariants) {
        voteVariants->alpha = voteEnded ? 1 : kFadedVariants;
        voteVariants->interactable = voteEnded;
    }
}

void Votes::ActiveRemovePlayerVotePanel() {
    // A row hands StartVote its subject alone, so the type has to be set before a row can be
    // pressed.
    currentVoteType = kPlayer;
    menu_.display().ActivePanel(kSubjectPage);
    SetPlayersVoteList();
}

void Votes::ActiveChangeMapVote() {
    currentVoteType = kMap;
    menu_.display().ActivePanel(kSubjectPage);
    SetMapsVoteList();
}

void Votes::SetPlayersVoteList() {
    ClearVoteList();
    std::string mine = menu_.players().GetDisplayName(menu_.localPlayer());
    for (int p : menu_.roomPlayers()) {
        // Subjects are display names, not actor numbers, so the local player is left out by name
        // too.
        std::string name = menu_.players().GetDisplayName(p);
        if (name != mine) SetupVoteElement(name);
    }
}

void Votes::SetMapsVoteList() {
    ClearVoteList();
    for (int i : menu_.currentGameSettings.availableMaps)
        if (i >= 0 && static_cast<size_t>(i) < menu_.maps.size())
            SetupVoteElement(menu_.maps[static_cast<size_t>(i)]);
}

void Votes::SetupVoteElement(const std::string& name) {
    if (voteListElement.empty()) return;  // a scene without the vote pages
    Object* row = menu_.world().instantiate(voteListElement, Vec3(0), Quat(1, 0, 0, 0), voteListRoot.get());
    if (!row) return;
    row->transform().setLocalScale(Vec3(1));
    auto* element = row->getInChildren<VoteListElement>(true);
    if (!element) return;
    element->Setup(name, name);
    voteList.emplace_back(element);
}

void Votes::ClearVoteList() {
    for (auto& row : voteList)
        if (row) menu_.world().destroy(row->object());
    voteList.clear();
}

void Votes::StartVote(const std::string& subject) {
    // With a vote already running, the press just closes the menu.
    if (!voteEnded) {
        menu_.ActiveMenu(false);
        return;
    }
    menu_.view().Call("NetStartVote", room::Target::All, currentVoteType, subject,
                      menu_.players().GetDisplayName(menu_.localPlayer()));
    // Back to the match, where the vote panel shows the question just put.
    menu_.ActiveMenu(false);
}

// Each client checks against its own players and maps. A type other than the two known ones is
// refused, so voteType is always one of them once a vote has started.
bool Votes::knownSubject(const std::string& type, const std::string& subject) const {
    if (type == kMap) {
        const auto& available = menu_.currentGameSettings.availableMaps;
        return std::any_of(available.begin(), available.end(), [&](int i) {
            return i >= 0 && static_cast<size_t>(i) < menu_.maps.size() &&
                   menu_.maps[static_cast<size_t>(i)] == subject;
        });
    }
    if (type == kPlayer) {
        for (int p : menu_.roomPlayers())
            if (menu_.players().GetDisplayName(p) == subject) return true;
    }
    return false;
}

void Votes::NetStartVote(const std::string& type, const std::string& subject, const std::string&,
                         const CallInfo& info) {
    // One vote at a time, on a subject that exists here; the starter is who sent the call.
    if (!voteEnded || !knownSubject(type, subject)) return;
    std::string starter = menu_.players().GetDisplayName(info.sender);
    std::string kind = menu_.GetTranslate(type == kMap ? "Change map to" : "Remove player");
    if (voteSubject) voteSubject->text = kind + " \n<b>" + escapeMarkup(subject) + "</b>";
    voteSubjectName = subject;
    voteType = type;
    voteEnded = false;
    if (voteBy) voteBy->text = menu_.GetTranslate("Vote by") + " : " + escapeMarkup(starter);
    // The starter counts as a yes, so the count opens at 1 to 0. He is put into answered_ as well,
    // so a later answer from him is not counted.
    yesVotesCount = 1;
    noVotesCount = 0;
    answered_ = {info.sender};
    if (info.sender == menu_.localPlayer()) {
        // This only switches the panels; his yes is already in the count.
        Vote(true);
    } else {
        show(choisePanel, true);
        show(yourChoisePanel, false);
    }
    // Only this vote's own timer may end it: a timer of an earlier vote finds another id.
    int id = ++voteId_;
    menu_.cancelTimer(timer_);
    // Each client that takes up the vote runs this timer and asks who is master only when it
    // fires, so a master who took over during the vote can still end it.
    timer_ = menu_.after(kVoteSeconds, [this, id] {
        timer_ = 0;
        if (id == voteId_ && menu_.isMaster()) EndVote();
    });
    UpdateVote();
    show(votePanel, true);
}

void Votes::VoteYes() {
    // answered_ is filled when the call arrives in NetVote, not here. A second press before that
    // sends again, and NetVote drops the duplicate.
    if (voteEnded || answered_.contains(menu_.localPlayer())) return;
    menu_.view().Call("NetVote", room::Target::All, true);
    Vote(true);
}

void Votes::VoteNo() {
    if (voteEnded || answered_.contains(menu_.localPlayer())) return;
    menu_.view().Call("NetVote", room::Target::All, false);
    Vote(false);
}

void Votes::Vote(bool vote) {
    show(choisePanel, false);
    show(yourChoisePanel, true);
    show(myYesVote, vote);
    show(myNoVote, !vote);
}

// The insert stands last in the test, so a late answer, or one from somebody outside the room,
// leaves no trace in answered_.
void Votes::NetVote(bool vote, const CallInfo& info) {
    // One answer per player of the room, while a vote runs.
    if (voteEnded || !menu_.rooms().players().contains(info.sender) || !answered_.insert(info.sender).second)
        return;
    (vote ? yesVotesCount : noVotesCount) += 1;
    UpdateVote();
}

void Votes::showCounts() {
    if (yesCount) yesCount->text = std::to_string(yesVotesCount);
    if (noCount) noCount->text = std::to_string(noVotesCount);
}

// Other clients only show the counts. In a room of four, two yes and two no make four answers, and
// the master ends the vote without waiting for the timer.
void Votes::UpdateVote() {
    showCounts();
    // A player who answered and then left still counts, so the vote does not wait for the timer.
    if (menu_.isMaster() && yesVotesCount + noVotesCount >= menu_.playerCount()) EndVote();
}

void Votes::EndVote() {
    if (voteEnded) return;
    // Set before the call goes out, so neither the timer nor another answer can send a second
    // result.
    voteEnded = true;
    // Only given answers weigh: 2 to 1 passes and 2 to 2 fails, while 1 to 0 passes even if the
    // others stayed silent.
    bool passed = yesVotesCount > 0 && noVotesCount < yesVotesCount;
    menu_.view().Call("NetEndVote", room::Target::All, passed);
}

void Votes::NetEndVote(bool vote) {
    show(votePanel, false);
    voteEnded = true;
    // Makes the id held by a timer still running stale, so it cannot end a later vote.
    ++voteId_;
    if (!vote) return;
    if (voteType == kPlayer) {
        // Shown locally because this already runs on each client; sending it would repeat the line
        // once per client.
        menu_.feed().SendColoredStatus(
            escapeMarkup(voteSubjectName) + " " + menu_.GetTranslate("removed from server"), kRemovedColor,
            true, true);
        if (!menu_.isMaster()) return;
        for (int p : menu_.roomPlayers()) {
            // The name is turned back into a player only now, so if he has left meanwhile nobody
            // is disconnected. The first match is taken, and the master never closes his own
            // connection.
            if (menu_.players().GetDisplayName(p) != voteSubjectName) continue;
            if (p != menu_.localPlayer()) menu_.rooms().closeConnection(p);
            break;
        }
    } else if (voteType == kMap) {
        menu_.OnSendUIStatus(menu_.GetTranslate("Map will changed to") + " " + escapeMarkup(voteSubjectName) +
                                 " " + menu_.GetTranslate("in next round"),
                             true);
        // Every client keeps the change, so a master that takes over before the pre-round applies it.
        votedMap_ = voteSubjectName;
        menu_.needChangeMap = true;
    }
}

void Votes::ApplyMapChange() {
    // Must run before LoadVotedMap, which empties votedMap_. Empty means that no map vote has
    // passed since then.
    if (!menu_.isMaster() || votedMap_.empty()) return;
    menu_.rooms().setRoomProperties({{"MapName", votedMap_}});
}

void Votes::LoadVotedMap() {
    // The map this client saw voted for, so the whole room moves together whatever became of the
    // master's write; one who joined after the vote takes the room's map, which the master wrote.
    auto offered = [this](const std::string& m) {
        return !m.empty() && std::find(menu_.maps.begin(), menu_.maps.end(), m) != menu_.maps.end();
    };
    std::string map = votedMap_;
    if (!offered(map)) map = room::getText(menu_.rooms().roomProperties(), "MapName");
    // Neither name is among this client's maps, so the current map stays.
    if (!offered(map)) return;
    // Cleared so that this vote does not decide a later load; map is a copy and keeps the name.
    votedMap_.clear();
    menu_.ChangeMap(map);
}

}  // namespace hb
