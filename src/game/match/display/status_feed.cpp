/*
 * Shows the match's passing texts and marks and takes them away again. Whatever the whole room
 * must see goes out through the menu's view to everyone, and the Net method named in the call
 * draws it on the client that receives it. Feed lines, chat lines and bullet holes are taken from
 * pools, and a menu timer gives each back after its lifetime. Feed text is drawn as markup, so
 * names are escaped before it is built; chat travels raw and is masked and escaped where it is
 * shown.
 */
#include "game/match/display/status_feed.h"

#include <algorithm>
#include <cstdio>

#include "engine/device/bad_word_filter.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "game/match/network/network_view.h"
#include "game/match/player/murder_player_state.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "online/rooms/room_client.h"

namespace hb {

namespace {
constexpr int kMaxBulletTurn = 358;  // degrees

void setLine(Object& element, const std::string& text) {
    if (auto* label = element.getInChildren<Text>(true)) label->text = text;
}

// World time to three decimals after the prefix, so 12.3456 gives "Chat_12.346". Two elements made
// at the same time share a name, so it cannot serve as a key.
std::string timeName(const char* prefix, const World& world) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", world.time());
    return prefix + std::string(buf);
}

// A colour that arrived as text: "#" and six hex digits, or white.
std::string checkedColor(const std::string& color) {
    // The length is tested first, so an empty string never reaches color[0]. "#12AB9F" passes,
    // while "#FFF" or "red" turns white; the result goes into a color tag unescaped, which is why
    // nothing but hex digits may follow the "#".
    bool ok = color.size() == 7 && color[0] == '#' &&
              std::all_of(color.begin() + 1, color.end(), [](unsigned char c) { return std::isxdigit(c); });
    return ok ? color : "#FFFFFF";
}
}  // namespace

void StatusFeed::fields(RecordBuilder<StatusFeed>& b) {
    b.field("statusElement", &StatusFeed::statusElement)
        .field("statusParent", &StatusFeed::statusParent)
        .field("mainStatus", &StatusFeed::mainStatus)
        .field("midleStatusText", &StatusFeed::midleStatusText)
        .field("chatElementLittle", &StatusFeed::chatElementLittle)
        .field("chatElementBig", &StatusFeed::chatElementBig)
        .field("chatParent", &StatusFeed::chatParent)
        .field("chatInput", &StatusFeed::chatInput)
        .field("canChat", &StatusFeed::canChat)
        .field("bulletProjectile", &StatusFeed::bulletProjectile);
}

std::string StatusFeed::masked(const std::string& text) const {
    auto* filter = menu_.world().services().find<BadWordFilter>();
    return filter ? filter->mask(text) : text;
}

std::string StatusFeed::ToRGBHex(Color c) {
    // The product is cut, not rounded: 0.5 gives 127, so (1, 0.5, 0) becomes "#FF7F00". The clamp
    // keeps each part to two digits, and buf holds exactly the seven characters and the
    // terminator.
    auto part = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", part(c.r), part(c.g), part(c.b));
    return buf;
}

void StatusFeed::OnSendUIStatus(const std::string& text, bool local) {
    if (local)
        OnNewStatusLine(text);
    else
        menu_.view().Call("NetOnSendUIStatus", room::Target::All, text);
}

void StatusFeed::NetOnSendUIStatus(const std::string& text) {
    OnNewStatusLine(text);
}

void StatusFeed::OnNewStatusLine(const std::string& text) {
    if (Object* line = status.take(menu_, statusElement, statusParent.get())) {
        line->setSiblingIndex(0);  // the newest line on top
        line->setName(timeName("Chat_", menu_.world()));
        setLine(*line, masked(text));
        // The timer holds a handle, not the pointer, because the line may be destroyed before its
        // time is up.
        Handle<Object> h = line;
        menu_.after(kStatusLife, [this, h] {
            if (h) status.giveBack(*h);
        });
    }
    // Listeners get the text as it came, before masking, and also when the pool had no line to
    // give.
    menu_.OnNewStatusLine.raise(text);
}

