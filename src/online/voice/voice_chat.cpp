#include "online/voice/voice_chat.h"

#include <algorithm>
#include <cmath>

#include "protocol/room/wire.h"

namespace hb::online {

namespace {

// A voice packet: the sender's frame number, then the encoded frame.
std::vector<uint8_t> makePacket(uint16_t sequence, std::span<const uint8_t> frame) {
    room::Writer w;
    w.u16(sequence);
    w.raw(frame);
    return w.take();
}

template <typename T>
float levelOf(std::span<const T> samples, float scale) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (T s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size()))) / scale;
}

}  // namespace

struct VoiceChat::Remote {
    int actor = 0;
    JitterBuffer buffer;
    VoiceDecoder decoder;
    AudioDevice::Voice voice = 0;
    bool playing = false;
    double startAt = -1;  // when buffered voice starts to play
    double nextFrameAt = 0;
    int missing = 0;
    double speechAt = -1e9;
    bool muted = false;
    float volume = 1;
    std::vector<float> pcm;
};

VoiceChat::VoiceChat(RoomClient& rooms, const Clock& clock, Log& log, AudioDevice* device,
                     std::unique_ptr<VoiceSource> microphone, VoiceChatConfig config)
    : rooms_(rooms),
      clock_(clock),
      log_(log),
      device_(device),
      microphone_(std::move(microphone)),
      config_(config),
      encoder_(config.bitrate) {
    if (!encoder_.ok()) log_.warning("voice: the encoder would not start, the player cannot talk");
    subscriptions_.push_back(rooms_.onVoice.subscribe(
        [this](int actor, const std::vector<uint8_t>& packet) { received(actor, packet); }));
    subscriptions_.push_back(rooms_.onPlayerLeft.subscribe([this](int actor, const RoomPlayer&) {
        auto it = remotes_.find(actor);
        if (it == remotes_.end()) return;
        if (device_) device_->destroyVoice(it->second->voice);
        remotes_.erase(it);
    }));
    subscriptions_.push_back(rooms_.onLeftRoom.subscribe([this](const std::string&) {
        for (auto& [actor, remote] : remotes_)
            if (device_) device_->destroyVoice(remote->voice);
        remotes_.clear();
    }));
}

VoiceChat::~VoiceChat() {
    if (microphone_) microphone_->stop();
    for (auto& [actor, remote] : remotes_)
        if (device_) device_->destroyVoice(remote->voice);
}

bool VoiceChat::initialised() const {
    return rooms_.inRoom() && encoder_.ok();
}

void VoiceChat::service() {
    double now = clock_.now();
    capture();
    for (auto& [actor, remote] : remotes_) playOut(*remote, now);
    refreshPlayers(now);
}

void VoiceChat::capture() {
    bool send = talking_ && initialised() && microphone_;
    if (send != transmitting_) {
        transmitting_ = send;
        if (microphone_) {
            if (send)
                microphone_->start();
            else
                microphone_->stop();
        }
        captured_.clear();
    }
    if (!transmitting_) return;
    microphone_->read(captured_);
    size_t at = 0;
    for (; at + kVoiceFrameSamples <= captured_.size(); at += kVoiceFrameSamples) {
        std::span<const int16_t> frame(captured_.data() + at, kVoiceFrameSamples);
        if (levelOf(frame, 32768.0f) > config_.speakingLevel) localSpeechAt_ = clock_.now();
        auto encoded = encoder_.encode(frame);
        if (encoded.empty()) continue;
        rooms_.sendVoice(makePacket(sequence_++, encoded));
        ++stats_.framesSent;
    }
    captured_.erase(captured_.begin(), captured_.begin() + static_cast<std::ptrdiff_t>(at));
}

VoiceChat::Remote& VoiceChat::remoteFor(int actor) {
    auto& slot = remotes_[actor];
    if (!slot) {
        slot = std::make_unique<Remote>();
        slot->actor = actor;
        if (device_) slot->voice = device_->createVoice();
    }
    return *slot;
}

