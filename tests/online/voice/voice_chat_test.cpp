// A tone captured by one client must come out of another client's mix, through the room service,
// the codec and the jitter buffer, and keep doing so over a bad network.
#include "online/voice/voice_chat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "online/rooms/room_rig.h"
#include "online/voice/jitter_buffer.h"

namespace hb::online {
namespace {

// A 50 ms window holds 22 whole cycles of 440 Hz, and 33 of the 660 Hz that the tests use as the
// off frequency, so neither reading leaks into the other.
constexpr float kToneHz = 440;

// Strength of one frequency in a mono signal (Goertzel), as an amplitude.
float amplitudeAt(const std::vector<float>& x, float hz, int rate) {
    // Each sample feeds a two-term recurrence tuned to hz, and s1 and s2 hold its last two values.
    // Only those two are needed to work out the power afterwards.
    double w = 2 * std::numbers::pi * hz / rate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (float v : x) {
        double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    // A sine of amplitude A over N samples gives a magnitude of about A * N / 2, so scaling by 2 /
    // N returns A: a tone of level 0.3 reads as 0.3. Rounding can push the power just below zero,
    // which the max keeps out of the square root. An empty signal would divide zero by zero, so
    // callers must pass samples.
    return static_cast<float>(2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(x.size()));
}

// The share of 50 ms windows in which the tone is clearly there.
float toneCoverage(const std::vector<float>& x, float hz, int rate) {
    // A twentieth of the rate is 50 ms of samples. A remainder shorter than a window is left out,
    // and a signal with no full window counts as 0.
    size_t window = static_cast<size_t>(rate / 20), hits = 0, windows = 0;
    for (size_t i = 0; i + window <= x.size(); i += window, ++windows) {
        std::vector<float> w(x.begin() + static_cast<std::ptrdiff_t>(i),
                             x.begin() + static_cast<std::ptrdiff_t>(i + window));
        // The limit lies well under the tone's level of 0.3, so a partly filled window can still
        // count: with the tone in a third of it, the reading is about 0.1.
        if (amplitudeAt(w, hz, rate) > 0.08f) ++hits;
    }
    return windows ? static_cast<float>(hits) / static_cast<float>(windows) : 0;
}

float rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x) sum += v * v;
    return x.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
}

// Alice talks and bob listens, over the loopback network on the virtual clock. The members are
// built in the order they are declared, so both clients are connected before start() runs, and the
// voices, declared after the clients and the device they use, are destroyed before them.
struct VoiceRig {
    explicit VoiceRig(uint64_t networkSeed = 1) : rig(test::RoomRig::Mode::Loopback, {}, networkSeed) {
        start();
    }
    test::RoomRig rig;
    Log log;
    std::unique_ptr<AudioDevice> device = AudioDevice::openLoopback(log);
    RoomClient& alice = rig.connected("alice");
    RoomClient& bob = rig.connected("bob");
    std::unique_ptr<VoiceChat> aliceVoice, bobVoice;
    std::vector<float> mix;  // bob's output, left channel