void StatusFeed::SendKillStatus(const std::string& killer, const std::string& dead, const std::string& weapon,
                                const std::string& support) {
    // The caller's own settings decide the form of the line, and with None nothing is sent at all.
    auto type = menu_.currentGameSettings.killMessageType;
    if (type == KillMessageType::None) return;
    // With a supporter the killer's part reads "Ann + Bob"; an empty support leaves out the plus
    // sign as well.
    std::string who = "<size=45><b>" + escapeMarkup(killer) +
                      (support.empty() ? "" : " + " + escapeMarkup(support)) + "</b></size>";
    std::string victim = "<size=45><b>" + escapeMarkup(dead) + "</b></size>";
    std::string how = type == KillMessageType::Simple ? " <b>" + escapeMarkup(weapon) + "</b> "
                                                      : "  [<b> " + escapeMarkup(weapon) + " </b>]  ";
    OnSendUIStatus(who + how + victim, false);
}

void StatusFeed::SendKillStatus(const std::string& killer, Color killerColor, const std::string& dead,
                                Color deadColor, bool local) {
    auto name = [](const std::string& text, Color c) {
        return "<size=45><b><color=" + ToRGBHex(c) + ">" + escapeMarkup(text) + "</color></b></size>";
    };
    // "kill" is translated before sending, so with local false the other clients read the caller's
    // wording.
    OnSendUIStatus(name(killer, killerColor) + " " + menu_.GetTranslate("kill") + " " + name(dead, deadColor),
                   local);
}

// The text goes into the tags unescaped, so a caller must escape any player name in it first, as
// Votes::NetEndVote does.
void StatusFeed::SendColoredStatus(const std::string& text, Color color, bool bold, bool local) {
    std::string hex = ToRGBHex(color);
    OnSendUIStatus(bold ? "<size=45><b><color=" + hex + ">" + text + "</color></b></size>"
                        : "<color=" + hex + ">" + text + "</color>",
                   local);
}

void StatusFeed::SendConnectionStatus(const std::string& name, bool connected) {
    OnSendUIStatus("<size=45><b>" + escapeMarkup(name) + "</b></size> " +
                       menu_.GetTranslate(connected ? "connected" : "disconnected"),
                   true);
}

void StatusFeed::SetMidleStatusText(const std::string& status) {
    // An empty status hides the object and leaves its old text in place.
    if (!midleStatusText) return;
    midleStatusText->object().setActive(!status.empty());
    if (!status.empty()) midleStatusText->text = status;
}

void StatusFeed::OnSendUIMainStatus(const std::string& text) {
    menu_.view().Call("NetOnSendUIMainStatus", room::Target::All, text);
}

void StatusFeed::NetOnSendUIMainStatus(const std::string& text) {
    ShowMainStatus(text, kMainStatusCallLife);
}

void StatusFeed::ShowMainStatus(const std::string& text, float duration) {
    if (!mainStatus) return;
    mainStatus->text = text;
    mainStatus->object().setActive(true);
    Handle<Text> h = mainStatus;
    menu_.after(duration, [h] {
        if (h) h->object().setActive(false);
    });
}

void StatusFeed::CreateNewProjectile(Vec3 position, Quat rotation) {
    // Nothing is drawn here: this client's own hole also appears through NetCreateProjectile.
    menu_.view().Call("NetCreateProjectile", room::Target::All, position, rotation);
}

void StatusFeed::NetCreateProjectile(Vec3 position, Quat rotation) {
    Object* hole = bullets.take(menu_, bulletProjectile, nullptr, position, rotation);
    if (!hole) return;
    // A random turn about its own up axis, so a burst does not print the same mark twice.
    hole->transform().rotate(Vec3(0, static_cast<float>(menu_.world().random().range(0, kMaxBulletTurn)), 0));
    hole->setName(timeName("Projectile_", menu_.world()));
    Handle<Object> h = hole;
    menu_.after(kBulletLife, [this, h] {
        if (h) bullets.giveBack(*h);
    });
}

