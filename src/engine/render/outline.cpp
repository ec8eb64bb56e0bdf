/*
 * Binds the outline's colour and width to their text keys.
 */
#include "engine/render/outline.h"

#include "engine/scene/field_codec.h"

namespace hb {

HB_DEFINE_COMPONENT(Outline, "Outline") {
    t.field("color", &Outline::color).field("width", &Outline::width);
}

}  // namespace hb
