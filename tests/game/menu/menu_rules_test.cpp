// The menu's rules that need no screen: what the login screens say about each failure, the
// registration's own checks, and how a room of the lobby is read whatever its properties hold.
#include <gtest/gtest.h>

#include "engine/device/bad_word_filter.h"
#include "game/menu/login_errors.h"
#include "game/menu/room_listing.h"
#include "game/menu/screens/account_screen.h"

namespace hb {
namespace {

using E = BackendError;

// The same code is read differently per step, so the table is keyed on both. InvalidEmailAddress
// marks the e-mail field under Registration, gives the separate key InvalidEmailAddress0 with no
// marker under Recovery, and falls to SomethingWentWrong under Login.
TEST(LoginErrors, EachCodeShowsItsMessageOnItsFields) {
    struct Case {
        LoginStep step;
        E code;
        std::string key;
        // Compared as a whole vector, so order and count both matter; an empty list means the
        // message is shown with no field marked.
        std::vector<int> markers;
    };
    const std::vector<Case> cases = {
        {LoginStep::Login, E::AccountNotFound, "AccountNotFound", {kMarkLoginName, kMarkLoginPassword}},
        {LoginStep::Login, E::AccountBanned, "AccountBanned", {}},
        {LoginStep::Login, E::InvalidUsernameOrPassword, "InvalidUsernameOrPassword", {0, 1}},
        {LoginStep::Login, E::AccountDeleted, "AccountDeleted", {}},
        {LoginStep::Registration, E::InvalidEmailAddress, "InvalidEmailAddress", {kMarkRegisterEmail}},
        {LoginStep::Registration, E::EmailAddressNotAvailable, "EmailAddressNotAvailable", {3}},
        {LoginStep::Registration, E::InvalidUsername, "InvalidUsername", {kMarkRegisterName}},
        {LoginStep::Registration, E::InvalidPassword, "InvalidPassword", {kMarkRegisterPassword}},
        {LoginStep::Registration, E::UsernameNotAvailable, "UsernameNotAvailable", {2}},
        {LoginStep::Registration, E::NameNotAvailable, "NameNotAvailable", {2}},
        {LoginStep::Registration, E::ProfaneDisplayName, "ProfaneDisplayName", {2}},
        {LoginStep::Recovery, E::NoContactEmailAddressFound, "NoContactEmailAddressFound", {}},
        {LoginStep::Recovery, E::InvalidEmailAddress, "InvalidEmailAddress0", {}},
        // A code meant for another screen marks nothing there.
        {LoginStep::Login, E::InvalidEmailAddress, "SomethingWentWrong", {}},
        // No answer at all still tells the player.
        {LoginStep::Login, E::Unreachable, "ServerUnreachable", {}},
        {LoginStep::Registration, E::BadAnswer, "ServerUnreachable", {}},
        {LoginStep::Recovery, E::Internal, "SomethingWentWrong", {}},
    };
    for (const auto& c : cases) {
        // The code alone does not name a row, since some codes stand under several steps; the key
        // printed by a failed comparison tells them apart.
        SCOPED_TRACE(static_cast<int>(c.code));
        LoginErrorView view = loginErrorView(c.step, c.code);
        EXPECT_EQ(view.key, c.key);
        EXPECT_EQ(view.markers, c.markers);
    }
}

// Rows sit on both sides of each limit: a name of 4 to 15 letters passes while 3 and 16 fail, and
// a password of 7 to 34 characters passes while 6 and 35 fail.
TEST(LoginErrors, RegistrationChecksInOrder) {
    // "so rude" has 7 characters, well within the name's length limits, so its row shows that a
    // listed word is found inside a longer name.
    BadWordFilter filter({"rude"});
    // Valid values for the fields a row is not about, so that its error can come only from the
    // field it changes. The password is exactly the shortest one accepted.
    const std::string okName = "anna", okPass = "1234567", okMail = "a@b.c";
    struct Case {
        std::string user, pass, mail;
        E want;
    };
    const std::vector<Case> cases = {
        {"ann", okPass, okMail, E::InvalidUsername},
        {okName, okPass, okMail, E::None},
        {std::string(15, 'a'), okPass, okMail, E::None},
        {std::string(16, 'a'), okPass, okMail, E::InvalidUsername},
        // Letters, not bytes: four Cyrillic letters are a name.
        {"Анна", okPass, okMail, E::None},
        {"so rude", okPass, okMail, E::InvalidUsername},
        // The e-mail is checked before the password.
        {okName, "123", "", E::InvalidEmailAddress},
        {okName, "123456", okMail, E::InvalidPassword},
        {okName, std::string(34, 'p'), okMail, E::None},
        {okName, std::string(35, 'p'), okMail, E::InvalidPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user + " / " + c.pass + " / " + c.mail);
        EXPECT_EQ(checkRegistration(c.user, c.pass, c.mail, &filter), c.want);
    }
}

// Builds a room whose only varying part is its property table; the name and the player counts are
// fields of the room itself and stay fixed.
room::RoomInfo roomWith(room::PropertyTable props) {
    room::RoomInfo info;
    info.name = "Server 123";
    info.playerCount = 3;
    info.maxPlayers = 10;
    info.lobbyProps = std::move(props);
    return info;
}

// The property values are built with explicit types because the reader goes by the type held: a
// number under GameMode is not turned into text, it gives the fallback.
TEST(RoomListing, ReadsWhatIsThereAndFallsBackOnTheRest) {
    RoomListing full = readRoomListing(roomWith({{"GameMode", std::string("DeathMatch")},
                                                 {"MapName", std::string("Yard")},
                                                 {"GameSubMode", std::string("Normal")},
                                                 {"RoundDuration", int32_t{2}},
                                                 {"Language", int32_t{1}}}));
    EXPECT_EQ(full.gameMode, "DeathMatch");
    EXPECT_EQ(full.mapName, "Yard");
    EXPECT_EQ(full.roundDuration, 2);
    EXPECT_EQ(full.language, 1);
    // The count comes from the room's own playerCount, so it is there even though no property
    // carries it.
    EXPECT_EQ(full.players, 3);

    // Missing keys and values of the wrong type give the fallbacks, never a throw.
    RoomListing bad = readRoomListing(roomWith({{"GameMode", int32_t{4}},
                                                {"MapName", true},
                                                {"RoundDuration", std::string("long")},
                                                {"Language", int32_t{-7}}}));
    EXPECT_EQ(bad.gameMode, "");
    EXPECT_EQ(bad.mapName, "");
    // Checked through the label, so the fallback number itself is left open as long as it is none
    // of the three known lengths.
    EXPECT_EQ(roundDurationLabel(bad.roundDuration), "-");
    // -7 has the right type but is no usable language, so the value's range is checked as well as
    // its type.
    EXPECT_EQ(bad.language, 0);
    EXPECT_EQ(readRoomListing(roomWith({})).subMode, "");
}

// The result is an index into the given list, or -1, which a caller must test before indexing. The
// match is exact: a different case or a trailing space is enough to miss.
TEST(RoomListing, MapsAreLookedUpNeverTakenAsPaths) {
    const std::vector<std::string> maps = {"Yard", "Village"};
    EXPECT_EQ(findMapIndex(maps, "Village"), 1);
    // "Launcher" is a real scene, the one the menu tests load, yet it is refused because it is not
    // in the list.
    for (const char* name : {"", "yard", "../Launcher", "Launcher", "Yard/../../x", "Yard "})
        EXPECT_EQ(findMapIndex(maps, name), -1) << name;
}

TEST(RoomListing, RoundLengthLabels) {
    EXPECT_EQ(roundDurationLabel(0), "Fast");
    EXPECT_EQ(roundDurationLabel(1), "Normal");
    EXPECT_EQ(roundDurationLabel(2), "Long");
    // A room made before any length was chosen carries the creation's default.
    EXPECT_EQ(roundDurationLabel(240), "-");
    EXPECT_EQ(roundDurationLabel(-1), "-");
}

// The key is the SHA-256 digest as 64 hexadecimal digits. It must be repeatable, since equal
// inputs have to give equal keys for a password to be compared.
TEST(RoomListing, PasswordKeyIsSaltedWithTheRoomName) {
    std::string key = roomPasswordKey("Server 1", "secret");
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(key, roomPasswordKey("Server 1", "secret"));
    EXPECT_NE(key, roomPasswordKey("Server 2", "secret"));
    EXPECT_EQ(key.find("secret"), std::string::npos);
    // The digest of "abc": the name and the password are simply joined.
    EXPECT_EQ(roomPasswordKey("a", "bc"), "ba7636373b41d9e2f21ad155e806639ad2ece9a3b7841b1c721466f4d865d212");
    EXPECT_EQ(roomPasswordKey("Server 1", ""), "");
}

// The input is in minutes. 61 splits into 61 / 60 = 1 hour and 1 minute left over; at 60 nothing
// is left over, so the minutes part is dropped. Zero and negative times show a dash.
TEST(RoomListing, PlayedTime) {
    EXPECT_EQ(playedTimeText(0), "-");
    EXPECT_EQ(playedTimeText(59), "59 m");
    EXPECT_EQ(playedTimeText(60), "1 h");
    EXPECT_EQ(playedTimeText(61), "1 h 1 m");
    EXPECT_EQ(playedTimeText(-5), "-");
}

// Blankness and length are separate rules: "four" is not blank but is too short. Accepted lengths
// run from 5 to 29, both included.
TEST(RoomListing, RoomNameRules) {
    EXPECT_TRUE(roomNameIsBlank(" "));
    EXPECT_TRUE(roomNameIsBlank(""));
    EXPECT_FALSE(roomNameIsBlank(" a "));
    EXPECT_FALSE(roomNameAccepted("four"));
    EXPECT_TRUE(roomNameAccepted("fives"));
    EXPECT_TRUE(roomNameAccepted(std::string(29, 'x')));
    EXPECT_FALSE(roomNameAccepted(std::string(30, 'x')));
}

// Shape is decided before height: 100 by 300 breaks both rules and reports NotSquare, so TooHigh
// is seen only for a square image such as 257 by 257.
TEST(Avatar, SquareAndAtMost256High) {
    using F = AccountScreen::AvatarFit;
    EXPECT_EQ(AccountScreen::avatarFit(256, 256), F::Fits);
    EXPECT_EQ(AccountScreen::avatarFit(1, 1), F::Fits);
    EXPECT_EQ(AccountScreen::avatarFit(257, 257), F::TooHigh);
    EXPECT_EQ(AccountScreen::avatarFit(200, 100), F::NotSquare);
    EXPECT_EQ(AccountScreen::avatarFit(100, 300), F::NotSquare);
}

}  // namespace
}  // namespace hb
