// The desktop's quick chat, drawn with the immediate-mode interface over the match: T opens a "Say:"
// bar, Enter sends the line to everyone, and the last few lines float above it in their side's colour
// for half a minute. The sender's name is what the room service says, never the message's claim.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/match/network/remote_calls.h"

namespace hb {

class RoomMultiplayerMenu;

class MultiplayerChat final : public Component, public RemoteReceiver {
    HB_COMPONENT(MultiplayerChat)
  public:
    struct ChatData {
        std::string name, text;
        Color color{1, 1, 1, 1};
        float timer = 0;  // seconds of life left
    };

    static constexpr float kLife = 30;  // seconds
    static constexpr size_t kKept = 8;  // lines
    static constexpr float kBarHeight = 30, kBarGap = 35, kLineWidth = 400;

    int chatHeight = 300;  // pixels of the lines' area
    std::vector<ChatData> messages;
    Vec2 scrollPos{0};
    std::string chatInput;
    bool isChatting = false;

    void awake() override;
    void update() override;
    void onGui(Gui& gui) override;

    // Sends the typed line to everyone; nothing for an empty line.
    void SendChat();
    void SendChatMessage(const std::string& text, const std::string& teamName, const CallInfo& info);
    // A line in the colour of the first side when teamName is its name, else of the second side
    // (white when the mode has none); the oldest goes beyond eight lines.
    void AddMessage(const std::string& name, const std::string& text, const std::string& teamName);

    const RemoteCallTable& remoteCalls() const override;

  private:
    RoomMultiplayerMenu* rmm() const;
};

}  // namespace hb
