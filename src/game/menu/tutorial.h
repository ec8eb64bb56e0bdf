// The tutorial course's guide: it walks the player through the controls one step at a time,
// darkening the screen around the control each step teaches, asks for the look sensitivity first,
// and moves on when the player walks into the course's trigger volumes (TutorialTrigger).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace hb {

class Tutorial : public Component {
    HB_COMPONENT(Tutorial)
  public:
    Handle<Object> blackBackground;
    Handle<Object> tutorialInfoPanel;
    Handle<Text> tutorialInfo;
    std::vector<std::string> tutorialText;  // the pop-up texts (localisation keys)
    Handle<Object> lookArea;
    Handle<Object> moveArea;
    Handle<Slider> sensitivitySlider;
    Handle<Object> sensitivityPanel;
    std::vector<Handle<Object>> objectsToHighlight;  // one per step, 0 to 5
    Handle<Object> thirdPersonRifle;
    Handle<Object> firstPersonRifle;
    // The pop-up text each step shows, by step; -1 or missing: none.
    std::vector<int> stepPopups;
    // Where the finish line leads; empty: the build's scene 1, the menu.
    std::string exitScene;

    static constexpr float kHighlightSeconds = 3;
    static constexpr float kSensitivityPanelDelay = 5;
    static constexpr float kPopupSeconds = 7;
    static constexpr float kFinishSeconds = 4;

    // The guide of this world's tutorial scene, or null outside it.
    static Tutorial* instance(World& world);

    int step() const { return step_; }
    bool finished() const { return finished_; }

    void start() override;
    void onDestroy() override;
    void SetTutorialStep(int id);
    void SetSensitivity();
    void SaveSensitivity();
    void ShowInfoPopup(int id);
    // The finish line: the last pop-up, then back to the menu.
    void FinishTutorial();
    void ExitTutorial();

  private:
    Routine HighlightObject(int id, bool active);
    Routine ShowPopup();
    int step_ = -1;
    bool finished_ = false;
};

}  // namespace hb