void StatusFeed::ClearAllProjectiles() {
    // Each hole goes back to the pool when its own lifetime ends.
    for (auto& hole : bullets.shown)
        if (hole) hole->setActive(false);
}

void StatusFeed::OnSubmitChat() {
    if (!chatInput || chatInput->text.empty()) return;
    // Copied before the input is cleared, since clearing empties the string it is read from.
    std::string text = chatInput->text;
    chatInput->setText("");
    OnSendChat(text);
}

void StatusFeed::OnSendChat(const std::string& text) {
    if (text.empty()) return;
    Color color{1, 1, 1, 1};
    // White unless a hide and seek round is past the waiting and the team id is a valid index:
    // with two teams, -1 or 2 stays white.
    const GameSettings& s = menu_.currentGameSettings;
    if (menu_.roundState != RoundState::WaitPlayer && s.gameType == GameType::HideAndSeek &&
        menu_.playerTeamId >= 0 && static_cast<size_t>(menu_.playerTeamId) < s.teams.size())
        color = s.teams[static_cast<size_t>(menu_.playerTeamId)].teamColor;
    menu_.view().Call("NetOnSendChat", room::Target::All, text, ToRGBHex(color));
}

void StatusFeed::NetOnSendChat(const std::string& text, const std::string& color, const CallInfo& info) {
    // A sender who is no longer in the room has no entry, and his line is dropped.
    const online::RoomPlayer* sender = menu_.rooms().player(info.sender);
    if (!sender || text.empty()) return;
    // The name every other screen shows for him, from his own properties, else the room's.
    std::string display = menu_.players().GetDisplayName(info.sender);
    std::string name = escapeMarkup(display.empty() ? sender->name : display);
    std::string shownColor = checkedColor(color);
    // Past the waiting, a murder player speaks behind his disguise: its alias in its colour, as this
    // client's copy of him wears it, so the line cannot tell who is behind it.
    if (menu_.gameType() == GameType::Murder && menu_.roundState != RoundState::WaitPlayer)
        for (auto* copy : menu_.world().findComponents<PlayerNetworkController>())
            if (copy->owner() == info.sender && !copy->murder().subName.empty()) {
                name = escapeMarkup(menu_.GetTranslate(copy->murder().subName));
                shownColor = ToRGBHex(copy->murder().playerCurrentCustomColor);
            }
    // The sender does not filter; the receiving client drops a dead player's line while its own
    // player lives. The mark goes before the name chosen above, so a disguise holds after death
    // too.
    if (menu_.players().isDead(info.sender)) {
        // The dead talk among themselves.
        if (!menu_.players().isDead(menu_.localPlayer())) return;
        name = "*" + menu_.GetTranslate("DEAD") + "* " + name;
    }
    OnNewChatLine(name, text, shownColor);
}

void StatusFeed::OnNewChatLine(const std::string& senderName, const std::string& text,
                               const std::string& color) {
    if (!canChat) return;
    // Counted in characters, not bytes, and on the text as typed: 24 characters take the little
    // element, 25 the big one.
    bool little = utf8::length(text) < kLongChatLine;
    ElementPool& pool = little ? chatLittle : chatBig;
    Object* line = pool.take(menu_, little ? chatElementLittle : chatElementBig, chatParent.get());
    if (!line) return;
    line->setSiblingIndex(0);
    line->setName(timeName("Chat_", menu_.world()));
    // Masking comes before escaping, so the filter sees the words as they were typed. senderName
    // must arrive escaped already.
    setLine(*line, "<size=47><b><color=" + color + ">" + senderName +
                       "</color></b></size> : " + escapeMarkup(masked(text)));
    Handle<Object> h = line;
    // pool refers to a member of this feed, not to a local, so the capture stays valid after the
    // return. The line must go back to the pool it was taken from.
    menu_.after(kChatLife, [&pool, h] {
        if (h) pool.giveBack(*h);
    });
}

}  // namespace hb
