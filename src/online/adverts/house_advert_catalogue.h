// The house adverts authored in data/adverts: which advert plays for each unit id, for how long and
// what a rewarded one grants, plus the three unit ids the game asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/data.h"
#include "engine/core/math.h"

namespace hb::online {

enum class AdvertKind { Interstitial, Rewarded, RewardedInterstitial };

struct AdvertReward {
    std::string type;
    int amount = 0;
};

struct HouseAdvert {
    std::string unit;
    AdvertKind kind = AdvertKind::Interstitial;
    float seconds = 5;
    std::string title, tagline;  // locale keys
    Color colour{0.18f, 0.56f, 1, 1};
    AdvertReward reward;
};

struct HouseAdvertCatalogue {
    std::string interstitialUnit, rewardedUnit, rewardedInterstitialUnit;
    std::vector<HouseAdvert> adverts;

    const HouseAdvert* find(const std::string& unit) const;
    // Throws DataError with file and line on a faulty file.
    static HouseAdvertCatalogue read(const Data& file);
    static HouseAdvertCatalogue load(const std::string& path);
};

}  // namespace hb::online
