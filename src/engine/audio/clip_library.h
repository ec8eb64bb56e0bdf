// The clips a world can play, by name. Recipes from data/sounds/*.yaml are read (and checked) at
// start and synthesised the first time a clip is asked for, so a client pays only for what it plays.
// Clips stay at one address for the library's life: the device keys its uploaded buffers on them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace hb {

class ClipLibrary {
  public:
    explicit ClipLibrary(int sampleRate = kDefaultRate) : sampleRate_(sampleRate) {}

    // Reads every recipe file in `folder`; throws DataError (file and line) on a faulty recipe.
    void loadRecipes(const std::string& folder);
    // Reads the recipes of one parsed file.
    void addRecipes(const Data& file);
    void add(AudioClip clip);

    // The clip of that name, synthesised on first use; nullptr when there is none.
    const AudioClip* find(const std::string& name);
    bool has(const std::string& name) const { return clips_.contains(name) || recipes_.contains(name); }
    std::vector<std::string> names() const;

    static constexpr int kDefaultRate = 44100;

  private:
    int sampleRate_;
    std::map<std::string, SoundRecipe> recipes_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
};

}  // namespace hb
