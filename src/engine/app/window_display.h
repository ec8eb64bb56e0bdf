// The Display that the player's settings apply to, over the game's window: frame-rate cap, vertical
// sync, the resolution that the world is drawn at, the quality level and what the system says.
// On a desktop the window stays a window unless the game was started with --fullscreen: a chosen
// resolution sizes what is drawn, not the window.
#pragma once

#include "engine/device/display.h"

namespace hb {

class Window;
class Renderer;

class WindowDisplay final : public Display {
  public:
    WindowDisplay(Window& window, Renderer& renderer);

    void setTargetFrameRate(int framesPerSecond) override { frameRate_ = framesPerSecond; }
    int targetFrameRate() const override { return frameRate_; }
    void setVerticalSync(bool on) override;
    void setResolution(int width, int height, bool fullScreen) override;
    ScreenSize resolution() const override;
    ScreenSize nativeSize() const override;
    const std::vector<std::string>& qualityNames() const override { return names_; }
    void setQualityLevel(int level, bool expensive) override;
    int qualityLevel() const override;
    std::string systemLanguage() const override;
    void setSleepTimeout(int seconds) override;
    std::shared_ptr<const Image> drawPicture(World& world, Camera& camera, int width, int height) override;

  private:
    Window& window_;
    Renderer& renderer_;
    std::vector<std::string> names_;
    int frameRate_ = -1;
};

}  // namespace hb
