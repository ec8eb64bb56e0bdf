// A world's animation files, read once each from data/animations/ and shared by every component that
// names them. Tests and tools may add sets built from text.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/animation/animation_set.h"

namespace hb {

class World;

class AnimationLibrary {
  public:
    explicit AnimationLibrary(std::string dataRoot) : root_(std::move(dataRoot)) {}

    // The world's library, made on first use below its scene library's data folder (or "data").
    static AnimationLibrary& of(World& world);

    // The set named `name` (data/animations/NAME.yaml). Throws DataError for a faulty or missing file.
    std::shared_ptr<const AnimationSet> get(const std::string& name);
    // Adds or replaces a set from parsed data.
    std::shared_ptr<const AnimationSet> add(const std::string& name, const Data& data);

  private:
    std::string root_;
    std::map<std::string, std::shared_ptr<const AnimationSet>> sets_;
};

}  // namespace hb
