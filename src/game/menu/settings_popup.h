// The menu's settings popup: graphics quality, screen resolution, frame-rate cap, the three volumes
// and the language. Opening it fills the controls from the stored settings; while it is open each
// control applies its value at once; closing it applies the three volumes once more.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"

namespace hb {

class Settings;

class SettingsPopup : public Component {
    HB_COMPONENT(SettingsPopup)
  public:
    Handle<Object> settingsPopup;
    Handle<Dropdown> language;
    Handle<Dropdown> graphicsQuality;
    Handle<Dropdown> resolutionQuality;
    Handle<Dropdown> targetFPS;
    Handle<Slider> voiceChatVolume;
    Handle<Slider> musicVolume;
    Handle<Slider> soundsVolume;

    void OpenSettingsPopup();
    void CloseSettingsPopup();
    // Quality, resolution, frame rate, then the voice, music and sound volumes, then the language.
    void LoadSettings();

    void SetQuality(int quality);
    void SetScreenResolution(int id);
    void SetTargetFPS(int id);
    void SetLanguage(int language);
    void SetVoiceChatVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSoundsVolume(float volume);

  private:
    Settings& settings() const;
};

}  // namespace hb
