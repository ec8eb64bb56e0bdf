#include "game/foundation/cells.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/ui/layout_group.h"

namespace hb {

namespace {
// The left padding counts only in part: the grid's look was tuned with this share.
constexpr float kPaddingShare = 1.1f;
}  // namespace

HB_DEFINE_COMPONENT(Cells, "Cells") {
    t.field("parent", &Cells::parent)
        .field("columns", &Cells::columns)
        .field("row", &Cells::row)
        .field("disableHeigh", &Cells::disableHeigh);
}

bool Cells::compute(Vec2 parentSize, int columns, int row, float paddingLeft, bool keepHeight,
                    float currentHeight, Vec2& cell) {
    if (columns <= 0) return false;
    float w = parentSize.x / static_cast<float>(columns) - paddingLeft / kPaddingShare;
    if (keepHeight)
        cell = {w, currentHeight};
    else if (row == 0)
        cell = {w, w};
    else
        cell = {w, parentSize.y / static_cast<float>(row)};
    return true;
}

void Cells::onEnable() {
    // The first enable comes before start; start computes then.
    if (started_) recompute();
}

void Cells::recompute() {
    started_ = true;
    auto* grid = object().get<GridLayoutGroup>();
    auto* p = parent.get();
    if (!grid || !p) return;
    // The laid-out size, or the authored one before the first layout.
    float s = p->scale() > 0 ? p->scale() : 1;
    Vec2 size = p->size() != Vec2(0) ? p->size() / s : p->sizeDelta;
    Vec2 cell;
    if (!compute(size, columns, row, grid->padding.left, disableHeigh, grid->cellSize.y, cell)) return;
    width = cell.x;
    heigh = row != 0 ? size.y / static_cast<float>(row) : heigh;
    grid->cellSize = cell;
}

}  // namespace hb
