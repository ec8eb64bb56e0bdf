// One per map scene: its name and picture for the loading screen and its lists of spawn points.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class Object;

class MapSettings final : public Component {
    HB_COMPONENT(MapSettings)
  public:
    std::string mapName;
    std::string mapSprite;  // the picture's texture name
    std::vector<Handle<Object>> weaponBoxSpawnPoints;
    std::vector<Handle<Object>> randomSpawnPoints;
    std::vector<Handle<Object>> propsSpawnPoints;
    std::vector<Handle<Object>> hungerGamesSpawnPoints;
    std::vector<Handle<Object>> firstTeamSpawnPoints;
    std::vector<Handle<Object>> secondTeamSpawnPoints;
    std::vector<Handle<Object>> evidenceSpawnPoints;

    // The map settings enabled last in this world, or null.
    static MapSettings* instance(World& world);
    void onEnable() override;
};

}  // namespace hb