    void start() {
        test::RoomRig::silence(log);
        alice.createRoom({.name = "den"});
        // Bob can join "den" only once it exists, so alice's entry is awaited first. The second
        // wait lasts until alice also sees both players.
        rig.until([&] { return alice.inRoom(); });
        bob.joinRoom("den");
        rig.until([&] { return bob.inRoom() && alice.players().size() == 2; });
        // Alice gets a tone source but no output device, and bob a device but no source, so
        // whatever is heard in the mix has come from alice.
        aliceVoice = std::make_unique<VoiceChat>(alice, rig.clock(), log, nullptr,
                                                 std::make_unique<ToneSource>(rig.clock(), kToneHz));
        bobVoice = std::make_unique<VoiceChat>(bob, rig.clock(), log, device.get(), nullptr);
        aliceVoice->setLocalPlayerName("Alice");
        bobVoice->setLocalPlayerName("Bob");
    }
    void run(double seconds) {
        std::vector<float> stereo;
        double end = rig.clock().now() + seconds;
        while (rig.clock().now() < end) {
            rig.step();
            aliceVoice->service();
            bobVoice->service();
            // Renders as much audio as one step advances the clock, so the length of the mix keeps
            // pace with virtual time and tail() can count in seconds.
            size_t frames = static_cast<size_t>(test::RoomRig::kStepSeconds * AudioDevice::kLoopbackRate);
            stereo.resize(frames * 2);
            device->render(stereo.data(), frames);
            // The samples are interleaved, left first, so the left channel sits at the even
            // indexes.
            for (size_t i = 0; i < frames; ++i) mix.push_back(stereo[i * 2]);
        }
    }
    // The last `seconds` of bob's mix.
    std::vector<float> tail(double seconds) const {
        // Early in a run the mix may be shorter than asked for, and then all of it is returned.
        auto n = std::min(mix.size(), static_cast<size_t>(seconds * AudioDevice::kLoopbackRate));
        return {mix.end() - static_cast<std::ptrdiff_t>(n), mix.end()};
    }
};

TEST(VoiceChat, ToneInToneOut) {
    VoiceRig v;
    ASSERT_TRUE(v.device);
    ASSERT_TRUE(v.aliceVoice->initialised());
    v.run(0.5);
    EXPECT_LT(rms(v.tail(0.4)), 1e-4f) << "nothing is sent before the player talks";
    EXPECT_FALSE(v.aliceVoice->transmitting());

    v.aliceVoice->setTalking(true);
    v.run(1.5);
    // Leaves out the first half second of talking, in which the voice is still on its way and the
    // buffer is filling.
    auto heard = v.tail(1.0);
    float tone = amplitudeAt(heard, kToneHz, AudioDevice::kLoopbackRate);
    float off = amplitudeAt(heard, kToneHz * 1.5f, AudioDevice::kLoopbackRate);
    EXPECT_GT(tone, 0.1f) << "the tone comes through at about its level (0.3)";
    EXPECT_LT(off, tone * 0.05f) << "and as that tone";
    // One second holds 20 windows, and 19 of 20 is exactly 0.95, which is not greater, so every
    // window has to carry the tone.
    EXPECT_GT(toneCoverage(heard, kToneHz, AudioDevice::kLoopbackRate), 0.95f) << "without gaps";
    const VoicePlayer* alice = v.bobVoice->findByName("alice");
    ASSERT_NE(alice, nullptr);
    EXPECT_TRUE(alice->speaking);
    EXPECT_FALSE(alice->local);
    EXPECT_TRUE(v.aliceVoice->players().front().speaking) << "the talker sees itself speak";
    EXPECT_EQ(v.aliceVoice->findById(v.alice.localActor())->name, "Alice");

    v.aliceVoice->setTalking(false);
    v.run(1.0);
    // The first half second after the talking stops is left out, so that frames still under way
    // can play out.
    EXPECT_LT(rms(v.tail(0.5)), 1e-4f);
    EXPECT_FALSE(v.bobVoice->findByName("alice")->speaking);
}

// Over a jittery network the frames make their turn, so the tone plays on; with a tenth of the
// packets lost on each leg about a fifth of the frames never arrive and are concealed, which keeps
// the voice going but not every 50 ms of the tone at its level. How late the first frame comes sets
// the slack for the rest, so each network is tried with several runs of delays and losses.
TEST(VoiceChat, SurvivesJitterAndLoss) {
    struct Case {
        const char* name;
        float loss;
        float minMeanCoverage;
    };
    constexpr int kSeeds = 4;
    for (const Case& c : {Case{"jitter", 0.0f, 0.95f}, Case{"jitter and loss", 0.1f, 0.6f}}) {
        SCOPED_TRACE(c.name);
        float coverage = 0;
        uint64_t dropped = 0, received = 0;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            VoiceRig v(static_cast<uint64_t>(seed));
            // Set only after the rig has connected both clients and filled the room, so the lag
            // and losses fall on the voice and not on the setup.
            v.rig.network().setConditions({.lagSeconds = 0.03, .jitterSeconds = 0.04, .lossRate = c.loss});
            v.aliceVoice->setTalking(true);
            v.run(3.0);
            auto heard = v.tail(2.0);
            const auto& stats = v.bobVoice->stats();
            // Each seed adds a quarter of its coverage, which makes the sum a mean: runs of 0.5,
            // 0.7, 0.6 and 0.8 give 0.65 and pass a limit of 0.6, although one run alone would
            // not.
            coverage += toneCoverage(heard, kToneHz, AudioDevice::kLoopbackRate) / kSeeds;
            dropped += stats.framesDropped;
            received += stats.framesReceived;
            EXPECT_LT(amplitudeAt(heard, kToneHz * 1.5f, AudioDevice::kLoopbackRate), 0.02f);
            if (c.loss > 0) {
                EXPECT_GT(stats.framesConcealed, 0u) << "the lost frames are concealed";
            }
            EXPECT_TRUE(v.bobVoice->findByName("alice")->speaking);
        }
        EXPECT_GT(coverage, c.minMeanCoverage);
        // At most one frame in sixteen may be dropped over all seeds together: 1600 received allow
        // 100. Multiplying avoids a division by zero when nothing was received.
        EXPECT_LE(dropped * 16, received) << "frames that came too late for their turn";
    }
}

