// Voice chat between the players of a room. The local voice is captured while the player talks
// (push-to-talk), cut into 20 ms frames, encoded and sent on the room connection's voice lane, which
// the room service relays only to the others in the room. Each remote player's frames go through a
// jitter buffer and a decoder of its own and play on a voice of the audio device, at the remote
// volume times that player's volume, unless the player is muted here. A player speaks while
// frames with sound in them keep arriving. Owned by one client's world as a service; it follows
// the frame loop as a system.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/signal.h"
#include "engine/scene/world.h"
#include "online/rooms/room_client.h"
#include "online/voice/jitter_buffer.h"
#include "online/voice/voice_codec.h"
#include "online/voice/voice_source.h"

namespace hb::online {

struct VoiceChatConfig {
    // Received voice waits this long before it plays, so late frames still make their turn.
    double jitterDelaySeconds = 0.06;
    // Decoded voice is handed to the mixer this far ahead of its time, so it never runs dry
    // between two frames of the game.
    double playoutLeadSeconds = 0.04;
    // Frames with a level (RMS, full scale 1) above this count as speech.
    float speakingLevel = 0.01f;
    // A player still counts as speaking this long after the last frame of speech.
    double speakingHoldSeconds = 0.25;
    // Missing frames in a row after which a remote voice is taken to have stopped.
    int silentFramesToStop = 10;
    // More than this much queued on a voice (the sound card runs slower than our clock) drops a frame.
    double maxQueuedSeconds = 0.3;
    int bitrate = kVoiceBitrate;
};

struct VoicePlayer {
    int id = 0;        // the room's player number
    std::string name;  // the player's display name
    bool local = false;
    bool speaking = false;
    bool mutedLocally = false;
    float volume = 1;  // this player's own volume, on top of the remote volume
};

class VoiceChat final : public System {
  public:
    // `device` may be null (no sound card: voices are tracked but not heard) and so may `microphone`
    // (the player can listen but not talk).
    VoiceChat(RoomClient& rooms, const Clock& clock, Log& log, AudioDevice* device,
              std::unique_ptr<VoiceSource> microphone, VoiceChatConfig config = {});
    ~VoiceChat() override;
    VoiceChat(const VoiceChat&) = delete;
    VoiceChat& operator=(const VoiceChat&) = delete;

    // Captures, sends, plays out what is due and updates who speaks. Runs each frame as a system.
    void service();
    void lateFrame(float) override { service(); }

    // In a room, with a working codec: voice can flow.
    bool initialised() const;
    // The local voice's name; remote players are named by their "DisplayName" property, or by their
    // account name when they have none.
    void setLocalPlayerName(std::string name) { localName_ = std::move(name); }

    // Push-to-talk: the local voice is sent while talking is set and there is a microphone.
    void setTalking(bool talking) { talking_ = talking; }
    bool talking() const { return talking_; }
    bool transmitting() const { return transmitting_; }

    // The local player first, then the others by player number.
    const std::vector<VoicePlayer>& players() const { return players_; }
    const VoicePlayer* findById(int id) const;
    const VoicePlayer* findByName(std::string_view name) const;
    // Local mute and volume last while the player stays in the room.
    void setMuted(int id, bool muted);
    void setRemoteVolume(float volume);

    struct Stats {
        uint64_t framesSent = 0, framesReceived = 0, framesPlayed = 0, framesConcealed = 0, framesDropped = 0;
    };
    const Stats& stats() const { return stats_; }

  private:
    struct Remote;
    void capture();
    void received(int actor, const std::vector<uint8_t>& packet);
    void playOut(Remote& remote, double now);
    void refreshPlayers(double now);
    Remote& remoteFor(int actor);
    float gainOf(const Remote& remote) const;

    RoomClient& rooms_;
    const Clock& clock_;
    Log& log_;
    AudioDevice* device_;
    std::unique_ptr<VoiceSource> microphone_;
    VoiceChatConfig config_;
    VoiceEncoder encoder_;
    std::string localName_;
    bool talking_ = false, transmitting_ = false;
    std::vector<int16_t> captured_;
    uint16_t sequence_ = 0;
    double localSpeechAt_ = -1e9;
    float remoteVolume_ = 1;
    std::map<int, std::unique_ptr<Remote>> remotes_;
    std::vector<VoicePlayer> players_;
    Stats stats_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace hb::online
