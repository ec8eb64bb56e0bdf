/*
 * Connects the controls of the settings popup with the shared Settings service, which holds the
 * values. Opening the popup copies them into the controls, the setters pass a changed value back,
 * and closing sends the three volumes once more.
 */
#include "game/menu/screens/settings_screen.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/world.h"
#include "game/foundation/settings.h"

namespace hb {

void SettingsScreen::fields(RecordBuilder<SettingsScreen>& b) {
    b.field("settingsPopup", &SettingsScreen::settingsPopup)
        .field("language", &SettingsScreen::language)
        .field("graphicsQuality", &SettingsScreen::graphicsQuality)
        .field("resolutionQuality", &SettingsScreen::resolutionQuality)
        .field("targetFPS", &SettingsScreen::targetFPS)
        .field("voiceChatVolume", &SettingsScreen::voiceChatVolume)
        .field("musicVolume", &SettingsScreen::musicVolume)
        .field("soundsVolume", &SettingsScreen::soundsVolume);
}

// Looked up on each call, so the screen keeps no reference of its own.
Settings& SettingsScreen::settings() const {
    return world().service<Settings>();
}

// Reads the settings on each opening, so changes made elsewhere since the last one are shown.
void SettingsScreen::OpenSettingsPopup() {
    if (settingsPopup) settingsPopup->setActive(true);
    LoadSettings();
}

// Only the volumes are sent here; the other controls count on their setters having been called. A
// volume without its slider is left as it is.
void SettingsScreen::CloseSettingsPopup() {
    if (settingsPopup) settingsPopup->setActive(false);
    // The volumes apply once more, moved or not.
    if (voiceChatVolume) SetVoiceChatVolume(voiceChatVolume->value);
    if (musicVolume) SetMusicVolume(musicVolume->value);
    if (soundsVolume) SetSoundsVolume(soundsVolume->value);
}

void SettingsScreen::LoadSettings() {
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

// Like the setters below, it hands the number on as received, without converting it.
void SettingsScreen::SetQuality(int quality) {
    settings().SetQuality(quality);
}
void SettingsScreen::SetScreenResolution(int id) {
    settings().SetScreenResolution(id);
}
void SettingsScreen::SetTargetFPS(int id) {
    settings().SetTargetFPS(id);
}
// The parameter hides the dropdown member of the same name, so here it means the chosen number.
void SettingsScreen::SetLanguage(int language) {
    settings().SetLanguage(language);
}
// CloseSettingsPopup calls the volume setters too, so the same value can arrive twice.
void SettingsScreen::SetVoiceChatVolume(float volume) {
    settings().SetVoiceChatVolume(volume);
}
void SettingsScreen::SetMusicVolume(float volume) {
    settings().SetMusicVolume(volume);
}
void SettingsScreen::SetSoundsVolume(float volume) {
    settings().SetSoundsVolume(volume);
}

}  // namespace hb
