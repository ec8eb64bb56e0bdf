/*
 * Drives the course as numbered steps: start() registers this guide with its world and begins step
 * 0, closing the sensitivity panel begins step 1, and other callers ask for a step through
 * SetTutorialStep. A step switches its objects on, has HighlightObject darken the screen around
 * one element, and may show a pop-up. The timed parts are routines and delayed calls, so they are
 * still running after SetTutorialStep has returned.
 */
#include "game/menu/tutorial.h"

#include "engine/device/localization.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "game/foundation/settings.h"

namespace hb {

namespace {

// Kept among the world's services, so a world has at most one current guide.
struct CurrentTutorial {
    Handle<Tutorial> tutorial;
};

// Puts an interface element in front of its siblings.
void bringToFront(Object& o) {
    o.setSiblingIndex(static_cast<size_t>(-1));
}

}  // namespace

HB_DEFINE_COMPONENT(Tutorial, "Tutorial") {
    t.field("blackBackground", &Tutorial::blackBackground)
        .field("tutorialInfoPanel", &Tutorial::tutorialInfoPanel)
        .field("tutorialInfo", &Tutorial::tutorialInfo)
        .field("tutorialText", &Tutorial::tutorialText)
        .field("lookArea", &Tutorial::lookArea)
        .field("moveArea", &Tutorial::moveArea)
        .field("sensitivitySlider", &Tutorial::sensitivitySlider)
        .field("sensitivityPanel", &Tutorial::sensitivityPanel)
        .field("objectsToHighlight", &Tutorial::objectsToHighlight)
        .field("thirdPersonRifle", &Tutorial::thirdPersonRifle)
        .field("firstPersonRifle", &Tutorial::firstPersonRifle)
        .field("stepPopups", &Tutorial::stepPopups)
        .field("exitScene", &Tutorial::exitScene)
        .op("SetTutorialStep", &Tutorial::SetTutorialStep)
        .op("SetSensitivity", &Tutorial::SetSensitivity)
        .op("SaveSensitivity", &Tutorial::SaveSensitivity)
        .op("ShowInfoPopup", &Tutorial::ShowInfoPopup)
        .op("FinishTutorial", &Tutorial::FinishTutorial)
        .op("ExitTutorial", &Tutorial::ExitTutorial);
}

Tutorial* Tutorial::instance(World& world) {
    auto* current = world.services().find<CurrentTutorial>();
    return current ? current->tutorial.get() : nullptr;
}

void Tutorial::start() {
    auto* current = world().services().find<CurrentTutorial>();
    if (!current) current = &world().services().emplace<CurrentTutorial>();
    current->tutorial = this;
    // Step 0 writes the slider's value into the settings, so they are loaded first.
    world().service<Settings>().Load();
    SetTutorialStep(0);
}

void Tutorial::onDestroy() {
    // Cleared only while it still names this guide, so one that has started since keeps its entry.
    if (auto* current = world().services().find<CurrentTutorial>();
        current && current->tutorial.get() == this)
        current->tutorial = nullptr;
}

void Tutorial::SetTutorialStep(int id) {
    switch (id) {
        case 0:
            if (lookArea) lookArea->setActive(true);
            SetSensitivity();
            startRoutine(HighlightObject(0, false));
            // The highlight lasts 3 seconds and this panel comes at 5, two seconds after the
            // darkness lifts.
            after(kSensitivityPanelDelay, [this] {
                if (sensitivityPanel) sensitivityPanel->setActive(true);
                // On a desktop the panel needs the pointer: a mouse captured for looking is let go.
                if (auto* ui = world().services().find<InterfaceSystem>(); ui && ui->desktop())
                    ui->input().setMouseCaptured(false);
            });
            break;
        case 1:
            if (moveArea) moveArea->setActive(true);
            startRoutine(HighlightObject(1, false));
            break;
        case 2:
        case 3:
        case 4:
            startRoutine(HighlightObject(id, true));
            break;
        case 5:
            startRoutine(HighlightObject(5, true));
            if (thirdPersonRifle) thirdPersonRifle->setActive(false);
            if (firstPersonRifle) firstPersonRifle->setActive(true);
            break;
        default:
            // An unknown step, such as a trigger's default -1, leaves step_ and the current pop-up
            // as they were.
            return;
    }
    step_ = id;
    // With stepPopups {2, -1}, step 0 shows text 2, step 1 nothing, and step 2 nothing because the
    // list has ended.
    if (id < static_cast<int>(stepPopups.size()) && stepPopups[static_cast<size_t>(id)] >= 0)
        ShowInfoPopup(stepPopups[static_cast<size_t>(id)]);
}

// Shows the element above the darkness for kHighlightSeconds; `active` says whether it stays
// visible afterwards. An id without an object still darkens the screen.
Routine Tutorial::HighlightObject(int id, bool active) {
    Object* target = id >= 0 && id < static_cast<int>(objectsToHighlight.size())
                         ? objectsToHighlight[static_cast<size_t>(id)].get()
                         : nullptr;
    if (blackBackground) {
        bringToFront(*blackBackground);
        blackBackground->setActive(true);
    }
    // Moved after the background, so it ends up in front of it.
    if (target) {
        bringToFront(*target);
        target->setActive(true);
    }
    // A handle crosses the wait, as the object may be destroyed meanwhile and a raw pointer would
    // dangle.
    Handle<Object> keep = target;
    co_await wait(kHighlightSeconds);
    if (blackBackground) blackBackground->setActive(false);
    if (keep && !active) keep->setActive(false);
}

void Tutorial::SetSensitivity() {
    if (sensitivitySlider) world().service<Settings>().SetSensitivity(sensitivitySlider->value, false);
}

void Tutorial::SaveSensitivity() {
    if (sensitivityPanel) sensitivityPanel->setActive(false);
    SetTutorialStep(1);
}

void Tutorial::ShowInfoPopup(int id) {
    if (id < 0 || id >= static_cast<int>(tutorialText.size())) return;
    if (tutorialInfo)
        tutorialInfo->text = world().service<Localization>().text(tutorialText[static_cast<size_t>(id)]);
    // The previous routine would otherwise hide the panel on its own timer: shown at 0 s and again
    // at 5 s, it would vanish at 7 s instead of 12.
    stopRoutine("ShowPopup");
    startRoutine(ShowPopup(), "ShowPopup");
}

Routine Tutorial::ShowPopup() {
    if (tutorialInfoPanel) {
        bringToFront(*tutorialInfoPanel);
        tutorialInfoPanel->setActive(true);
    }
    co_await wait(kPopupSeconds);
    if (tutorialInfoPanel) tutorialInfoPanel->setActive(false);
}

void Tutorial::FinishTutorial() {
    // Keeps a second call from scheduling another exit.
    if (finished_) return;
    finished_ = true;
    after(kFinishSeconds, [this] { ExitTutorial(); });
}

void Tutorial::ExitTutorial() {
    if (!exitScene.empty())
        world().loadScene(exitScene);
    else
        world().loadScene(1);
}

}  // namespace hb
