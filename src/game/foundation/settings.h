// The player's preferences: language, look sensitivity, quality, frame rate, resolution, the three
// volumes and the remembered login. Each is stored through SaveManager and applied to the display or
// the texts when set or loaded. `load` runs after every login, so the values applied are the
// logged-in account's. Also carries a few run-time values other parts share. One per client.
#pragma once

#include <optional>
#include <string>

#include "engine/core/signal.h"
#include "engine/device/credential_store.h"
#include "engine/device/display.h"
#include "engine/device/localization.h"
#include "game/foundation/save_manager.h"

namespace hb {

class Settings {
  public:
    Settings(SaveManager& save, Display& display, Localization& texts, CredentialStore& credentials)
        : save_(save), display_(display), texts_(texts), credentials_(credentials) {}

    // Raised when the sounds or music volume changes and at every load.
    Signal<> OnVolumeChanged;

    int defaultScreenHeight = 0;
    int defaultScreenWidth = 0;
    int lastGame = 0;
    float defaultSensitivity = 0.8f;
    float sensitivity = 0;
    float MotorAccelerationFactor = 1;
    float startMotorAccelerationFactor = 1;
    float slope = 1;
    float currentSpeed = 0;
    bool logged = false;

    // Language, sensitivity, volumes (by the event), resolution, frame rate and quality, in that order.
    void Load();

    void LoadLanguage() { SetLanguage(GetCurrentLanguage()); }
    int GetCurrentLanguage() const;
    // Stores the id as given, even one outside the table (which shows English).
    void SetLanguage(int language);

    void LoadSensitivity() { sensitivity = save_.GetFloat(kSensitivity, defaultSensitivity); }
    void SetSensitivity(float value, bool store);
    float GetSensitivity() const { return sensitivity; }

    void LoadScreenResolution();
    void SetScreenResolution(int id);
    int GetScreenResolution() const { return save_.GetInt(kResolution, 0, true); }

    void LoadTargetFPS() { display_.setTargetFrameRate(frameRateFor(GetTargetFPS())); }
    void SetTargetFPS(int id);
    int GetTargetFPS() const { return save_.GetInt(kTargetFps, 0, true); }

    void SetQuality(int quality);
    int GetCurrentQuality() const { return save_.GetInt(kQuality, kDefaultQuality, true); }

    void SetSoundsVolume(float value);
    float GetSoundsVolume() const { return save_.GetFloat(kSoundsVolume, 0.5f); }
    void SetMusicVolume(float value);
    float GetMusicVolume() const { return save_.GetFloat(kMusicVolume, 0.15f); }
    void SetVoiceChatVolume(float value) { save_.SaveFloat(kVoiceVolume, value); }
    float GetVoiceChatVolume() const { return save_.GetFloat(kVoiceVolume, 1); }

    // The password goes to the secure credential storage only, never to the store.
    void RememberAccount(const std::string& log, const std::string& pass);
    std::string GetLogin() const { return save_.GetString(kLogin, false); }
    std::string GetPass() const;
    bool HaveLoginData() const { return !GetLogin().empty() && !GetPass().empty(); }
    void ClearLoginData();

    void SetMotorAccelerationFactor(float value);
    void ResetMotorAccelerationFactor() { SetMotorAccelerationFactor(startMotorAccelerationFactor); }
    void SetSlopeFactor(float newSlope);

    static std::string languageCode(int language);
    static int frameRateFor(int id);
    // Empty for id 0 (the native size) and for ids outside the table.
    static std::optional<ScreenSize> resolutionFor(int id);

    static constexpr const char* kLanguage = "Language";
    static constexpr const char* kSensitivity = "Sensitivity";
    static constexpr const char* kSoundsVolume = "SoundsVolume";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kVoiceVolume = "VoiceChatVolume";
    static constexpr const char* kQuality = "Quality";
    static constexpr const char* kTargetFps = "targetFPS";
    static constexpr const char* kResolution = "screenResolution";
    static constexpr const char* kLogin = "log";
    static constexpr const char* kPassword = "pass";
    static constexpr int kDefaultQuality = 3;

  private:
    void applyResolution(int id);

    SaveManager& save_;
    Display& display_;
    Localization& texts_;
    CredentialStore& credentials_;
};

}  // namespace hb
