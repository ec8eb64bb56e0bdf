// The screen settings that the player's preferences apply: frame rate, vertical sync, resolution,
// quality level and sleep time-out, and what the system says about itself (native size, language).
// The application implements it over its window; HeadlessDisplay records the settings for tests and
// servers. It also draws pictures off screen (the menu's item icons) where there is a renderer.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace hb {

struct Image;
class World;
class Camera;

struct ScreenSize {
    int width = 0, height = 0;
    bool operator==(const ScreenSize&) const = default;
};

class Display {
  public:
    virtual ~Display() = default;
    virtual void setTargetFrameRate(int framesPerSecond) = 0;
    virtual int targetFrameRate() const = 0;
    virtual void setVerticalSync(bool on) = 0;
    virtual void setResolution(int width, int height, bool fullScreen) = 0;
    virtual ScreenSize resolution() const = 0;
    // The size of the screen itself, whatever the window's size.
    virtual ScreenSize nativeSize() const = 0;
    virtual const std::vector<std::string>& qualityNames() const = 0;
    // `expensive`: also apply the changes that stall a frame (anti-aliasing, shadow maps).
    virtual void setQualityLevel(int level, bool expensive) = 0;
    virtual int qualityLevel() const = 0;
    // The system's language as a code such as "en", "ru" or "uk".
    virtual std::string systemLanguage() const = 0;
    // Seconds before the screen may sleep; kNeverSleep keeps it awake.
    virtual void setSleepTimeout(int seconds) = 0;
    // Draws what one camera of the world sees into a picture of that size, leaving what the camera
    // does not cover see-through. Null where nothing can be drawn (no window, a server, a test).
    virtual std::shared_ptr<const Image> drawPicture(World&, Camera&, int /*width*/, int /*height*/) {
        return nullptr;
    }

    static constexpr int kNeverSleep = -1;
};

class HeadlessDisplay : public Display {
  public:
    explicit HeadlessDisplay(ScreenSize native = {1920, 1080}, std::string language = "en")
        : native_(native), current_(native), language_(std::move(language)) {}

    void setTargetFrameRate(int fps) override { frameRate_ = fps; }
    int targetFrameRate() const override { return frameRate_; }
    void setVerticalSync(bool on) override { vsync_ = on; }
    void setResolution(int width, int height, bool fullScreen) override {
        current_ = {width, height};
        fullScreen_ = fullScreen;
    }
    ScreenSize resolution() const override { return current_; }
    bool fullScreen() const { return fullScreen_; }
    ScreenSize nativeSize() const override { return native_; }
    void setNativeSize(ScreenSize s) { native_ = s; }
    const std::vector<std::string>& qualityNames() const override { return names_; }
    void setQualityLevel(int level, bool) override {
        quality_ = level < 0                                  ? 0
                   : level >= static_cast<int>(names_.size()) ? static_cast<int>(names_.size()) - 1
                                                              : level;
    }
    int qualityLevel() const override { return quality_; }
    std::string systemLanguage() const override { return language_; }
    void setSystemLanguage(std::string code) { language_ = std::move(code); }
    void setSleepTimeout(int seconds) override { sleepTimeout_ = seconds; }
    int sleepTimeout() const { return sleepTimeout_; }

  private:
    ScreenSize native_, current_;
    std::string language_;
    std::vector<std::string> names_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int frameRate_ = -1;
    bool vsync_ = true;
    bool fullScreen_ = true;
    int quality_ = 3;
    int sleepTimeout_ = 0;
};

}  // namespace hb
