// Makes one control of a layout editable: dragging moves it to the finger, a tap without a drag
// steps its size. Sits on the control's object in the editor, in place of the live control.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/graphic.h"

namespace hb {

class UIController;

class Drag : public Component, public PointerTarget {
    HB_COMPONENT(Drag)
  public:
    int id = 0;                       // index of its control in the controller's buttons
    bool canScale = true;             // false while a drag is under way, so its release is no tap
    Handle<UIController> controller;  // empty: the world's last UIController

    bool handlesDrag() const override { return true; }
    void onDragBegin(const PointerData& p) override;
    void onDrag(const PointerData& p) override;
    void onDragEnd(const PointerData& p) override;
    void onTap(const PointerData& p) override;

  private:
    UIController* target() const;
};

}  // namespace hb
