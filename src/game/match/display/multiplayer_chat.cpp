/*
 * Carries a typed line from the keyboard to every client in the room and draws what arrives. onGui
 * reads the keys and hands a finished line to SendChat, which makes a remote call; SendChatMessage
 * runs on each receiving client, the sender's too, and stores the line through AddMessage. update
 * ages the stored lines and onGui draws those that remain. Joining and leaving a room switch the
 * component on and off.
 */
#include "game/match/display/multiplayer_chat.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/gui.h"
#include "engine/ui/rich_text.h"
#include "game/match/network/network_view.h"
#include "game/match/room_multiplayer_menu.h"
#include "online/rooms/room_client.h"

namespace hb {

namespace {
constexpr float kClearDelay = 0.01f;  // seconds: the T that opened the bar is not kept
constexpr float kGap = 5;             // pixels
}  // namespace

HB_DEFINE_COMPONENT(MultiplayerChat, "MultiplayerChat") {
    t.field("chatHeight", &MultiplayerChat::chatHeight);
}

const RemoteCallTable& MultiplayerChat::remoteCalls() const {
    // The name must match the one SendChat passes to Call, or the line finds no method to run.
    static const RemoteCallTable table = RemoteCallTable::of<MultiplayerChat>().call(
        "SendChatMessage", CallSender::Anyone, &MultiplayerChat::SendChatMessage);
    return table;
}

RoomMultiplayerMenu* MultiplayerChat::rmm() const {
    return object().get<RoomMultiplayerMenu>();
}

void MultiplayerChat::awake() {
    RoomMultiplayerMenu* menu = rmm();
    // Without the menu or a network view on the same object no signal is followed, so joining and
    // leaving then change nothing here.
    if (!menu || !object().get<NetworkView>() || !RoomMultiplayerMenu::instance(world())) return;
    listen(menu->rooms().onLeftRoom, [this](const std::string&) {
        // Lines of the room just left must not show up in the next one.
        messages.clear();
        setEnabled(false);
    });
    listen(menu->rooms().onJoinedRoom, [this] { setEnabled(true); });
}

void MultiplayerChat::update() {
    float dt = world().deltaTime();
    for (auto& m : messages) m.timer -= dt;
    std::erase_if(messages, [](const ChatData& m) { return m.timer <= 0; });
}

void MultiplayerChat::SendChat() {
    RoomMultiplayerMenu* menu = rmm();
    if (chatInput.empty() || !menu || !RoomMultiplayerMenu::instance(world())) return;
    // The target includes this client, so its own line comes back through SendChatMessage and is
    // not added here as well.
    menu->view().Call("SendChatMessage", room::Target::All, " " + chatInput,
                      menu->players().GetTeam(menu->localPlayer()));
    chatInput.clear();
}

void MultiplayerChat::SendChatMessage(const std::string& text, const std::string& teamName,
                                      const CallInfo& info) {
    RoomMultiplayerMenu* menu = rmm();
    const online::RoomPlayer* sender = menu ? menu->rooms().player(info.sender) : nullptr;
    // A sender who is no longer in the room has no name to show, so the line is dropped.
    if (!sender) return;
    AddMessage("  " + sender->name + ": ", text, teamName);
}

void MultiplayerChat::AddMessage(const std::string& name, const std::string& text,
                                 const std::string& teamName) {
    Color color{1, 1, 1, 1};
    if (RoomMultiplayerMenu* menu = rmm()) {
        const auto& teams = menu->currentGameSettings.teams;
        // Sides are read from index 1 on. With three entries, the name of teams[1] gives its
        // colour and any other name gives that of teams[2]; with two entries, another name stays
        // white.
        if (teams.size() > 1 && teamName == teams[1].teamName)
            color = teams[1].teamColor;
        else if (teams.size() > 2)
            color = teams[2].teamColor;
    }
    messages.push_back({name, text, color, kLife});
    // Each call adds one line, so removing one is enough to keep the limit: the ninth pushes out
    // the first.
    if (messages.size() > kKept) messages.erase(messages.begin());
}

void MultiplayerChat::onGui(Gui& gui) {
    for (const GuiKey& k : gui.keys()) {
        // While the bar is open T is an ordinary letter, and Enter counts only then.
        if (k.key == Key::T && !isChatting) {
            isChatting = true;
            after(kClearDelay, [this] { chatInput.clear(); });
        } else if (k.character == '\n' && isChatting) {
            isChatting = false;
            SendChat();
        }
    }
    Vec2 screen = gui.screenSize();
    GuiStyle box = gui.style("box");
    GuiStyle red = gui.style("label");
    red.textColor = Color{1, 0, 0, 1};
    GuiStyle white = gui.style("textfield");
    white.textColor = Color{1, 1, 1, 1};

    // On a screen 1080 high the bar runs from 1045 to 1075.
    gui.beginArea(Rect{kGap, screen.y - kBarGap, screen.x, kBarHeight});
    if (isChatting) {
        gui.focusControl("ChatField");
        gui.beginHorizontal(&box, kLineWidth);
        gui.label("Say: ", &red);
        gui.space(kGap);
        gui.setNextControlName("ChatField");
        gui.textField(chatInput, kLineWidth, 0, &white);
        gui.endHorizontal();
    } else if (gui.focusedControl() == "ChatField") {
        gui.focusControl({});
    }
    gui.endArea();

    auto height = static_cast<float>(chatHeight);
    // With chatHeight 300 on a screen 1080 high, the area runs from 730 to 1040 and ends 5 pixels
    // above the bar.
    gui.beginArea(Rect{kGap, screen.y - height - 50, screen.x, height + 10});
    scrollPos = gui.beginScrollView(scrollPos);
    // Takes up the spare height, so a few lines sit at the bottom, next to the bar.
    gui.flexibleSpace();
    GuiStyle text = gui.style("label");
    text.textColor = Color{1, 1, 1, 1};
    for (const ChatData& m : messages) {
        // A copy for each line, so that one sender's colour does not carry over to the next.
        GuiStyle named = text;
        named.textColor = m.color;
        gui.beginHorizontal(&box, 10);
        // Names and lines are shown as typed, never read as markup.
        gui.label(escapeMarkup(m.name), &named);
        gui.space(kGap);
        gui.label(escapeMarkup(m.text), &text);
        gui.endHorizontal();
    }
    gui.endScrollView();
    gui.endArea();
}

}  // namespace hb
