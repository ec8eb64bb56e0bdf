// The rules of the profile, leaderboard and message screens that do not need a scene: levels, the
// activity record other players' profiles carry, the place a leaderboard row reads, and what a
// stored message shows as a bubble.
#include <gtest/gtest.h>

#include "game/menu/screens/leaderboard_screen.h"
#include "game/menu/screens/messages_screen.h"
#include "game/menu/screens/profile_screen.h"

namespace hb {
namespace {

TEST(ProfileScreen, LevelIsTheThousandsOfExperience) {
    struct Case {
        int64_t xp;
        int level;
    };
    for (Case c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{2999, 2}, Case{3000, 3}, Case{-5, 0}})
        EXPECT_EQ(ProfileScreen::ConvertXPtoLevel(c.xp), c.level) << c.xp;
}

TEST(ProfileScreen, ActivityIsAnObjectOfWholeNumbers) {
    auto a = ProfileScreen::ActivityFromString(R"({"MD": 5, "HG": 2})");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->at("MD"), 5);
    EXPECT_EQ(a->at("HG"), 2);
    EXPECT_FALSE(a->contains("DM"));
    for (const char* bad : {"", "[1, 2]", "5", R"({"MD": "5"})", R"({"MD": 1.5})", "{broken", "null"})
        EXPECT_FALSE(ProfileScreen::ActivityFromString(bad)) << bad;
    EXPECT_TRUE(ProfileScreen::ActivityFromString("{}"));
}

TEST(LeaderboardScreen, PlacesCountFromOne) {
    EXPECT_EQ(LeaderboardPlayersListElement::placeText(0), "#1");
    EXPECT_EQ(LeaderboardPlayersListElement::placeText(19), "#20");
}

TEST(MessagesScreen, WhatAStoredMessageShows) {
    struct Case {
        const char* stored;
        bool shown, sticker;
        const char* body;
    };
    for (Case c :
         {Case{"/hello", true, false, "hello"}, Case{"*3", true, true, "3"},
          Case{"*x", true, true, "x"},  // a sticker it does not know: a bubble without a picture
          Case{"plain", true, false, "plain"}, Case{"", false, false, ""}, Case{"/", false, false, ""},
          Case{"*", false, false, ""}, Case{"/   ", false, false, ""}}) {
        auto m = MessagesScreen::readMessage(c.stored);
        ASSERT_EQ(m.has_value(), c.shown) << c.stored;
        if (!m) continue;
        EXPECT_EQ(m->sticker, c.sticker) << c.stored;
        EXPECT_EQ(m->body, c.body) << c.stored;
    }
}

}  // namespace
}  // namespace hb
