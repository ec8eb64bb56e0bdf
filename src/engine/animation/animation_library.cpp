/*
 * Keeps parsed animation sets in one cache per world. `of` finds that cache among the world's
 * services or creates it there; `get` answers from the map and, on a miss, parses the YAML file
 * and hands it to `add`, which stores the result.
 */
#include "engine/animation/animation_library.h"

#include <filesystem>

#include "engine/scene/scene_library.h"
#include "engine/scene/world.h"

namespace hb {

AnimationLibrary& AnimationLibrary::of(World& world) {
    if (auto* lib = world.services().find<AnimationLibrary>()) return *lib;
    std::string root = world.sceneLibrary() ? world.sceneLibrary()->dataRoot() : std::string("data");
    return world.services().emplace<AnimationLibrary>(root);
}

std::shared_ptr<const AnimationSet> AnimationLibrary::get(const std::string& name) {
    if (auto it = sets_.find(name); it != sets_.end()) return it->second;
    std::string path = root_ + "/animations/" + name + ".yaml";
    // A name containing ".." is refused, so it cannot climb out of the animations folder.
    if (name.empty() || name.find("..") != std::string::npos || !std::filesystem::exists(path))
        throw DataError(path, 0, "no such animation file");
    return add(name, Data::parseFile(path));
}

std::shared_ptr<const AnimationSet> AnimationLibrary::add(const std::string& name, const Data& data) {
    auto set = AnimationSet::fromData(name, data);
    // Replacing an entry leaves the old set alive for whoever still holds its pointer.
    sets_[name] = set;
    return set;
}

}  // namespace hb
