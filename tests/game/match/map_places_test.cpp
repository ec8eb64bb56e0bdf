// The places of every shipped map where something appears: each spawn point and pick-up place
// stands on ground not far below it, a standing player or an item put there is not inside a wall, and
// a player does not start with his face at one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/boot/game.h"
#include "game/match/map_settings.h"
#include "game/test_client.h"

namespace hb::test {
namespace {

// Every map scene with the lists its modes read; a new map is one more line.
const std::vector<std::string> kMaps{"Yard",    "Village", "Course", "Apartment", "Station",
                                     "Mansion", "Office",  "Island", "Quarry",    "Clubhouse"};

class MapPlaces : public ::testing::TestWithParam<std::string> {
  protected:
    MapPlaces() { client_ = makeTestClient(testClientOptions("surveyor"), clock_); }
    World& world() { return client_->world(); }
    VirtualClock clock_;
    std::unique_ptr<Client> client_;
};

TEST_P(MapPlaces, EveryPlaceStandsOnGroundAndOutsideWalls) {
    world().loadSceneNow(GetParam());
    MapSettings* map = MapSettings::instance(world());
    ASSERT_NE(map, nullptr) << GetParam() << " has no map settings";
    auto& physics = world().service<PhysicsWorld>();
    physics.syncTransforms();

    const std::pair<const char*, const std::vector<Handle<Object>>*> lists[] = {
        {"firstTeamSpawnPoints", &map->firstTeamSpawnPoints},
        {"secondTeamSpawnPoints", &map->secondTeamSpawnPoints},
        {"randomSpawnPoints", &map->randomSpawnPoints},
        {"hungerGamesSpawnPoints", &map->hungerGamesSpawnPoints},
        {"weaponBoxSpawnPoints", &map->weaponBoxSpawnPoints},
        {"propsSpawnPoints", &map->propsSpawnPoints},
        {"evidenceSpawnPoints", &map->evidenceSpawnPoints},
    };
    int places = 0;
    for (const auto& [list, points] : lists) {
        for (size_t i = 0; i < points->size(); ++i) {
            const Object* point = (*points)[i].get();
            ASSERT_NE(point, nullptr) << GetParam() << " " << list << "[" << i << "] names no object";
            Vec3 at = point->transform().position();
            std::string where = GetParam() + " " + list + "[" + std::to_string(i) + "] " + point->name();
            ++places;
            // Ground within 2.5 m below the place, reached without passing through a trigger volume.
            auto ground = physics.raycast(at + Vec3(0, 0.3f, 0), Vec3(0, -1, 0), 2.8f, kDefaultRaycastLayers,
                                          QueryTriggers::Ignore);
            EXPECT_TRUE(ground.has_value()) << where << " floats over nothing";
            if (!ground) continue;
            Vec3 feet = ground->point;
            // A player put there does not start with his face at a wall.
            if (std::string_view(list).ends_with("SpawnPoints") &&
                std::string_view(list) != "weaponBoxSpawnPoints" &&
                std::string_view(list) != "propsSpawnPoints" &&
                std::string_view(list) != "evidenceSpawnPoints") {
                Vec3 ahead = point->transform().rotation() * Vec3(0, 0, 1);
                ahead.y = 0;
                if (glm::length(ahead) > 0.1f) {
                    auto wall = physics.raycast(feet + Vec3(0, 1.6f, 0), glm::normalize(ahead), 1.5f,
                                                kDefaultRaycastLayers, QueryTriggers::Ignore);
                    EXPECT_FALSE(wall.has_value())
                        << where << " faces a wall " << (wall ? wall->distance : 0) << " m ahead";
                }
            }
            // A standing body there (a player is 2 m tall and 1 m wide) touches nothing solid.
            for (float h : {0.55f, 1.0f, 1.45f})
                EXPECT_FALSE(physics.checkSphere(feet + Vec3(0, h, 0), 0.4f))
                    << where << " is inside something at " << h << " m";
        }
    }
    EXPECT_GT(places, 0) << GetParam() << " lists no places";
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, MapPlaces, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace hb::test
