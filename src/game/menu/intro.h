// The first-run intro: a few lines with pictures on a black screen, then the game's title on white.
// It runs once per device: the flag is stored only after the whole sequence has played, so quitting
// during the intro plays it again on the next run. Later runs go straight to the next scene.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace hb {

class Intro : public Component {
    HB_COMPONENT(Intro)
  public:
    // One line of the sequence; line i's text is the localised text of "intro" followed by i.
    struct IntroElement {
        std::string smile;   // the picture shown with the line: an icon ("<icon=mood>") or a sprite name
        float delay = 3.5f;  // seconds the line takes, half fading in and half fading out
        static void fields(RecordBuilder<IntroElement>& b);
    };

    Handle<Text> introInfo;
    Handle<Graphic> smile;
    Handle<UiImage> background;
    std::vector<IntroElement> introElements;
    float introInfoDelay = 2;
    Color introTextColor{0.13f, 0.15f, 0.22f, 1};
    bool test = false;
    // The scene that follows the intro on the first run (the tutorial); empty: the build's scene 1,
    // the menu, which later runs open at once.
    std::string nextScene;

    static constexpr const char* kShownKey = "NewIntroShown";
    static constexpr float kTitleHoldSeconds = 2;

    void start() override;
    void StartIntro();
    void EndIntro();

  private:
    Routine StartIntroAnimation();
    void loadNext(bool afterIntro);
    void setSmile(const std::string& picture);
    void fade(Graphic* g, float from, float to, float seconds);
};

}  // namespace hb