TEST(VoiceChat, MuteAndVolumeSilenceTheMixButNotTheSpeakerList) {
    VoiceRig v;
    v.aliceVoice->setTalking(true);
    v.run(1.0);
    int alice = v.alice.localActor();
    v.bobVoice->setMuted(alice, true);
    v.run(1.0);
    EXPECT_LT(rms(v.tail(0.5)), 1e-4f);
    // Muting acts on bob's own mix only: alice's frames still arrive, so she still shows as
    // speaking.
    EXPECT_TRUE(v.bobVoice->findById(alice)->speaking);
    EXPECT_TRUE(v.bobVoice->findById(alice)->mutedLocally);

    v.bobVoice->setMuted(alice, false);
    v.bobVoice->setRemoteVolume(0.5f);
    v.run(1.0);
    float half = amplitudeAt(v.tail(0.5), kToneHz, AudioDevice::kLoopbackRate);
    v.bobVoice->setRemoteVolume(1.0f);
    v.run(1.0);
    float full = amplitudeAt(v.tail(0.5), kToneHz, AudioDevice::kLoopbackRate);
    // Comparing two readings of the same tone makes its absolute level irrelevant: 0.15 against
    // 0.30 gives 0.5, and anything from about 0.4 to 0.6 passes.
    EXPECT_NEAR(half / full, 0.5f, 0.1f);
}

TEST(VoiceChat, NoVoiceOutsideARoom) {
    VoiceRig v;
    v.bob.leaveRoom();
    // This wait steps the rig but not the voices, so bob's VoiceChat gets its first service() when
    // he is already outside the room.
    v.rig.until([&] { return !v.bob.inRoom(); });
    v.aliceVoice->setTalking(true);
    v.run(1.0);
    EXPECT_FALSE(v.bobVoice->initialised());
    EXPECT_EQ(v.bobVoice->stats().framesReceived, 0u) << "the service relays only inside the room";
    EXPECT_TRUE(v.bobVoice->players().empty());
}

// Sequence numbers run from 65535 on to 0, so order is judged across the wrap and not by plain
// size. Each frame is a single byte that tells which one came out: pushed as 1, 3, 2, they are
// popped as 1, 2, 3.
TEST(JitterBuffer, PutsFramesBackInOrderAndDropsTheLateAndTheRepeated) {
    JitterBuffer b;
    auto f = [](uint8_t v) { return std::vector<uint8_t>{v}; };
    EXPECT_TRUE(b.push(65534, f(1)));
    EXPECT_TRUE(b.push(0, f(3)));  // across the wrap, ahead of 65535
    EXPECT_TRUE(b.push(65535, f(2)));
    EXPECT_FALSE(b.push(0, f(3)));
    EXPECT_EQ(b.pop(), f(1));
    EXPECT_EQ(b.pop(), f(2));
    EXPECT_FALSE(b.push(65535, f(2))) << "its turn has passed";
    EXPECT_EQ(b.pop(), f(3));
    EXPECT_EQ(b.pop(), std::nullopt) << "a gap";
    // Without the fresh start, pop() would have to report a gap for nearly two thousand turns
    // before reaching this frame.
    EXPECT_TRUE(b.push(2000, f(9))) << "far ahead: start again there";
    EXPECT_EQ(b.pop(), f(9));
}

}  // namespace
}  // namespace hb::online
