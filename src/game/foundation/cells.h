// Sizes the cells of a grid of interface rows from its parent's rectangle: a given number of columns
// share the parent's width (less a little of the grid's left padding) and rows share its height, or
// cells are square. It recomputes when it starts and every time it is enabled.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace hb {

class Cells : public Component {
    HB_COMPONENT(Cells)
  public:
    Handle<RectTransform> parent;  // whose size is shared out
    int columns = 0;
    int row = 0;                // rows sharing the height; 0: square cells
    bool disableHeigh = false;  // keep the grid's cell height
    float width = 0;            // computed cell width
    float heigh = 0;            // computed cell height

    // The cell size for a parent of `parentSize`, or nothing (false) when columns <= 0.
    static bool compute(Vec2 parentSize, int columns, int row, float paddingLeft, bool keepHeight,
                        float currentHeight, Vec2& cell);
    void recompute();
    void start() override { recompute(); }
    void onEnable() override;

  private:
    bool started_ = false;
};

}  // namespace hb
