// The pictures of the items: each item's model in its skin, drawn the first time it is asked for
// and kept for the menu's life. The model is made from its template off to one side of the scene on
// a layer of its own, dressed as a match dresses it, framed by a camera that sees that layer alone,
// drawn into a small picture and removed again. Without a renderer (a run with no window) there are
// no pictures and the lists show their quality colour alone.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/draw2d.h"
#include "engine/scene/handle.h"

namespace hb {

class Camera;
class MainInterface;
class Object;
struct SerializedItem;

class ItemIcons {
  public:
    static constexpr int kPixels = 128;    // the side of a picture
    static constexpr int kLayer = 30;      // seen by the icon camera only
    static constexpr float kDepth = -400;  // below the menu's scene, out of every other view

    explicit ItemIcons(MainInterface& menu);
    ~ItemIcons();
    // The item's picture, or null when it cannot be made.
    std::shared_ptr<const Image> icon(const SerializedItem& item);
    // How many pictures were drawn (each is drawn once).
    int drawn() const { return drawn_; }

  private:
    std::shared_ptr<const Image> draw(const SerializedItem& item);
    Camera* camera();

    MainInterface& menu_;
    std::map<std::string, std::shared_ptr<const Image>> cache_;
    Handle<Object> camera_;
    bool noRenderer_ = false;
    int drawn_ = 0;
};

}  // namespace hb
