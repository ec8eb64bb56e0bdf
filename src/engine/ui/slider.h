// A horizontal slider: drag or tap along it to set a value between min and max. It draws its own
// track, fill and knob in the theme's colours unless the data gives it fill and handle elements.
#pragma once

#include "engine/core/signal.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_action.h"

namespace hb {

class Slider : public Selectable {
    HB_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;    // stretched from the left to the value
    Handle<RectTransform> handleRect;  // moved to the value
    bool drawTrack = true;             // draw the built-in track when no fill is given
    UiAction onValueChanged;           // receives the value unless the action gives an argument
    Signal<float> changed;

    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalized() const;

    bool handlesDrag() const override { return true; }
    void onPointerDown(const PointerData& p) override;
    void onDrag(const PointerData& p) override;
    void lateUpdate() override;
    std::string boundOperation() const override { return onValueChanged.describe(); }

    // Draws the built-in look; called by the interface for sliders.
    void drawLook(DrawContext& ctx);

  private:
    void setFromPointer(Vec2 canvasPos);
    float clampValue(float v) const;
};

}  // namespace hb
