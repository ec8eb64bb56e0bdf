// Textures made from small recipes, so that materials and data files can name a texture without a
// picture file:
//
//     checker(#e84a5f, #ffffff, 8)      two colours, 8 x 8 cells
//     stripes(#ffd166, #ef476f, 6, 45)  two colours, 6 bands, at 45 degrees (0: horizontal bands)
//     noise(#7bc950, #5fa83c, 8, 3)     two colours blended by smooth value noise of 8 cells, seed 3
//     gradient(#8ecae6, #219ebc)        top colour to bottom colour
//     dot(#ffffff)                      a soft round spot on transparent (particles)
//
// Numbers after the colours may be left out.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/draw2d.h"

namespace hb {

// Null, with `error` set, when the recipe cannot be read.
std::shared_ptr<Image> makeProceduralTexture(std::string_view recipe, std::string* error = nullptr);

// Textures by name: pictures that code registers, otherwise recipes made on first use.
class TextureLibrary {
  public:
    void add(const std::string& name, std::shared_ptr<const Image> image) {
        images_[name] = std::move(image);
    }
    // Null for an empty name or a recipe that cannot be read (reported once through `error`).
    std::shared_ptr<const Image> find(const std::string& nameOrRecipe, std::string* error = nullptr);

  private:
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> images_;
};

}  // namespace hb
