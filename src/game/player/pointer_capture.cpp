#include "game/player/pointer_capture.h"

#include <array>
#include <string_view>

#include "engine/input/input.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/selectable.h"
#include "game/player/input_controls.h"

namespace hb {

namespace {
Input* desktopInput(World& world) {
    auto* ui = world.services().find<InterfaceSystem>();
    return ui && ui->desktop() ? &ui->input() : nullptr;
}
}  // namespace

HB_DEFINE_COMPONENT(PointerCapture, "PointerCapture") {
    t.field("captureAtStart", &PointerCapture::captureAtStart);
}

void PointerCapture::start() {
    if (auto* input = desktopInput(world()); input && captureAtStart) input->setMouseCaptured(true);
}

void PointerCapture::update() {
    Input* input = desktopInput(world());
    if (!input) return;
    auto controls = game::InputControls::of(world());
    if (input->mouseCaptured()) {
        if (input->keyPressed(Key::Escape)) input->setMouseCaptured(false);
        return;
    }
    if (!controls.kit.offered(controls::kTouchpad) || !input->mouseButtonPressed(kMouseLeft)) return;
    // A click that pressed an on-screen control stays with that control.
    static constexpr std::array<std::string_view, 7> kActions{
        controls::kJump,   controls::kReload, controls::kFire,  controls::kFire2,
        controls::kCrouch, controls::kRun,    controls::kPickUp};
    for (auto name : kActions)
        if (controls.kit.down(name)) return;
    if (controls.MoveInput() != Vec2(0)) return;
    // So does a click on a button of the interface (the menu's, the shop's): the pointer is needed
    // for what that button opens.
    if (auto* ui = world().services().find<InterfaceSystem>())
        if (Object* hit = ui->hitTest(input->mousePosition()); hit && hit->getInParent<Selectable>()) return;
    input->setMouseCaptured(true);
}

void PointerCapture::onDisable() {
    if (Input* input = desktopInput(world())) input->setMouseCaptured(false);
}

}  // namespace hb
