// The settings popup of the menu: graphics quality, screen resolution, frame-rate cap, the three volumes
// and the language. Opening it fills the controls from the stored settings; while it is open each
// control applies its value at once; closing it applies the three volumes once more.
#pragma once

#include "engine/scene/field_codec.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class Settings;

class SettingsScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    Handle<Object> settingsPopup;
    Handle<Dropdown> language;
    Handle<Dropdown> graphicsQuality;
    Handle<Dropdown> resolutionQuality;
    Handle<Dropdown> targetFPS;
    Handle<Slider> voiceChatVolume;
    Handle<Slider> musicVolume;
    Handle<Slider> soundsVolume;
    static void fields(RecordBuilder<SettingsScreen>& b);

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
