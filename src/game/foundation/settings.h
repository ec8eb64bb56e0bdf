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
    Signal<> onVolumeChanged;

    int defaultScreenHeigh = 0;
    int defaultScreenWidth = 0;
    int lastGame = 0;
    float defaultSensetivity = 0.8f;
    float sensitivity = 0;
    float motorAccelerationFactor = 1;
    float startMotorAccelerationFactor = 1;
    float slope = 1;
    float currentSpeed = 0;
    bool logged = false;

    // Language, sensitivity, volumes (by the event), resolution, frame rate and quality, in that order.
    void load();

    void loadLanguage() { setLanguage(getCurrentLanguage()); }
    int getCurrentLanguage() const;
    // Stores the id as given, even one outside the table (which shows English).
    void setLanguage(int language);

    void loadSensitivity() { sensitivity = save_.getFloat(kSensitivity, defaultSensetivity); }
    void setSensitivity(float value, bool store);
    float getSensitivity() const { return sensitivity; }

    void loadScreenResolution();
    void setScreenResolution(int id);
    int getScreenResolution() const { return save_.getInt(kResolution, 0, true); }

    void loadTargetFPS() { display_.setTargetFrameRate(frameRateFor(getTargetFPS())); }
    void setTargetFPS(int id);
    int getTargetFPS() const { return save_.getInt(kTargetFps, 0, true); }

    void setQuality(int quality);
    int getCurrentQuality() const { return save_.getInt(kQuality, kDefaultQuality, true); }

    void setSoundsVolume(float value);
    float getSoundsVolume() const { return save_.getFloat(kSoundsVolume, 0.5f); }
    void setMusicVolume(float value);
    float getMusicVolume() const { return save_.getFloat(kMusicVolume, 0.15f); }
    void setVoiceChatVolume(float value) { save_.saveFloat(kVoiceVolume, value); }
    float getVoiceChatVolume() const { return save_.getFloat(kVoiceVolume, 1); }

    // The password goes to the secure credential storage only, never to the store.
    void rememberAccount(const std::string& log, const std::string& pass);
    std::string getLogin() const { return save_.getString(kLogin, false); }
    std::string getPass() const;
    bool haveLoginData() const { return !getLogin().empty() && !getPass().empty(); }
    void clearLoginData();

    void setMotorAccelerationFactor(float value);
    void resetMotorAccelerationFactor() { setMotorAccelerationFactor(startMotorAccelerationFactor); }
    void setSlopeFactor(float newSlope);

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
