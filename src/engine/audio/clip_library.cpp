/*
 * Keeps recipes and finished clips in two maps by name and turns a recipe into a clip the first
 * time find is asked for it. find looks at clips first, so a clip passed to add is used in place
 * of a recipe of the same name. A recipe stays in its map after synthesis.
 */
#include "engine/audio/clip_library.h"

#include <algorithm>
#include <filesystem>

namespace hb {

void ClipLibrary::loadRecipes(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".yaml") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes a name defined twice fail at the same file on
    // each run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) addRecipes(Data::parseFile(path.string()));
}

void ClipLibrary::addRecipes(const Data& file) {
    if (!file.isMap()) file.fail("a sound file is a map of sound names to recipes");
    for (const auto& [name, node] : file.entries()) {
        if (recipes_.contains(name) || clips_.contains(name))
            node.fail("sound '" + name + "' is defined twice");
        recipes_.emplace(name, SoundRecipe::parse(node));
    }
}

void ClipLibrary::add(AudioClip clip) {
    std::string name = clip.name();
    clips_[name] = std::make_unique<AudioClip>(std::move(clip));
}

const AudioClip* ClipLibrary::find(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    auto recipe = recipes_.find(name);
    if (recipe == recipes_.end()) return nullptr;
    auto& slot = clips_[name];
    slot = std::make_unique<AudioClip>(name, recipe->second.synthesise(sampleRate_), sampleRate_);
    return slot.get();
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : recipes_) out.push_back(name);
    // A synthesised clip has its name in both maps, so it is skipped here.
    for (const auto& [name, clip] : clips_)
        if (!recipes_.contains(name)) out.push_back(name);
    return out;
}

}  // namespace hb
