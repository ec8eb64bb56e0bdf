/*
 * Reads the house advert file into a catalogue and checks it while reading, so a faulty entry is
 * reported at its place in the file and not when an advert is asked for. load() parses the file
 * and passes it to read(), which uses find() for its own checks on the half-built list.
 */
#include "online/adverts/house_advert_catalogue.h"

namespace hb::online {

namespace {
constexpr float kMaxSeconds = 120;
}

// A linear search by exact unit id, null when there is none. The pointer goes into the adverts
// vector, so adding an entry or destroying the catalogue invalidates it.
const HouseAdvert* HouseAdvertCatalogue::find(const std::string& unit) const {
    for (const auto& a : adverts)
        if (a.unit == unit) return &a;
    return nullptr;
}

HouseAdvertCatalogue HouseAdvertCatalogue::read(const Data& file) {
    file.requireKeys({"units", "adverts"});
    HouseAdvertCatalogue c;
    const Data& units = file.at("units");
    units.requireKeys({"interstitial", "rewarded", "rewardedInterstitial"});
    c.interstitialUnit = units.at("interstitial").text();
    c.rewardedUnit = units.at("rewarded").text();
    c.rewardedInterstitialUnit = units.at("rewardedInterstitial").text();
    for (const Data& d : file.at("adverts").items()) {
        d.requireKeys({"unit", "kind", "seconds", "title", "tagline", "colour", "reward"});
        HouseAdvert a;
        a.unit = d.at("unit").text();
        const std::string& kind = d.at("kind").text();
        if (kind == "Interstitial")
            a.kind = AdvertKind::Interstitial;
        else if (kind == "Rewarded")
            a.kind = AdvertKind::Rewarded;
        else if (kind == "RewardedInterstitial")
            a.kind = AdvertKind::RewardedInterstitial;
        else
            d.at("kind").fail("kind is Interstitial, Rewarded or RewardedInterstitial");
        a.seconds = d.at("seconds").asFloat();
        // Written as a negated range so that NaN fails too: 0 is refused, 120 passes and 120.5 is
        // refused.
        if (!(a.seconds > 0 && a.seconds <= kMaxSeconds)) d.at("seconds").fail("seconds must be in (0, 120]");
        a.title = d.at("title").text();
        a.tagline = d.at("tagline").text();
        a.colour = d.at("colour").asColor();
        if (const Data* r = d.find("reward")) {
            r->requireKeys({"type", "amount"});
            a.reward = {r->at("type").text(), r->at("amount").asInt()};
        } else if (a.kind != AdvertKind::Interstitial) {
            d.fail("a rewarded advert needs a reward");
        }
        // Checked before the push, so the entry can't match itself. find() returns the first
        // match, so a second entry with the same unit could never play.
        if (c.find(a.unit)) d.at("unit").fail("unit " + a.unit + " is listed twice");
        c.adverts.push_back(std::move(a));
    }
    // Runs after all adverts are read, as the units may name any of them.
    for (const auto* unit : {&c.interstitialUnit, &c.rewardedUnit, &c.rewardedInterstitialUnit})
        if (!c.find(*unit)) units.fail("unit " + *unit + " has no advert");
    return c;
}

HouseAdvertCatalogue HouseAdvertCatalogue::load(const std::string& path) {
    return read(Data::parseFile(path));
}

}  // namespace hb::online
