// Runs one world's interface: each frame it lays out every canvas, routes touches, the mouse, the
// wheel and the keyboard to the controls (each touch to the control it landed on), runs the
// immediate-mode pass (Component::onGui) and fills the draw list for the renderer. It also answers
// what is shown and what can be tapped, for the playtest tool.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/clipboard.h"
#include "engine/input/input.h"
#include "engine/input/input_controls.h"
#include "engine/render/draw2d.h"
#include "engine/scene/world.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/theme.h"

namespace hb {

class Canvas;
class ComponentRegistry;
class Gui;
class TouchControl;

// Adds the interface's component types (Canvas, RectTransform, Text, Image, Button, ...).
void registerUiComponents(ComponentRegistry& registry);

struct TapTarget {
    Handle<Object> object;
    std::string name;       // the object's name
    std::string operation;  // "Op" or "Op(arg)"; empty when the control names none
    std::string text;       // the text shown on it
    Vec2 centre{0};         // window pixels
    bool visible = false;
    bool enabled = false;
    bool covered = false;  // something else takes a touch at its centre
};

class InterfaceSystem : public System {
  public:
    // Registers with the world as a system; makes the world's Input and InputControls services when
    // it has none. Keep it as a service of the same world: world.services().emplace<InterfaceSystem>(world).
    explicit InterfaceSystem(World& world, const FontPaths& fonts = {});
    ~InterfaceSystem() override;

    World& world() const { return world_; }
    Input& input() const { return *input_; }
    InputControls& controls() const { return *controls_; }
    Font& font() { return font_; }
    Theme& theme() { return theme_; }

    std::shared_ptr<const Image> sprite(const std::string& name) const;

    Clipboard& clipboard() { return clipboard_ ? *clipboard_ : memoryClipboard_; }
    void setClipboard(Clipboard* clipboard) { clipboard_ = clipboard; }
    // A desktop shows key hints on the touch buttons.
    bool desktop() const { return desktop_; }
    void setDesktop(bool on) { desktop_ = on; }

    KeyTarget* focus() const;
    void setFocus(KeyTarget* target);
    // A text field has the keyboard: the app should show the on-screen keyboard.
    bool textInputWanted() const;

    // The frame: events before the game's updates, routed by the last frame's layout; layout, the
    // immediate-mode pass and drawing after them.
    void earlyFrame(float dt) override;
    void lateFrame(float dt) override;
    // Lays out and draws now, without events (tests and tools between frames).
    void refresh();
    const DrawList2D& drawList() const { return drawList_; }

    // --- Questions from tools ---
    // The walk notes every shown text and tappable control for the questions below: on by default
    // (tools and tests ask them); the game itself turns it off, as nothing of its own asks.
    void setToolRecords(bool on) { toolRecords_ = on; }
    // The object whose element takes a touch at this window position, or null.
    Object* hitTest(Vec2 window) const;
    // Every text shown now, markup stripped.
    std::vector<std::string> visibleTexts() const;
    std::vector<TapTarget> tapTargets() const;
    // The control named by its operation ("SelectShopButton(2)", "Register"), its object's name or
    // its shown text, in that order, scrolled into view. Fails with a reason when none is found or it
    // is hidden, disabled or covered.
    bool locate(std::string_view target, TapTarget& out, std::string& why);

  private:
    bool toolRecords_ = true;
    uint64_t walkedFrame_ = 0;  // the frame whose end laid out and drew the interface; 0 for none
    struct HitEntry {
        Rect screen;
        Handle<Object> object;
        bool interactable = true;
        float scale = 1;  // target pixels per canvas unit of its canvas
    };
    struct TextEntry {
        std::string text;
        Handle<Object> object;
    };
    struct WalkState {
        float alpha = 1;
        bool interactable = true;
        bool blocks = true;
        Rect clip;
    };
    struct PointerState {
        Handle<Component> target;
        Vec2 press{0}, last{0};
        float scale = 1;
        bool dragging = false;
        bool touch = false;
    };

    void walkAll(bool draw);
    void walk(Object& o, const Rect& parent, float parentScale, WalkState st, Painter& painter, bool draw,
              float canvasScale);
    Component* targetAt(Vec2 window, float* scale) const;
    void routeEvents();
    void pointerEvent(const PointerEvent& e);
    PointerData data(const PointerState& s, int id, Vec2 window) const;
    void runGui();

    World& world_;
    Input* input_ = nullptr;
    InputControls* controls_ = nullptr;
    Font font_;
    Theme theme_;
    std::map<std::string, std::shared_ptr<const Image>> sprites_;
    MemoryClipboard memoryClipboard_;
    Clipboard* clipboard_ = nullptr;
    bool desktop_ = false;
    Handle<Component> focus_;
    DrawList2D drawList_;
    DrawList2D scratch_;
    std::vector<HitEntry> hits_;
    std::vector<TextEntry> texts_;
    std::vector<TapTarget> taps_;
    std::vector<Handle<Component>> touchControls_;
    std::map<int, PointerState> pointers_;
    std::unique_ptr<Gui> gui_;
};

}  // namespace hb
