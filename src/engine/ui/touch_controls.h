// The on-screen game controls that feed the named controls: a movement stick, a look pad and action
// buttons. Each follows its own finger, so several work at once. While shown, each offers its name,
// which lets the desktop's keys for it work too.
#pragma once

#include <string>

#include "engine/input/input_controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace hb {

class TouchControl : public Component, public PointerTarget {
  public:
    std::string control;  // the named control it feeds
    bool interactable = true;
    float opacity = 1;  // the layout editor's transparency step

    // Called by the interface each frame the control is shown: before and after the frame's events.
    virtual void beginFrameInput(InputControls&) {}
    virtual void endFrameInput(InputControls& c) { c.offer(control); }
    virtual void drawLook(DrawContext&) {}
    bool handlesDrag() const override { return true; }
    void onDisable() override { release(); }

  protected:
    virtual void release() {}
    InputControls* controls() const;
};

// The movement stick: the knob follows the finger within `radius`; the axis is its offset over the
// radius (y up is forwards). A floating stick centres itself where the finger lands.
class TouchJoystick : public TouchControl {
    HB_COMPONENT(TouchJoystick)
  public:
    TouchJoystick() { control = "Joystick"; }
    float radius = 120;  // canvas units
    bool floating = true;

    Vec2 value() const { return value_; }
    void onPointerDown(const PointerData& p) override;
    void onDrag(const PointerData& p) override;
    void onPointerUp(const PointerData&, bool) override { release(); }
    void onDragEnd(const PointerData&) override { release(); }
    void onPointerCancel() override { release(); }
    void drawLook(DrawContext& ctx) override;

  protected:
    void release() override;

  private:
    void follow(Vec2 p);
    int pointer_ = -1;
    Vec2 centre_{0};
    Vec2 value_{0};
    bool active_ = false;
};

// The look area: finger motion over it turns the view. The axis is this frame's motion in canvas
// units times `sensitivity`.
class TouchPad : public TouchControl {
    HB_COMPONENT(TouchPad)
  public:
    TouchPad() { control = "Touchpad"; }
    float sensitivity = 0.1f;

    void onDrag(const PointerData& p) override { moved_ += p.delta; }
    void onDragBegin(const PointerData&) override {}
    void beginFrameInput(InputControls& c) override;
    void endFrameInput(InputControls& c) override;
    void drawLook(DrawContext&) override {}

  protected:
    void release() override;

  private:
    Vec2 moved_{0};
};

// An action button (Jump, Fire, Reload, ...): held while its finger is down, even when the finger
// slides off, so firing goes on while the thumb moves.
class TouchButton : public TouchControl {
    HB_COMPONENT(TouchButton)
  public:
    std::string icon;   // an icon name ("refresh") or a short label
    std::string label;  // text under or instead of the icon
    Color color{1, 1, 1, 0.85f};

    bool held() const { return pointer_ >= 0; }
    void onPointerDown(const PointerData& p) override;
    void onPointerUp(const PointerData&, bool) override { release(); }
    void onDragEnd(const PointerData&) override { release(); }
    void onPointerCancel() override { release(); }
    void drawLook(DrawContext& ctx) override;

  protected:
    void release() override;

  private:
    CachedLayout laid_;
    int pointer_ = -1;
};

// A desktop key for an ordinary button of the game (a contextual action such as picking a clue up):
// while the button is shown its control is offered, the control's key presses the button, and the
// key's hint sits under it. Touches still go to the button itself.
class ButtonKey : public TouchControl {
    HB_COMPONENT(ButtonKey)
  public:
    bool handlesDrag() const override { return false; }
    void update() override;
    void drawLook(DrawContext& ctx) override;
};

}  // namespace hb
