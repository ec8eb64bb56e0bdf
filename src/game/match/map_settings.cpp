/*
 * Loads a map's settings from its scene and makes them reachable through the world. Enabling a
 * MapSettings stores it in a CurrentMap service, and instance reads it back from there, so each
 * world has its own current map.
 */
#include "game/match/map_settings.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/world.h"

namespace hb {

namespace {
struct CurrentMap {
    Handle<MapSettings> map;
};
}  // namespace

HB_DEFINE_COMPONENT(MapSettings, "MapSettings") {
    t.field("mapName", &MapSettings::mapName)
        .field("mapSprite", &MapSettings::mapSprite)
        .field("weaponBoxSpawnPoints", &MapSettings::weaponBoxSpawnPoints)
        .field("randomSpawnPoints", &MapSettings::randomSpawnPoints)
        .field("propsSpawnPoints", &MapSettings::propsSpawnPoints)
        .field("hungerGamesSpawnPoints", &MapSettings::hungerGamesSpawnPoints)
        .field("firstTeamSpawnPoints", &MapSettings::firstTeamSpawnPoints)
        .field("secondTeamSpawnPoints", &MapSettings::secondTeamSpawnPoints)
        .field("evidenceSpawnPoints", &MapSettings::evidenceSpawnPoints);
}

MapSettings* MapSettings::instance(World& world) {
    auto* current = world.services().find<CurrentMap>();
    return current ? current->map.get() : nullptr;
}

// The service is created by the first map to be enabled. Later ones reuse it and overwrite the
// handle, so the latest wins.
void MapSettings::onEnable() {
    auto* current = world().services().find<CurrentMap>();
    if (!current) current = &world().services().emplace<CurrentMap>();
    // Until this has run once in a world, instance returns null, so callers have to check the
    // result.
    current->map = this;
}

}  // namespace hb
