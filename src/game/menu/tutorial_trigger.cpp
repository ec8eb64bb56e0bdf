/*
 * Passes the first entry on to the world's Tutorial guide and ignores later ones.
 */
#include "game/menu/tutorial_trigger.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/world.h"
#include "game/menu/tutorial.h"

namespace hb {

HB_DEFINE_COMPONENT(TutorialTrigger, "TutorialTrigger") {
    t.field("id", &TutorialTrigger::id)
        .field("triggered", &TutorialTrigger::triggered)
        .field("popup", &TutorialTrigger::popup)
        .field("finish", &TutorialTrigger::finish);
}

void TutorialTrigger::onTriggerEnter(Collider&) {
    Enter();
}

void TutorialTrigger::Enter() {
    if (triggered) return;
    Tutorial* guide = Tutorial::instance(world());
    // Without a guide the volume stays unspent, so a later entry can still fire it.
    if (!guide) return;
    triggered = true;
    guide->SetTutorialStep(id);
    // Comes after the step, so this text replaces one the step itself has put up.
    if (popup >= 0) guide->ShowInfoPopup(popup);
    if (finish) guide->FinishTutorial();
}

}  // namespace hb
