/*
 * Turns the held talk control into outgoing voice each frame and rebuilds the list of speakers
 * from the voice service's players. `awake` registers the manager in the world's services, where
 * `instance` finds it, and `ActiveVoiceChat` records whether the match allows talking. `update`
 * joins that with the microphone permission in the button's `interactable` and derives `speak`
 * from the result, so the button must be refreshed before the control is read. The highlighter
 * keeps no link to the manager: it asks the same voice service about its own object's owner.
 */
#include "game/match/voice/voice_manager.h"

#include <cstdio>

#include "engine/device/permissions.h"
#include "engine/input/input_controls.h"
#include "engine/render/camera.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_controls.h"
#include "game/match/display/status_feed.h"
#include "game/match/network/network_view.h"
#include "game/services/backend.h"
#include "online/voice/voice_chat.h"

namespace hb {

namespace {
// Held among the world's services, so each world has its own current manager.
struct CurrentVoice {
    Handle<VoiceManager> manager;
};

}  // namespace

HB_DEFINE_COMPONENT(VoiceManager, "VoiceManager") {
    using V = VoiceManager;
    t.field("pushToTalkButton", &V::pushToTalkButton)
        .field("talkNow", &V::talkNow)
        .field("talkElement", &V::talkElement)
        .field("talkListRoot", &V::talkListRoot)
        .field("myColor", &V::myColor)
        .field("otherColor", &V::otherColor)
        .field("micIcon", &V::micIcon)
        .field("micOffIcon", &V::micOffIcon)
        .op("PushToTalk", &V::PushToTalk)
        .op("SetVolume", &V::SetVolume);
}

// Null until a manager has awoken in this world, so callers must check the result.
VoiceManager* VoiceManager::instance(World& world) {
    auto* current = world.services().find<CurrentVoice>();
    return current ? current->manager.get() : nullptr;
}

online::VoiceChat* VoiceManager::comms() const {
    return world().services().find<online::VoiceChat>();
}

void VoiceManager::awake() {
    auto* current = world().services().find<CurrentVoice>();
    // A later manager reuses the entry and takes the earlier one's place.
    if (!current) current = &world().services().emplace<CurrentVoice>();
    current->manager = this;
    // The local voice goes by the account's display name, as the match's "DisplayName" does.
    if (auto* voice = comms()) {
        auto* backend = world().services().find<Backend>();
        if (backend && backend->GetPlayerDisplayName())
            voice->setLocalPlayerName(*backend->GetPlayerDisplayName());
    }
}

void VoiceManager::PushToTalk(bool toggle) {
    // The value lasts until the next `update`, which works `speak` out afresh from the held
    // control.
    speak = toggle && pushToTalkButton && pushToTalkButton->interactable;
}

void VoiceManager::ActiveVoiceChat(bool active) {
    allowed_ = active;
    if (pushToTalkButton) pushToTalkButton->interactable = active && microphoneAllowed();
    // Withdrawing permission clears `speak` at once, while granting it does not start speech by
    // itself.
    if (!active) speak = false;
}

bool VoiceManager::microphoneAllowed() const {
    auto* permissions = world().services().find<Permissions>();
    // With no permissions service there is nothing to refuse, so the microphone counts as granted.
    return !permissions || permissions->granted(Permission::Microphone);
}

void VoiceManager::SetVolume(float volume) {
    currentVolume = volume;
    if (auto* voice = comms()) voice->setRemoteVolume(volume);
}

void VoiceManager::MutePlayer(const std::string& name, bool mute) {
    auto* voice = comms();
    if (!voice) return;
    // The name is resolved to an id at the moment of the call; a name that matches no player
    // changes nothing.
    if (const online::VoicePlayer* p = voice->findByName(name)) voice->setMuted(p->id, mute);
}

void VoiceManager::update() {
    online::VoiceChat* voice = comms();
    if (pushToTalkButton) {
        pushToTalkButton->object().setActive(voice && voice->initialised());
        // Without the microphone the button stays, crossed out and dead, so the player knows why no
        // one hears him; a permission given later in the system's settings lights it again.
        bool microphone = microphoneAllowed();
        pushToTalkButton->icon = microphone ? micIcon : micOffIcon;
        // Set before `speak` is computed below, so a change counts in the same frame: with
        // `allowed_` false the button goes dead, `speak` becomes false and the service gets
        // `setTalking(false)`, even if the control is still held.
        pushToTalkButton->interactable = allowed_ && microphone;
    }
    // Held and allowed: a dead player's button is not interactable, so the voice stops.
    auto* kit = world().services().find<InputControls>();
    bool held = kit && kit->held(kTalkControl);
    speak = held && pushToTalkButton && pushToTalkButton->interactable;
    // Called ahead of the early return, so that the rows are also hidden when the voice service is
    // gone.
    UpdateSpeakers();
    if (!voice) return;
    // The indicator follows what the service reports as going out, not whether the control is
    // held.
    if (talkNow) talkNow->object().setActive(voice->transmitting());
    voice->setTalking(speak);
}

void VoiceManager::UpdateSpeakers() {
    // Rows are pooled: all are hidden, then the first ones are reused. With three rows and one
    // speaker, row 0 is shown again and rows 1 and 2 stay hidden.
    for (auto& row : talkList_)
        if (row) row->setActive(false);
    online::VoiceChat* voice = comms();
    if (!voice) return;
    size_t count = 0;
    for (const online::VoicePlayer& p : voice->players()) {
        if (!p.speaking) continue;
        // The pool grows by one row only when the speakers so far have used up the existing ones.
        if (count == talkList_.size()) {
            Object* made =
                talkListRoot && !talkElement.empty()
                    ? world().instantiate(talkElement, Vec3(0), Quat(1, 0, 0, 0), talkListRoot.get())
                    : nullptr;
            // Without a template or a root no row can be made, so the pass ends here and is tried
            // again on the next update.
            if (!made) return;
            talkList_.emplace_back(made);
        }
        Object* row = talkList_[count++].get();
        if (!row) continue;
        row->setActive(true);
        // Moving each shown row to the end keeps the rows in the order of `players()`. The parent
        // holds at least this row, so the subtraction cannot wrap.
        if (row->parent()) row->setSiblingIndex(row->parent()->children().size() - 1);
        if (auto* text = row->getInChildren<Text>(true))
            text->text = "<size=43><b><color=" + StatusFeed::ToRGBHex(p.local ? myColor : otherColor) + ">" +
                         escapeMarkup(p.name) + "</color></b></size>";
    }
}

HB_DEFINE_COMPONENT(TalkingHighlighter, "TalkingHighlighter") {
    t.field("highlighter", &TalkingHighlighter::highlighter);
}

void TalkingHighlighter::update() {
    if (!highlighter) return;
    auto* voice = world().services().find<online::VoiceChat>();
    auto* view = object().get<NetworkView>();
    // The network view's owner id doubles as the voice player's id; without a view or a voice
    // service the marker is hidden.
    const online::VoicePlayer* p = voice && view ? voice->findById(view->owner()) : nullptr;
    // The camera is sought only for a speaker: the search passes over every object of the map.
    Camera* camera = p && !p->local && p->speaking ? world().findComponent<Camera>() : nullptr;
    bool show = camera != nullptr;
    highlighter->setActive(show);
    if (!show) return;
    // Face the viewer.
    Vec3 toCamera = camera->transform().position() - highlighter->transform().position();
    // A camera right at the marker gives a vector too short to normalise, so the marker then keeps
    // its last rotation.
    if (glm::length(toCamera) > 1e-4f)
        highlighter->transform().setRotation(lookRotation(glm::normalize(toCamera)));
}

}  // namespace hb
