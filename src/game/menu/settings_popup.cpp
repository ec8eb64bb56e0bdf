/*
 * Connects the controls of the settings popup to the Settings service, which holds the values.
 * Opening reads from the service into the controls; the Set methods carry a changed value the
 * other way. The popup stores no settings itself, and each control is optional, since every handle
 * is tested before use.
 */
#include "game/menu/settings_popup.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/world.h"
#include "game/foundation/settings.h"

namespace hb {

// Registers the handles as fields and the methods as operations under the quoted names. Those
// names are separate from the C++ ones, so renaming a method does not rename its operation.
HB_DEFINE_COMPONENT(SettingsPopup, "SettingsPopup") {
    t.field("settingsPopup", &SettingsPopup::settingsPopup)
        .field("language", &SettingsPopup::language)
        .field("graphicsQuality", &SettingsPopup::graphicsQuality)
        .field("resolutionQuality", &SettingsPopup::resolutionQuality)
        .field("targetFPS", &SettingsPopup::targetFPS)
        .field("voiceChatVolume", &SettingsPopup::voiceChatVolume)
        .field("musicVolume", &SettingsPopup::musicVolume)
        .field("soundsVolume", &SettingsPopup::soundsVolume)
        .op("OpenSettingsPopup", &SettingsPopup::OpenSettingsPopup)
        .op("CloseSettingsPopup", &SettingsPopup::CloseSettingsPopup)
        .op("LoadSettings", &SettingsPopup::LoadSettings)
        .op("SetQuality", &SettingsPopup::SetQuality)
        .op("SetScreenResolution", &SettingsPopup::SetScreenResolution)
        .op("SetTargetFPS", &SettingsPopup::SetTargetFPS)
        .op("SetLanguage", &SettingsPopup::SetLanguage)
        .op("SetVoiceChatVolume", &SettingsPopup::SetVoiceChatVolume)
        .op("SetMusicVolume", &SettingsPopup::SetMusicVolume)
        .op("SetSoundsVolume", &SettingsPopup::SetSoundsVolume);
}

// Looked up on each call and not kept, so the popup holds no reference to the service.
Settings& SettingsPopup::settings() const {
    return world().service<Settings>();
}

void SettingsPopup::OpenSettingsPopup() {
    if (settingsPopup) settingsPopup->setActive(true);
    // Runs on each opening, so a setting changed elsewhere since the last one is shown correctly.
    LoadSettings();
}

// Hiding the popup leaves the sliders' values readable, so they can still be passed on below. A
// missing slider leaves its stored volume as it is.
void SettingsPopup::CloseSettingsPopup() {
    if (settingsPopup) settingsPopup->setActive(false);
    // The volumes apply once more, moved or not.
    if (voiceChatVolume) SetVoiceChatVolume(voiceChatVolume->value);
    if (musicVolume) SetMusicVolume(musicVolume->value);
    if (soundsVolume) SetSoundsVolume(soundsVolume->value);
}

void SettingsPopup::LoadSettings() {
    // Filling the controls must not write the settings back: set them without their change actions.
    Settings& s = settings();
    if (graphicsQuality) graphicsQuality->setValueWithoutNotify(s.GetCurrentQuality());
    if (resolutionQuality) resolutionQuality->setValueWithoutNotify(s.GetScreenResolution());
    if (targetFPS) targetFPS->setValueWithoutNotify(s.GetTargetFPS());
    if (voiceChatVolume) voiceChatVolume->setValueWithoutNotify(s.GetVoiceChatVolume());
    if (musicVolume) musicVolume->setValueWithoutNotify(s.GetMusicVolume());
    if (soundsVolume) soundsVolume->setValueWithoutNotify(s.GetSoundsVolume());
    if (language) language->setValueWithoutNotify(s.GetCurrentLanguage());
}

void SettingsPopup::SetQuality(int quality) {
    settings().SetQuality(quality);
}
void SettingsPopup::SetScreenResolution(int id) {
    settings().SetScreenResolution(id);
}
void SettingsPopup::SetTargetFPS(int id) {
    settings().SetTargetFPS(id);
}
// The parameter hides the language dropdown handle of the same name; inside this method the name
// means the chosen number.
void SettingsPopup::SetLanguage(int language) {
    settings().SetLanguage(language);
}
void SettingsPopup::SetVoiceChatVolume(float volume) {
    settings().SetVoiceChatVolume(volume);
}
void SettingsPopup::SetMusicVolume(float volume) {
    settings().SetMusicVolume(volume);
}
void SettingsPopup::SetSoundsVolume(float volume) {
    settings().SetSoundsVolume(volume);
}

}  // namespace hb
