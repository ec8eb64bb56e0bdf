/*
 * Maps stored option ids to concrete languages, frame rates and screen sizes, and applies them.
 * Most setters write the choice through SaveManager and apply it; loading reads the stored value,
 * or a default, and applies it the same way. Sounds and music volumes are not pushed anywhere:
 * they are stored and announced through OnVolumeChanged, so a listener has to read them back. The
 * motor factor at the end is run-time state only and is not stored.
 */
#include "game/foundation/settings.h"

namespace hb {

namespace {
// Also what id 0 gets, the id read when no frame rate was stored.
constexpr int kUnlimitedFps = 300;
}

void Settings::Load() {
    // This goes through SetLanguage, which stores as well as applies, so a language derived from
    // the system is saved by the first load.
    LoadLanguage();
    LoadSensitivity();
    OnVolumeChanged.raise();
    LoadScreenResolution();
    LoadTargetFPS();
    SetQuality(GetCurrentQuality());
}

std::string Settings::languageCode(int language) {
    switch (language) {
        case 1:
            return "ru";
        case 2:
            return "tr-TR";
        default:
            return "en";
    }
}

int Settings::frameRateFor(int id) {
    switch (id) {
        case 1:
            return 60;
        case 2:
            return 50;
        case 3:
            return 40;
        case 4:
            return 30;
        default:
            return kUnlimitedFps;
    }
}

std::optional<ScreenSize> Settings::resolutionFor(int id) {
    switch (id) {
        case 1:
            return ScreenSize{1920, 1080};
        case 2:
            return ScreenSize{1600, 900};
        case 3:
            return ScreenSize{1280, 720};
        case 4:
            return ScreenSize{1024, 576};
        case 5:
            return ScreenSize{800, 450};
        default:
            return std::nullopt;
    }
}

int Settings::GetCurrentLanguage() const {
    // A stored choice wins over the system language.
    if (save_.isSaved(kLanguage, false)) return save_.GetInt(kLanguage, 0, false);
    std::string system = display_.systemLanguage();
    // Cuts the region off: "uk-UA" and "uk_UA" both give "uk". Without a separator the search
    // returns npos and the whole string is kept.
    std::string base = system.substr(0, system.find_first_of("-_"));
    return base == "ru" || base == "uk" ? 1 : 0;
}

void Settings::SetLanguage(int language) {
    texts_.setLanguage(languageCode(language));
    save_.SaveInt(kLanguage, language, false);
}

void Settings::SetSensitivity(float value, bool store) {
    sensitivity = value;
    // With `store` false the value lasts only until the next LoadSensitivity, which reads the
    // saved one again.
    if (store) save_.SaveFloat(kSensitivity, value);
}

void Settings::LoadScreenResolution() {
    // The native size is read once and kept, so id 0 can return to it after another resolution was
    // applied.
    if (defaultScreenWidth == 0 || defaultScreenHeight == 0) {
        ScreenSize native = display_.nativeSize();
        defaultScreenWidth = native.width;
        defaultScreenHeight = native.height;
    }
    applyResolution(GetScreenResolution());
}

void Settings::applyResolution(int id) {
    if (id == 0) {
        display_.setResolution(defaultScreenWidth, defaultScreenHeight, true);
    } else if (auto size = resolutionFor(id)) {
        // An id outside the table leaves the display as it is.
        display_.setResolution(size->width, size->height, true);
    }
}

void Settings::SetScreenResolution(int id) {
    save_.SaveInt(kResolution, id, true);
    applyResolution(id);
}

void Settings::SetTargetFPS(int id) {
    save_.SaveInt(kTargetFps, id, true);
    display_.setTargetFrameRate(frameRateFor(id));
}

void Settings::SetQuality(int quality) {
    display_.setQualityLevel(quality, true);
    save_.SaveInt(kQuality, quality, true);
}

void Settings::SetSoundsVolume(float value) {
    save_.SaveFloat(kSoundsVolume, value);
    OnVolumeChanged.raise();
}

void Settings::SetMusicVolume(float value) {
    save_.SaveFloat(kMusicVolume, value);
    OnVolumeChanged.raise();
}

void Settings::RememberAccount(const std::string& log, const std::string& pass) {
    save_.SaveString(kLogin, log, false);
    credentials_.save(kPassword, pass);
}

std::string Settings::GetPass() const {
    return credentials_.load(kPassword).value_or(std::string());
}

void Settings::ClearLoginData() {
    save_.Delete(kLogin);  // the per-user form: before a login it is the plain entry
    credentials_.remove(kPassword);
}

// The unscaled speed is kept so that a new slope applies to it and not to the last product: speed
// 2 with slope 0.5 gives 1, and slope 1 then gives 2 again.
void Settings::SetMotorAccelerationFactor(float value) {
    currentSpeed = value;
    MotorAccelerationFactor = currentSpeed * slope;
}

void Settings::SetSlopeFactor(float newSlope) {
    slope = newSlope;
    SetMotorAccelerationFactor(currentSpeed);
}

}  // namespace hb
