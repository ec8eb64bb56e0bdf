// The shop's and the deals' rules that need no screen: the advert counter as stored data leaves it,
// the countdown texts, the page a deal opens and the order of the promotion banners.
#include <gtest/gtest.h>

#include "engine/device/date_text.h"
#include "game/menu/screens/deals_screen.h"
#include "game/menu/screens/shop_screen.h"

namespace hb {
namespace {

TEST(AdCounter, OnlyAPauseStillRunningKeepsTheAdvertsOff) {
    const int64_t now = 1798761600;
    struct Case {
        const char* what;
        int views;
        std::string timeout;
        ShopScreen::AdCounter want;
    };
    const std::vector<Case> cases = {
        {"below the limit", 2, "", {2, 0}},
        {"below the limit, an old pause is ignored", 4, isoDate(now + 100), {4, 0}},
        {"a pause running", 5, isoDate(now + 600), {5, now + 600}},
        {"over the limit is the limit", 9, isoDate(now + 600), {5, now + 600}},
        {"a pause over", 5, isoDate(now - 1), {0, 0}},
        {"a pause ending now", 5, isoDate(now), {0, 0}},
        // Stored data that would otherwise keep the buttons off for good.
        {"no end stored", 5, "", {0, 0}},
        {"an end in a local date form", 5, "12/31/2026 11:00:00 PM", {0, 0}},
        {"an end that is no date", 5, "soon", {0, 0}},
        {"a negative count", -3, "", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShopScreen::ReadAdCounter(c.views, c.timeout, 5, now), c.want);
    }
}

TEST(AdCounter, TextsOfTheCountAndThePause) {
    EXPECT_EQ(ShopScreen::AdCountText(5, 3), "2 / 5");
    EXPECT_EQ(ShopScreen::AdCountText(5, 0), "5 / 5");
    EXPECT_EQ(ShopScreen::PauseText(309), "05:09");
    EXPECT_EQ(ShopScreen::PauseText(3599), "59:59");
    EXPECT_EQ(ShopScreen::PauseText(3600), "01:00:00");
}

TEST(SpecialDeal, CountdownReadsDaysThenTheTimeOfDay) {
    EXPECT_EQ(DealsScreen::GetTimer(3 * 3600 + 4 * 60 + 5), "03:04:05");
    EXPECT_EQ(DealsScreen::GetTimer(2 * 86400 + 3 * 3600 + 4 * 60 + 5), "2d 03:04:05");
    // The day mark is the language's; Russian puts its abbreviation after the number.
    EXPECT_EQ(DealsScreen::GetTimer(2 * 86400 + 5, "{0}д."), "2д. 00:00:05");
    // Four days less one hour before the end of a five-day offer: 1 March 10:00 to 5 March 09:00.
    EXPECT_EQ(DealsScreen::GetTimer(DealsScreen::kDealSeconds - (4 * 86400 - 3600)), "1d 01:00:00");
    EXPECT_EQ(DealsScreen::GetTimer(1), "00:00:01");
}

TEST(Deals, ALinkStaysOnePieceOfItsServicesAddress) {
    const std::vector<std::string> services = {"https://a.example/",     "https://b.example/",
                                               "https://video.example/", "https://photo.example/",
                                               "https://chat.example/",  "http://t.example/"};
    auto deal = [](Deal::Type type, std::string link) {
        Deal d;
        d.type = type;
        d.link = std::move(link);
        return d;
    };
    struct Case {
        Deal deal;
        std::optional<std::string> want;
    };
    const std::vector<Case> cases = {
        {deal(Deal::Type::video, "abc_D-1"), "https://video.example/watch?v=abc_D-1/"},
        {deal(Deal::Type::photos, "hubbub.game"), "https://photo.example/hubbub.game/"},
        {deal(Deal::Type::chatServer, "xyz"), "https://chat.example/invite/xyz"},
        {deal(Deal::Type::channel, "hubbub"), "http://t.example/hubbub"},
        // A link cannot leave its place: no new path, query, host or scheme.
        {deal(Deal::Type::video, "x&list=1"), "https://video.example/watch?v=x%26list%3D1/"},
        {deal(Deal::Type::photos, "../../evil.example/"), "https://photo.example/..%2F..%2Fevil.example%2F/"},
        {deal(Deal::Type::channel, "@evil.example"), "http://t.example/%40evil.example"},
        {deal(Deal::Type::chatServer, "a b\n"), "https://chat.example/invite/a%20b%0A"},
        // These open nothing.
        {deal(Deal::Type::community, "x"), std::nullopt},
        {deal(Deal::Type::friendsPage, "x"), std::nullopt},
        {deal(Deal::Type::all, "x"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deal.link);
        EXPECT_EQ(DealsScreen::DealAddress(c.deal, services), c.want);
    }
    // Only web addresses are opened; an unset service opens nothing.
    for (std::string service :
         {"", "file:///etc/passwd", "javascript:alert(1)//", "mailto:a@b.c?x=", "ftp://x/"}) {
        SCOPED_TRACE(service);
        std::vector<std::string> only(6, service);
        EXPECT_EQ(DealsScreen::DealAddress(deal(Deal::Type::channel, "x"), only), std::nullopt);
    }
}

TEST(Promotions, TheRotationGoesRoundTheAvailableBanners) {
    // Banners 0, 1, 2 with 0 switched off: 1, 2, 1, 2.
    std::vector<int> available = {1, 2};
    int current = 1;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(current);
        current = DealsScreen::NextPromotion(available, current);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(DealsScreen::NextPromotion({2}, 2), 2);
    EXPECT_EQ(DealsScreen::NextPromotion({0, 1, 2}, 2), 0);
    // The current one switched off: the next above it.
    EXPECT_EQ(DealsScreen::NextPromotion({1, 2}, 0), 1);
}

}  // namespace
}  // namespace hb
