// A trigger volume of the tutorial course: the first time anything enters it, it starts its step of
// the tutorial, and may show a pop-up or end the course. Each fires once per visit of the scene.
#pragma once

#include "engine/scene/component.h"

namespace hb {

class TutorialTrigger : public Component {
    HB_COMPONENT(TutorialTrigger)
  public:
    int id = -1;  // the step it starts; steps past the guide's last do nothing
    bool triggered = false;
    int popup = -1;       // a pop-up text to show as well, or -1
    bool finish = false;  // the course's finish line

    void onTriggerEnter(Collider& other) override;
    // What entering does, for a volume that something has entered.
    void Enter();
};

}  // namespace hb
