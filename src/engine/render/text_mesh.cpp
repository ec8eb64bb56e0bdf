/*
 * Registers the component under the name data files use and ties each of its fields to the key
 * that sets it.
 */
#include "engine/render/text_mesh.h"

#include "engine/scene/field_codec.h"

namespace hb {

HB_DEFINE_COMPONENT(TextMesh, "TextMesh") {
    t.field("text", &TextMesh::text)
        .field("size", &TextMesh::size)
        .field("color", &TextMesh::color)
        .field("align", &TextMesh::align)
        .field("bold", &TextMesh::bold)
        .field("billboard", &TextMesh::billboard)
        .field("alwaysOnTop", &TextMesh::alwaysOnTop);
}

}  // namespace hb
