// The voice chat's front end in a match: the push-to-talk button, shown once voice can flow and live
// only while the player may talk; the list of who is speaking; the remote voices' volume and local
// mutes. `TalkingHighlighter` shows a marker over another player while that player speaks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class Object;
class Text;
class TouchButton;
namespace online {
class VoiceChat;
}

class VoiceManager final : public Component {
    HB_COMPONENT(VoiceManager)
  public:
    Handle<TouchButton> pushToTalkButton;  // feeds the named control "Talk"
    Handle<Text> talkNow;                  // shown while the local voice goes out
    std::string talkElement;               // the template of one speaker row
    Handle<Object> talkListRoot;
    Color myColor{1, 0.85f, 0.3f, 1}, otherColor{1, 1, 1, 1};
    // The talk button's look with the microphone, and without it (the player refused it).
    std::string micIcon = "mic", micOffIcon = "mic_off";
    float currentVolume = 1;
    bool speak = false;

    static VoiceManager* instance(World& world);
    online::VoiceChat* comms() const;

    void PushToTalk(bool toggle);
    // Talking is allowed (alive and spawned) or not (dead, spectating).
    void ActiveVoiceChat(bool active);
    void SetVolume(float volume);
    // Mutes or unmutes the voice of the player with that display name, here only.
    void MutePlayer(const std::string& name, bool mute);
    void UpdateSpeakers();

    void awake() override;
    void update() override;

    static constexpr const char* kTalkControl = "Talk";

    // The player let the game use the microphone (a desktop always has).
    bool microphoneAllowed() const;

  private:
    bool allowed_ = true;  // talking allowed by the match: alive and spawned
    std::vector<Handle<Object>> talkList_;
};

class TalkingHighlighter final : public Component {
    HB_COMPONENT(TalkingHighlighter)
  public:
    Handle<Object> highlighter;  // the marker over the player's head
    void update() override;
};

}  // namespace hb
