#include "game/foundation/settings.h"

namespace hb {

namespace {
constexpr int kUnlimitedFps = 300;
}

void Settings::load() {
    loadLanguage();
    loadSensitivity();
    onVolumeChanged.raise();
    loadScreenResolution();
    loadTargetFPS();
    setQuality(getCurrentQuality());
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

int Settings::getCurrentLanguage() const {
    if (save_.isSaved(kLanguage, false)) return save_.getInt(kLanguage, 0, false);
    std::string system = display_.systemLanguage();
    std::string base = system.substr(0, system.find_first_of("-_"));
    return base == "ru" || base == "uk" ? 1 : 0;
}

void Settings::setLanguage(int language) {
    texts_.setLanguage(languageCode(language));
    save_.saveInt(kLanguage, language, false);
}

void Settings::setSensitivity(float value, bool store) {
    sensitivity = value;
    if (store) save_.saveFloat(kSensitivity, value);
}

void Settings::loadScreenResolution() {
    if (defaultScreenWidth == 0 || defaultScreenHeigh == 0) {
        ScreenSize native = display_.nativeSize();
        defaultScreenWidth = native.width;
        defaultScreenHeigh = native.height;
    }
    applyResolution(getScreenResolution());
}

void Settings::applyResolution(int id) {
    if (id == 0) {
        display_.setResolution(defaultScreenWidth, defaultScreenHeigh, true);
    } else if (auto size = resolutionFor(id)) {
        display_.setResolution(size->width, size->height, true);
    }
}

void Settings::setScreenResolution(int id) {
    save_.saveInt(kResolution, id, true);
    applyResolution(id);
}

void Settings::setTargetFPS(int id) {
    save_.saveInt(kTargetFps, id, true);
    display_.setTargetFrameRate(frameRateFor(id));
}

void Settings::setQuality(int quality) {
    display_.setQualityLevel(quality, true);
    save_.saveInt(kQuality, quality, true);
}

void Settings::setSoundsVolume(float value) {
    save_.saveFloat(kSoundsVolume, value);
    onVolumeChanged.raise();
}

void Settings::setMusicVolume(float value) {
    save_.saveFloat(kMusicVolume, value);
    onVolumeChanged.raise();
}

void Settings::rememberAccount(const std::string& log, const std::string& pass) {
    save_.saveString(kLogin, log, false);
    credentials_.save(kPassword, pass);
}

std::string Settings::getPass() const {
    return credentials_.load(kPassword).value_or(std::string());
}

void Settings::clearLoginData() {
    save_.deleteKey(kLogin);  // the per-user form: before a login it is the plain entry
    credentials_.remove(kPassword);
}

void Settings::setMotorAccelerationFactor(float value) {
    currentSpeed = value;
    motorAccelerationFactor = currentSpeed * slope;
}

void Settings::setSlopeFactor(float newSlope) {
    slope = newSlope;
    setMotorAccelerationFactor(currentSpeed);
}

}  // namespace hb
