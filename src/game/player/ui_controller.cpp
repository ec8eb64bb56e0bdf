/*
 * Applies and edits a layout of on-screen controls (position, size, opacity) kept separately for
 * each game tag. SetUI picks the tag and LoadUI reads its values from SaveManager, with the reset
 * values as defaults; edits change the live elements and mark the layout unsaved until SaveUI
 * writes it back under the same keys. A LayoutEditorHost service, when present, supplies the mode
 * list and the visible buttons. Sizes and opacities are held as indexes into scaleGradation and
 * transparentGradation.
 */
#include "game/player/ui_controller.h"

#include <algorithm>

#include "engine/device/localization.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touch_controls.h"
#include "game/foundation/save_manager.h"

namespace hb {

namespace {

// The world's most recently created controller: what a Drag without a controller talks to.
struct LastUIController {
    Handle<UIController> last;
};

// The picture whose opacity a layout step sets: the element's own image, else its first child image.
UiImage* imageOf(Object& o) {
    if (auto* img = o.get<UiImage>()) return img;
    for (Object* c : o.children())
        if (auto* img = c->getInChildren<UiImage>(true)) return img;
    return nullptr;
}

}  // namespace

void UIController::UIControllerObject::fields(RecordBuilder<UIControllerObject>& b) {
    b.field("name", &UIControllerObject::name)
        .field("element", &UIControllerObject::element)
        .field("resetPose", &UIControllerObject::resetPose)
        .field("resetScale", &UIControllerObject::resetScale)
        .field("ignoreTransparency", &UIControllerObject::ignoreTransparency);
}

HB_DEFINE_COMPONENT(UIController, "UIController") {
    t.field("currenGameMode", &UIController::currenGameMode)
        .field("currentGameTag", &UIController::currentGameTag)
        .field("scaleGradation", &UIController::scaleGradation)
        .field("transparentGradation", &UIController::transparentGradation)
        .field("buttons", &UIController::buttons)
        .field("gameTags", &UIController::gameTags)
        .field("tagLabel", &UIController::tagLabel)
        .field("unsavedMark", &UIController::unsavedMark)
        .op("SetUI", static_cast<void (UIController::*)(int)>(&UIController::SetUI))
        .op("LoadUI", &UIController::LoadUI)
        .op("SaveUI", &UIController::SaveUI)
        .op("ResetUI", &UIController::ResetUI)
        .op("ChangeElementScale", &UIController::ChangeElementScale)
        .op("ChangeTransparency", &UIController::ChangeTransparency)
        .op("NextGameMode", &UIController::NextGameMode)
        .op("PreviousGameMode", &UIController::PreviousGameMode);
}

// Null before a controller has woken in this world and after the registered one is destroyed; an
// older one still alive is not put back.
UIController* UIController::instance(World& world) {
    auto* last = world.services().find<LastUIController>();
    return last ? last->last.get() : nullptr;
}

void UIController::awake() {
    auto* last = world().services().find<LastUIController>();
    if (!last) last = &world().services().emplace<LastUIController>();
    last->last = this;
    for (auto& b : buttons) {
        // Until LoadUI runs, the reset values stand in, so an entry without an element still has a
        // position to report.
        b.currentPose = b.resetPose;
        b.currentScale = b.resetScale;
    }
}

void UIController::start() {
    // A tag already set wins over the mode number. Going by tag leaves currenGameMode and the
    // choice of visible buttons untouched.
    if (!currentGameTag.empty())
        SetUI(currentGameTag);
    else if (!gameTags.empty())
        SetUI(currenGameMode);
}

void UIController::onDestroy() {
    // A newer controller may have taken the slot, so only the one still registered clears it.
    if (auto* last = world().services().find<LastUIController>(); last && last->last.get() == this)
        last->last = nullptr;
}

SaveManager& UIController::save() const {
    return world().service<SaveManager>();
}

// Switching drops unsaved edits, because LoadUI overwrites the entries with the new tag's values
// and clears the mark.
void UIController::SetUI(const std::string& tag) {
    currentGameTag = tag;
    if (tagLabel) tagLabel->text = world().service<Localization>().text(tag);
    LoadUI();
}

void UIController::SetUI(int gameModeId) {
    std::string tag;
    if (auto* host = world().services().find<LayoutEditorHost>())
        tag = host->GameTagFor(gameModeId);
    else if (gameModeId >= 0 && gameModeId < static_cast<int>(gameTags.size()))
        tag = gameTags[static_cast<size_t>(gameModeId)];
    // Leaving before currenGameMode is assigned keeps the number in step with the layout still on
    // show.
    if (tag.empty()) {
        world().log().warning("layout editor: no game mode {}", gameModeId);
        return;
    }
    currenGameMode = gameModeId;
    SetUI(tag);
    // The menu's editor shows only the controls that the mode on show uses.
    if (auto* host = world().services().find<LayoutEditorHost>())
        SetActiveButtons(host->ButtonsFor(gameModeId));
}

int UIController::gameModeCount() const {
    if (auto* host = world().services().find<LayoutEditorHost>()) return host->GameModeCount();
    return static_cast<int>(gameTags.size());
}

void UIController::NextGameMode() {
    int n = gameModeCount();
    // Wraps at the end: with 3 modes, 2 is followed by 0.
    if (n > 0) SetUI((currenGameMode + 1) % n);
}

void UIController::PreviousGameMode() {
    int n = gameModeCount();
    // Adding n first keeps the remainder from going negative: with 3 modes, 0 becomes (0 + 3 - 1)
    // % 3 = 2.
    if (n > 0) SetUI((currenGameMode + n - 1) % n);
}

// The ids are indexes into buttons, and those out of range are skipped. Everything is hidden
// first, so an empty list leaves no control visible.
void UIController::SetActiveButtons(const std::vector<int>& buttonsToActivate) {
    for (auto& b : buttons)
        if (b.element) b.element->setActive(false);
    for (int id : buttonsToActivate)
        if (id >= 0 && id < static_cast<int>(buttons.size()) && buttons[static_cast<size_t>(id)].element)
            buttons[static_cast<size_t>(id)].element->setActive(true);
}

void UIController::LoadUI() {
    const std::string& t = currentGameTag;
    int steps = static_cast<int>(transparentGradation.size());
    SaveManager& s = save();
    // The default is the last step but one: index 3 of five steps. With one step or none, max
    // holds it at 0.
    currentTransparency = s.GetInt(t + "transparency", std::max(0, steps - 2), true);
    // A stored step from a build with more steps falls back to the default.
    if (currentTransparency < 0 || currentTransparency >= steps) currentTransparency = std::max(0, steps - 2);
    for (auto& b : buttons) {
        // Keys are tag, name and property run together: tag A and name B give ABscale, ABx and
        // ABy. SaveUI must build them the same way, and two entries sharing a name would share
        // their stored values.
        const std::string k = t + b.name;
        b.currentScale = s.GetInt(k + "scale", b.resetScale, true);
        // Only a step that is too large falls back. A negative one passes and means that this
        // entry is not scaled, as applyScale and ChangeElementScale both check.
        if (b.currentScale >= static_cast<int>(scaleGradation.size())) b.currentScale = b.resetScale;
        b.currentPose.x = s.GetFloat(k + "x", b.resetPose.x);
        b.currentPose.y = s.GetFloat(k + "y", b.resetPose.y);
        applyPosition(b, {b.currentPose.x, b.currentPose.y});
        applyScale(b);
        // Reads currentTransparency, which therefore has to be settled before the loop.
        applyOpacity(b);
    }
    SetUnsaved(false);
}

void UIController::SaveUI() {
    const std::string& t = currentGameTag;
    SaveManager& s = save();
    s.SaveInt(t + "transparency", currentTransparency, true);
    for (auto& b : buttons) {
        const std::string k = t + b.name;
        // The element's own position is what gets saved, so a move made directly on its
        // RectTransform is kept.
        Vec2 p = anchoredPosition(b);
        b.currentPose.x = p.x;
        b.currentPose.y = p.y;
        s.SaveInt(k + "scale", b.currentScale, true);
        s.SaveFloat(k + "x", p.x);
        s.SaveFloat(k + "y", p.y);
    }
    SetUnsaved(false);
}

// Stored values stay as they are until SaveUI, so a LoadUI after this brings the saved layout
// back.
void UIController::ResetUI() {
    currentTransparency = std::max(0, static_cast<int>(transparentGradation.size()) - 1);
    for (auto& b : buttons) {
        b.currentScale = b.resetScale;
        applyPosition(b, {b.resetPose.x, b.resetPose.y});
        applyScale(b);
        applyOpacity(b);
    }
    SetUnsaved(true);
}

void UIController::ChangeElementScale(int elementId) {
    if (elementId < 0 || elementId >= static_cast<int>(buttons.size())) return;
    auto& b = buttons[static_cast<size_t>(elementId)];
    // An empty list would make the modulo below divide by zero.
    if (b.currentScale < 0 || scaleGradation.empty()) return;
    b.currentScale = (b.currentScale + 1) % static_cast<int>(scaleGradation.size());
    applyScale(b);
    SetUnsaved(true);
}

void UIController::ChangeTransparency() {
    if (transparentGradation.empty()) return;
    // One step is shared by all entries, so each of them is repainted; the last step wraps to the
    // first.
    currentTransparency = (currentTransparency + 1) % static_cast<int>(transparentGradation.size());
    for (auto& b : buttons) applyOpacity(b);
    SetUnsaved(true);
}

Vec2 UIController::GetScale(int id) const {
    // An index outside the list gives zero, which applyScale takes as a sign to leave the size
    // alone. A listed 120 gives a square of 120 by 120.
    if (id < 0 || id >= static_cast<int>(scaleGradation.size())) return Vec2(0);
    float s = static_cast<float>(scaleGradation[static_cast<size_t>(id)]);
    return {s, s};
}

void UIController::SetUnsaved(bool unsaved) {
    // Set before the event is raised, so a listener that reads the flag sees the new value. The
    // event is raised even when the value has not changed.
    haveNotSavedChanges = unsaved;
    if (auto* host = world().services().find<LayoutEditorHost>()) host->ShowUnsaved(unsaved);
    if (unsavedMark) unsavedMark->setActive(unsaved);
    UnsavedChanged.raise(unsaved);
}

void UIController::applyPosition(UIControllerObject& b, Vec2 p) {
    if (!b.element) return;
    if (auto* rt = b.element->get<RectTransform>()) rt->anchoredPosition = p;
}

Vec2 UIController::anchoredPosition(const UIControllerObject& b) const {
    if (b.element)
        if (auto* rt = b.element->get<RectTransform>()) return rt->anchoredPosition;
    // Without an element or RectTransform the last known pose is returned, so SaveUI writes that
    // back.
    return {b.currentPose.x, b.currentPose.y};
}

void UIController::applyScale(UIControllerObject& b) {
    if (!b.element || b.currentScale < 0) return;
    Vec2 size = GetScale(b.currentScale);
    if (size.x <= 0) return;
    if (auto* rt = b.element->get<RectTransform>()) rt->sizeDelta = size;
    // The stick draws its ring from its radius rather than its rectangle.
    if (auto* stick = b.element->get<TouchJoystick>()) stick->radius = size.x / 2;
}

void UIController::applyOpacity(UIControllerObject& b) {
    if (!b.element || b.ignoreTransparency || transparentGradation.empty()) return;
    // The clamp keeps the index inside the list, which is known here not to be empty.
    float alpha = transparentGradation[static_cast<size_t>(
        std::clamp(currentTransparency, 0, static_cast<int>(transparentGradation.size()) - 1))];
    // A live control fades as a whole; an editor's stand-in is a picture.
    if (auto* tc = b.element->get<TouchControl>()) {
        tc->opacity = alpha;
        return;
    }
    // Only alpha is written, so the picture keeps its tint.
    if (auto* img = imageOf(*b.element)) img->color.a = alpha;
}

}  // namespace hb
