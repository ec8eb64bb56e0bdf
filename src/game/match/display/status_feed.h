// The match's short-lived texts and marks: the status feed (kill lines, connection notices, mode
// notices), the large main status, the middle status under the screen fade, the in-match chat and the
// bullet holes. Lines and holes are pooled and go back to their pool after a fixed lifetime. Names and
// typed text from players always show as they are, never as markup, with rude words masked.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "game/match/display/element_pool.h"
#include "game/match/network/remote_calls.h"

namespace hb {

class InputField;
class Object;
class RoomMultiplayerMenu;
class Text;

class StatusFeed {
  public:
    explicit StatusFeed(RoomMultiplayerMenu& menu) : menu_(menu) {}

    // Authored in the scene.
    std::string statusElement;  // template of a feed line: a Text on it or below it
    Handle<Object> statusParent;
    Handle<Text> mainStatus;
    Handle<Text> midleStatusText;
    std::string chatElementLittle, chatElementBig;  // chat lines under 25 characters, and longer
    Handle<Object> chatParent;
    Handle<InputField> chatInput;
    bool canChat = false;
    std::string bulletProjectile;  // template of a bullet hole
    static void fields(RecordBuilder<StatusFeed>& b);

    static constexpr float kStatusLife = 5;   // seconds
    static constexpr float kChatLife = 8;     // seconds
    static constexpr float kBulletLife = 12;  // seconds
    static constexpr float kMainStatusCallLife = 5;
    static constexpr size_t kLongChatLine = 25;  // characters

    ElementPool status, chatLittle, chatBig, bullets;

    // Feed lines: on this client only, or to everyone, this client included.
    void OnSendUIStatus(const std::string& text, bool local);
    void NetOnSendUIStatus(const std::string& text);
    void OnNewStatusLine(const std::string& text);
    void SendKillStatus(const std::string& killer, const std::string& dead, const std::string& weapon,
                        const std::string& support);
    // "killer kill dead", each name in its own colour; the weapon is not shown.
    void SendKillStatus(const std::string& killer, Color killerColor, const std::string& dead,
                        Color deadColor, bool local);
    void SendColoredStatus(const std::string& text, Color color, bool bold, bool local);
    void SendConnectionStatus(const std::string& name, bool connected);

    void SetMidleStatusText(const std::string& status);
    void OnSendUIMainStatus(const std::string& text);
    void NetOnSendUIMainStatus(const std::string& text);
    void ShowMainStatus(const std::string& text, float duration);

    void CreateNewProjectile(Vec3 position, Quat rotation);
    void NetCreateProjectile(Vec3 position, Quat rotation);
    void ClearAllProjectiles();

    // Chat: the input's text to everyone; the sender's name is what the room service says.
    void OnSubmitChat();
    void OnSendChat(const std::string& text);
    void NetOnSendChat(const std::string& text, const std::string& color, const CallInfo& info);
    void OnNewChatLine(const std::string& senderName, const std::string& text, const std::string& color);

    // "#RRGGBB" of a colour, each part clamped to 0..1; alpha is left out.
    static std::string ToRGBHex(Color c);

  private:
    std::string masked(const std::string& text) const;
    RoomMultiplayerMenu& menu_;
};

}  // namespace hb