void VoiceChat::received(int actor, const std::vector<uint8_t>& packet) {
    // The service names the sender; a frame from someone not (or no longer) in the room is stale.
    if (actor == rooms_.localActor() || !rooms_.player(actor)) return;
    room::Reader r(packet);
    uint16_t sequence = r.u16();
    if (!r.ok() || r.remaining() == 0) return;
    auto rest = r.rest();
    Remote& remote = remoteFor(actor);
    ++stats_.framesReceived;
    if (!remote.buffer.push(sequence, {rest.begin(), rest.end()})) {
        ++stats_.framesDropped;
        return;
    }
    // Frames leave the buffer a playout lead ahead of their time, so the lead comes on top of the
    // delay: late frames keep the whole jitter delay to make their turn.
    if (!remote.playing && remote.startAt < 0)
        remote.startAt = clock_.now() + config_.jitterDelaySeconds + config_.playoutLeadSeconds;
}

float VoiceChat::gainOf(const Remote& remote) const {
    return remote.muted ? 0.0f : std::max(0.0f, remoteVolume_ * remote.volume);
}

void VoiceChat::playOut(Remote& remote, double now) {
    if (!remote.playing) {
        if (remote.startAt < 0 || now < remote.startAt) return;
        remote.playing = true;
        remote.nextFrameAt = remote.startAt;
        remote.missing = 0;
    }
    if (device_) {
        VoiceParams params;
        params.gain = gainOf(remote);
        device_->apply(remote.voice, params);
    }
    auto maxQueued = static_cast<size_t>(config_.maxQueuedSeconds * kVoiceSampleRate);
    while (remote.playing && remote.nextFrameAt <= now + config_.playoutLeadSeconds) {
        remote.nextFrameAt += kVoiceFrameSeconds;
        auto frame = remote.buffer.pop();
        if (!frame) {
            if (++remote.missing >= config_.silentFramesToStop && remote.buffer.empty()) {
                // The talker let go: wait for the next burst and buffer it afresh.
                remote.playing = false;
                remote.startAt = -1;
                remote.buffer.reset();
                break;
            }
            ++stats_.framesConcealed;
        } else {
            remote.missing = 0;
        }
        // A lost frame is concealed only inside a burst; past a few it would be made-up noise.
        if (!frame && remote.missing > 3) continue;
        remote.decoder.decode(frame ? std::span<const uint8_t>(*frame) : std::span<const uint8_t>(),
                              remote.pcm);
        if (frame && levelOf(std::span<const float>(remote.pcm), 1.0f) > config_.speakingLevel)
            remote.speechAt = now;
        ++stats_.framesPlayed;
        if (!device_ || !remote.voice) continue;
        if (device_->queuedFrames(remote.voice) > maxQueued) continue;
        device_->queue(remote.voice, remote.pcm, kVoiceSampleRate);
    }
}

void VoiceChat::refreshPlayers(double now) {
    // Keep mutes and volumes of players who stay; forget those who left.
    std::map<int, std::pair<bool, float>> kept;
    for (auto& p : players_) kept[p.id] = {p.mutedLocally, p.volume};
    players_.clear();
    if (!rooms_.inRoom()) return;
    int local = rooms_.localActor();
    VoicePlayer me;
    me.id = local;
    me.name = localName_;
    me.local = true;
    me.speaking = transmitting_ && now - localSpeechAt_ <= config_.speakingHoldSeconds;
    players_.push_back(me);
    for (auto& [actor, player] : rooms_.players()) {
        if (actor == local) continue;
        VoicePlayer p;
        p.id = actor;
        p.name = room::getText(player.props, "DisplayName", player.name);
        if (auto it = kept.find(actor); it != kept.end()) std::tie(p.mutedLocally, p.volume) = it->second;
        if (auto it = remotes_.find(actor); it != remotes_.end()) {
            p.speaking = now - it->second->speechAt <= config_.speakingHoldSeconds;
            it->second->muted = p.mutedLocally;
            it->second->volume = p.volume;
        }
        players_.push_back(std::move(p));
    }
}

const VoicePlayer* VoiceChat::findById(int id) const {
    for (auto& p : players_)
        if (p.id == id) return &p;
    return nullptr;
}

const VoicePlayer* VoiceChat::findByName(std::string_view name) const {
    for (auto& p : players_)
        if (p.name == name) return &p;
    return nullptr;
}

void VoiceChat::setMuted(int id, bool muted) {
    for (auto& p : players_)
        if (p.id == id && !p.local) p.mutedLocally = muted;
    if (auto it = remotes_.find(id); it != remotes_.end()) it->second->muted = muted;
}

void VoiceChat::setRemoteVolume(float volume) {
    remoteVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace hb::online
