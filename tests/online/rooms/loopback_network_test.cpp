// The loopback network's impairments: with a resend time set, lost reliable packets still arrive, in
// order, but late by whole resends, as over a real connection.
#include <gtest/gtest.h>

#include "protocol/room/loopback_network.h"

namespace hb::test {
namespace {

struct Arrival {
    uint8_t number;
    double at;
};

// Sends `count` reliable packets at once and collects them with their arrival times.
std::vector<Arrival> sendAndCollect(room::LoopbackConditions conditions, int count) {
    VirtualClock clock;
    room::LoopbackNetwork network(clock, 3);
    network.setConditions(conditions);
    auto server = network.listen("far");
    auto client = network.client();
    room::PeerId peer = client->connect("far");
    std::vector<room::NetEvent> events;
    for (int i = 0; i < 100 && events.empty(); ++i) {
        clock.advance(0.01);
        server->poll(events, 0);
        client->poll(events, 0);
    }
    for (int i = 0; i < count; ++i) {
        uint8_t n = static_cast<uint8_t>(i);
        client->send(peer, room::Lane::Control, room::Delivery::Reliable, std::span<const uint8_t>(&n, 1));
    }
    std::vector<Arrival> out;
    for (int step = 0; step < 2000 && out.size() < static_cast<size_t>(count); ++step) {
        clock.advance(0.005);
        events.clear();
        server->poll(events, 0);
        for (const auto& e : events)
            if (e.type == room::NetEvent::Type::Received) out.push_back({e.data.at(0), clock.now()});
    }
    return out;
}

TEST(LoopbackNetwork, LostReliablePacketsArriveInOrderLateByResends) {
    const double lag = 0.02, resend = 0.1;
    auto plain = sendAndCollect({lag, 0, 0.5f, 0}, 60);
    auto resent = sendAndCollect({lag, 0, 0.5f, resend}, 60);
    for (const auto* run : {&plain, &resent}) {
        ASSERT_EQ(run->size(), 60u);
        for (size_t i = 0; i < run->size(); ++i) EXPECT_EQ((*run)[i].number, i);
    }
    double sentAt = plain.front().at - lag;
    // Without a resend time the loss rate spares reliable packets: all come after the lag alone.
    EXPECT_NEAR(plain.back().at - sentAt, lag, 0.01);
    // With one, half are lost at least once; a later packet waits behind an earlier resent one.
    EXPECT_GE(resent.back().at - resent.front().at, resend - 0.01);
    EXPECT_GE(resent.back().at, plain.back().at + resend - 0.01);
}

}  // namespace
}  // namespace hb::test
