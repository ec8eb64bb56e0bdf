/*
 * Plays a timed sequence of fading lines and pictures, then a title, and loads the following
 * scene. `start` loads the language and either launches the routine or skips to scene 1. The
 * routine runs each line as two equal waits matched to its fades and hands over to `EndIntro`,
 * which starts the closing tweens, stores the flag and schedules the scene change. Tweens run
 * alongside the code that starts them, so they hold handles and check them at each step.
 */
#include "game/menu/intro.h"

#include "engine/device/localization.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/save_manager.h"
#include "game/foundation/settings.h"

namespace hb {

namespace {
Color blend(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
}  // namespace

void Intro::IntroElement::fields(RecordBuilder<IntroElement>& b) {
    b.field("smile", &IntroElement::smile).field("delay", &IntroElement::delay);
}

HB_DEFINE_COMPONENT(Intro, "Intro") {
    t.field("introInfo", &Intro::introInfo)
        .field("smile", &Intro::smile)
        .field("background", &Intro::background)
        .field("introElements", &Intro::introElements)
        .field("introInfoDelay", &Intro::introInfoDelay)
        .field("introTextColor", &Intro::introTextColor)
        .field("test", &Intro::test)
        .field("nextScene", &Intro::nextScene)
        .op("StartIntro", &Intro::StartIntro)
        .op("EndIntro", &Intro::EndIntro);
}

// The language is loaded first because the lines are looked up as the sequence runs. `test` forces
// the intro whatever the stored flag says.
void Intro::start() {
    world().service<Settings>().LoadLanguage();
    // Before any login the per-user key is the plain key: one entry for the device.
    bool shown = world().service<SaveManager>().GetBool(kShownKey, true);
    if (!shown || test)
        StartIntro();
    else
        loadNext(false);
}

void Intro::StartIntro() {
    startRoutine(StartIntroAnimation(), "StartIntroAnimation");
}

// `nextScene` counts only after the intro; a skipped intro goes to scene 1 even when `nextScene`
// is set.
void Intro::loadNext(bool afterIntro) {
    if (afterIntro && !nextScene.empty())
        world().loadScene(nextScene);
    else
        world().loadScene(1);
}

// The graphic's actual type decides how the string is used: as markup for a text, as a sprite name
// for an image. Another kind of graphic is left as it is.
void Intro::setSmile(const std::string& picture) {
    if (!smile) return;
    if (auto* t = dynamic_cast<Text*>(smile.get()))
        t->text = picture;
    else if (auto* img = dynamic_cast<UiImage*>(smile.get()))
        img->sprite = picture;
}

// The starting alpha is set at once, so nothing shows at its old alpha before the first tween
// step. From 1 to 0, a quarter of the way through gives 0.75.
void Intro::fade(Graphic* g, float from, float to, float seconds) {
    if (!g) return;
    Handle<Graphic> h = g;
    g->color.a = from;
    tween(seconds, [h, from, to](float t) {
        if (h) h->color.a = from + (to - from) * t;
    });
}

Routine Intro::StartIntroAnimation() {
    if (background) {
        background->object().setActive(true);
        background->color = {0, 0, 0, 1};
    }
    if (introInfo) introInfo->color.a = 0;
    if (smile) smile->color.a = 0;
    const Localization& texts = world().service<Localization>();
    for (size_t i = 0; i < introElements.size(); ++i) {
        // This reference is used across the waits below, so `introElements` must not be resized
        // while the routine runs.
        const IntroElement& line = introElements[i];
        // The default delay of 3.5 gives 1.75 seconds in and 1.75 out.
        float half = line.delay * 0.5f;
        bool picture = !line.smile.empty();
        if (introInfo) introInfo->text = texts.text("intro" + std::to_string(i));
        // A line without a picture leaves the last one transparent.
        if (picture) setSmile(line.smile);
        if (picture) fade(smile.get(), 0, 1, half);
        fade(introInfo.get(), 0, 1, half);
        // The wait equals the fade's length, so the fade out does not start while the fade in
        // still drives the same alpha.
        co_await wait(half);
        if (picture) fade(smile.get(), 1, 0, half);
        fade(introInfo.get(), 1, 0, half);
        co_await wait(half);
    }
    // With no elements the loop is skipped and the title comes at once.
    EndIntro();
}

void Intro::EndIntro() {
    if (background) {
        Handle<UiImage> bg = background;
        Color from = bg->color;
        tween(introInfoDelay * 0.5f, [bg, from](float t) {
            if (bg) bg->color = blend(from, Color{1, 1, 1, 1}, t);
        });
    }
    if (smile) smile->color.a = 0;
    if (introInfo) {
        Handle<Text> info = introInfo;
        info->text = "<size=210><b>Hubbub</b></size>";
        // The title stands alone: centred where the lines sat beside their pictures.
        if (auto* rt = info->object().get<RectTransform>()) rt->anchoredPosition = {0, 0};
        Color from = info->color;
        Color to = introTextColor;
        // Two tweens share this colour: this one puts back the alpha it found and leaves it to the
        // slower one below. With `introInfoDelay` at 2, the hue settles in 0.5 seconds and the
        // alpha in 1; without the restore, `blend` would write its own alpha too.
        tween(introInfoDelay * 0.25f, [info, from, to](float t) {
            if (!info) return;
            float a = info->color.a;
            info->color = blend(from, to, t);
            info->color.a = a;
        });
        tween(introInfoDelay * 0.5f, [info, from](float t) {
            if (info) info->color.a = from.a + (1 - from.a) * t;
        });
    }
    world().service<SaveManager>().SaveBool(kShownKey, true, true);
    world().log().info("End");
    // The flag is already stored here, so quitting while the title is held does not undo it.
    after(kTitleHoldSeconds, [this] { loadNext(true); });
}

}  // namespace hb
