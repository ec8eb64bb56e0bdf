// Text standing in the world (name tags, signs, damage numbers): one or more lines, `size` metres
// per line, facing along its object's -z axis like a quad, or always facing the camera.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace hb {

enum class TextAlign { Left, Center, Right };
template <>
struct EnumNames<TextAlign> {
    static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
};

class TextMesh : public Component {
    HB_COMPONENT(TextMesh)
  public:
    std::string text;
    float size = 0.5f;  // metres per line
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool billboard = false;
    bool alwaysOnTop = false;  // drawn through walls (markers over players)
};

}  // namespace hb
