// The pictures of the items: each item's model in its skin, rendered once and kept for the menu's
// life. Without a renderer (a run with no window) there are no pictures and the lists show their
// quality colour alone.
#pragma once

#include <memory>

#include "engine/render/draw2d.h"

namespace hb {

class MainInterface;
struct SerializedItem;

class ItemIcons {
  public:
    explicit ItemIcons(MainInterface& menu) : menu_(menu) {}
    // The item's picture, or null when it cannot be made.
    std::shared_ptr<const Image> icon(const SerializedItem& item);

  private:
    MainInterface& menu_;
};

}  // namespace hb
