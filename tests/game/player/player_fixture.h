// A running client with the player template on a course of boxes built in code, and helpers that
// hold the named controls the way a thumb or the keys would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "engine/input/input_controls.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/boot/game.h"
#include "game/foundation/settings.h"
#include "game/player/input_manager.h"
#include "game/player/movement_audio_manager.h"
#include "game/player/player_controller.h"
#include "game/player/player_state.h"
#include "game/test_client.h"

namespace hb::test {

// Builds a client on a virtual clock, lays out box colliders, spawns the player template on them,
// then steps frames while a test forces stick and look values and reads the player's components.
// The fixture's members initialise in declaration order, each using the ones before it: clock,
// client, world, controls. A test lays its course first and then calls spawn, which already runs
// frames; the accessors go through player, which is null until then.
inline constexpr int kClimbLayer = 8;

struct PlayerFixture : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60;
    VirtualClock clock;
    std::unique_ptr<Client> client = [this] {
        ClientOptions o = testClientOptions();
        o.seed = 3;
        o.desktop = false;
        auto c = makeTestClient(o, clock);
        c->world().template service<Settings>().LoadSensitivity();
        return c;
    }();
    World& world = client->world();
    // Takes the InputControls service that the world already has and emplaces one only when none
    // is found, so stick and look write to the registered instance and not to a second one.
    hb::InputControls& controls = [this]() -> hb::InputControls& {
        auto* k = world.services().find<hb::InputControls>();
        return k ? *k : world.services().emplace<hb::InputControls>();
    }();
    Object* player = nullptr;

    // The position is the centre and the size the full extent, so a height of 1 centred at y =
    // -0.5 has its top at 0.
    Object& box(const std::string& name, Vec3 position, Vec3 size, Vec3 euler = Vec3(0), int layer = 0) {
        Object& o = world.createObject(name);
        o.transform().setPosition(position);
        o.transform().setEuler(euler);
        o.setLayer(layer);
        o.add<BoxCollider>().size = size;
        return o;
    }
    // A floor whose top is at y = 0.
    Object& floor(float half = 30) { return box("Floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }
    // The player template with its feet at `feet`, facing +z.
    Object& spawn(Vec3 feet = Vec3(0), float yaw = 0) {
        // The transform sits at the middle of the body, so the wanted foot position is raised by
        // 0.92.
        player =
            world.instantiate("Player", feet + Vec3(0, 0.92f, 0), glm::angleAxis(glm::radians(yaw), kUp));
        EXPECT_NE(player, nullptr);
        // At the default step this is 18 frames, in which the body settles before a test measures
        // it.
        run(0.3);
        return *player;
    }
    void run(double seconds, double frame = kFrame) {
        // The small margin keeps rounding in the summed time from adding a frame when seconds is a
        // whole number of steps.
        for (double t = 0; t < seconds - 1e-9; t += frame) client->frame(frame);
    }
    void stick(Vec2 v) { controls.forceAxis(controls::kJoystick, v); }
    void look(Vec2 v) { controls.forceAxis(controls::kTouchpad, v); }
    PlayerController& motor() const { return *player->get<PlayerController>(); }
    PlayerState& state() const { return *player->get<PlayerState>(); }
    InputManager& input() const { return *player->get<InputManager>(); }
    MovementAudioManager& sounds() const { return *player->get<MovementAudioManager>(); }
    Vec3 feet() const {
        // Reads the height from the controller itself, so the result follows a change of height
        // during a test.
        return player->transform().position() - Vec3(0, motor()._CharacterController->height / 2, 0);
    }
    float yaw() const { return player->transform().euler().y; }
};

}  // namespace hb::test
