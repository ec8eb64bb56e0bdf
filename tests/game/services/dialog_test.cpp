// The dialog store on a device store: days follow the local calendar, the unread count covers
// every unread day, a restart reads the newest day first and older days one at a time (also past
// a day that is missing or unreadable), a late message joins its own day, and deleting a dialog
// leaves no key behind.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/device/date_text.h"
#include "engine/device/key_value_store.h"
#include "game/foundation/save_manager.h"
#include "game/services/dialog.h"

namespace hb::test {
namespace {

// Checks how a dialog sorts messages into days, counts the unread ones and keeps itself in a
// key-value store. Each test writes through one Dialog and mostly reads through a fresh one from
// reload, so what it sees has been through the store and not just memory. All dialogs of a rig
// share its store, user and virtual clock, and message times are fixed instants, which makes the
// expected dates exact.
constexpr int64_t kZone = 3 * 3600;                     // the device is three hours east of UTC
constexpr int64_t kStart = 1798761600;                  // 2027-01-01 00:00 UTC, 03:00 local
// Local time at kStart is already 03:00, so 21 hours remain until midnight.
constexpr int64_t kLocalMidnight = kStart + 21 * 3600;  // 2027-01-02 00:00 local

// The members build on one another from top to bottom: the store logs, the save manager writes to
// the store, and the context refers to all of them, so their order must stay.
struct DialogRig {
    Log log{"dialogs"};
    KeyValueStore store{log};
    SaveManager save{store};
    VirtualClock clock{kStart};
    // The zone function ignores the instant it is given, so the offset is the same all year.
    DialogContext context{save, clock, log, [](int64_t) { return kZone; }};
    DialogRig() {
        log.setQuiet(true);
        // The user name becomes the front of the stored keys, so it is set before any dialog is
        // written.
        save.SetUser("anna");
    }
    static Message at(int64_t unixSeconds, std::string text = "/hi") {
        return {std::move(text), "joanna", isoDate(unixSeconds)};
    }
    // The dialog as a new run reads it.
    Dialog reload(const std::string& name = "anna:joanna") {
        Dialog d(context);
        // The name is part of the keys, so it must be set before loading.
        d.SetName(name);
        d.LoadDialog();
        return d;
    }
};

TEST(Dialog, DaysFollowTheLocalCalendar) {
    DialogRig rig;
    Dialog d(rig.context);
    d.Setup("anna:joanna", "https://example.org/j.png");
    EXPECT_EQ(d.GetMemberName(), "joanna") << "the own name inside the partner's is not cut out";
    EXPECT_EQ(Dialog::MemberNameOf("joanna:anna"), "anna");

    // Local times 23:55 and 23:59 on 1 January, then 00:01 on the 2nd. In UTC all three fall on
    // the 1st, at 20:55, 20:59 and 21:01, so grouping by UTC would give one day instead of two.
    d.AddMessage(DialogRig::at(kLocalMidnight - 60 * 5));
    d.AddMessage(DialogRig::at(kLocalMidnight - 60));
    d.AddMessage(DialogRig::at(kLocalMidnight + 60));
    ASSERT_EQ(d.history.size(), 2u);
    EXPECT_EQ(d.history[0].GetDate(), "2027-01-01");
    EXPECT_EQ(d.history[0].messages.size(), 2u);
    EXPECT_EQ(d.history[1].GetDate(), "2027-01-02");
    EXPECT_EQ(d.historyDates, (std::vector<std::string>{"2027-01-01", "2027-01-02"}));

    // Unread messages before and after midnight all count, also after a restart.
    EXPECT_EQ(d.GetNewMessagesCount(), 3);
    // The id is the position of the message within its day, which is why the date is needed along
    // with it.
    EXPECT_EQ(d.GetFirstNewMessageId(), 0);
    EXPECT_EQ(d.GetFirstNewMessageDate(), "2027-01-01");
    Dialog again = rig.reload();
    EXPECT_EQ(again.GetNewMessagesCount(), 3);
    EXPECT_EQ(again.GetAvatarURL(), "https://example.org/j.png");
    again.ResetNewMesages();
    EXPECT_EQ(again.GetNewMessagesCount(), 0);
    // Added after everything was marked read, so it is the only unread message. Its day already
    // holds the 00:01 message at position 0, which puts this one at 1.
    again.AddMessage(DialogRig::at(kLocalMidnight + 120));
    EXPECT_EQ(rig.reload().GetNewMessagesCount(), 1);
    EXPECT_EQ(rig.reload().GetFirstNewMessageId(), 1) << "the second message of its day";
}

TEST(Dialog, TwoDialogsKeepTheirOwnMarkers) {
    DialogRig rig;
    Dialog a(rig.context), b(rig.context);
    a.SetName("anna:joanna");
    b.SetName("anna:kim");
    for (int i = 0; i < 5; ++i) a.AddMessage(DialogRig::at(kStart + i));
    b.AddMessage(DialogRig::at(kStart));
    // Marks the five messages at positions 0 to 4 as read, so the next one is the first unread at
    // position 5. The other dialog's single message must stay unread.
    a.ResetNewMesages();
    a.AddMessage(DialogRig::at(kStart + 10));
    EXPECT_EQ(rig.reload("anna:joanna").GetNewMessagesCount(), 1);
    EXPECT_EQ(rig.reload("anna:kim").GetNewMessagesCount(), 1);
    EXPECT_EQ(rig.reload("anna:joanna").GetFirstNewMessageId(), 5);
}

TEST(Dialog, ARestartReadsTheNewestDayThenOlderOnesPastBrokenDays) {
    enum class Broken { Missing, Unreadable };
    for (Broken broken : {Broken::Missing, Broken::Unreadable}) {
        DialogRig rig;
        Dialog d(rig.context);
        d.SetName("anna:joanna");
        for (int day = 0; day < 3; ++day)
            d.AddMessage(DialogRig::at(kStart + day * 86400, "/day" + std::to_string(day)));
        // The key is the user, the dialog name, the letter m and the date, run together. The check
        // below guards the spelling: with a wrong key the test would break nothing and still pass.
        std::string middle = "annaanna:joannam2027-01-02";
        ASSERT_TRUE(rig.store.has(middle));
        if (broken == Broken::Missing)
            rig.store.remove(middle);
        else
            rig.store.setString(middle, "{\"Items\": [oops");

        // A stray entry in the list of days is passed over.
        rig.store.setString("annaanna:joannahistory",
                            R"({"Items": ["2027-01-01", 7, "2027-01-02", null, "2027-01-03"]})");
        Dialog again = rig.reload();
        // Three of the five entries are dates; the number and the null add no day.
        ASSERT_EQ(again.history.size(), 3u);
        EXPECT_TRUE(again.history[0].messages.empty()) << "older days wait until asked for";
        EXPECT_EQ(again.GetLastMessageText(), "/day2");
        EXPECT_TRUE(again.HaveHistoryToLoad());
        // Each call takes the next older day, here the 2nd. The day counts as loaded even though
        // nothing could be read, so the following call moves on to the 1st.
        again.LoadOneHistory();  // the broken day reads as empty
        EXPECT_TRUE(again.HaveHistoryToLoad());
        again.LoadOneHistory();
        ASSERT_EQ(again.history[0].messages.size(), 1u) << "a broken day does not block the older ones";
        EXPECT_EQ(again.history[0].messages[0].text, "/day0");
        EXPECT_FALSE(again.HaveHistoryToLoad());
    }
}

TEST(Dialog, ALateMessageJoinsItsOwnDayAndLosesNothing) {
    DialogRig rig;
    Dialog d(rig.context);
    d.SetName("anna:joanna");
    d.AddMessage(DialogRig::at(kStart, "/first"));
    d.AddMessage(DialogRig::at(kStart + 86400, "/next day"));
    Dialog again = rig.reload();
    // Only the newest day is in memory at this point. The older day must be read from the store
    // before the message is added, or saving it would overwrite the first message.
    again.AddMessage(DialogRig::at(kStart + 60, "/sent yesterday, delivered today"));
    Dialog third = rig.reload();
    third.LoadOneHistory();
    ASSERT_EQ(third.history.size(), 2u);
    ASSERT_EQ(third.history[0].messages.size(), 2u);
    EXPECT_EQ(third.history[0].messages[0].text, "/first");
    EXPECT_EQ(third.history[1].messages.size(), 1u);
}

TEST(Dialog, AnUnreadableTimeIsKeptOnTheDayItArrived) {
    DialogRig rig;
    rig.clock.advance(86400 * 2);
    Dialog d(rig.context);
    d.SetName("anna:joanna");
    // The time is not in the ISO form, so the day comes from the clock, now two days on, and the
    // time shown is left empty while the text is kept.
    d.AddMessage({"/hello", "joanna", "31.12.2026 23:59:00"});
    ASSERT_EQ(d.history.size(), 1u);
    EXPECT_EQ(d.history[0].GetDate(), "2027-01-03");
    EXPECT_EQ(d.GetLastMessageText(), "/hello");
    EXPECT_EQ(d.GetLastMessageTime(), "");
    EXPECT_EQ(d.history[0].GetHeaderDate(), "Today");
}

TEST(Dialog, TimesAndHeadersShowAsTheMenuWants) {
    DialogRig rig;
    rig.clock.advance(86400 * 60);  // 2 March 2027, 03:00 local
    int64_t now = rig.clock.unixSeconds();
    // The clock stands at 03:00 local, so taking off three hours gives local midnight, and 9 hours
    // 5 minutes more give 09:05.
    int64_t todayAt0905 = now - 3 * 3600 + 9 * 3600 + 5 * 60;
    EXPECT_EQ(DialogRig::at(todayAt0905).GetLocalTime(rig.context), "09:05");
    // An earlier day of the same year shows as day and month; the case below falls in the year
    // before and shows the year too.
    EXPECT_EQ(DialogRig::at(now - 86400 * 40).GetLocalTime(rig.context), "21/01");
    EXPECT_EQ(DialogRig::at(now - 86400 * 70).GetLocalTime(rig.context), "22/12/2026");
    Dialog d(rig.context);
    d.SetName("anna:joanna");
    d.AddMessage(DialogRig::at(now - 86400));
    // Arrives after a newer message, yet its day must come first in the history: days are ordered
    // by date, not by arrival.
    d.AddMessage(DialogRig::at(now - 86400 * 5));
    d.AddMessage(DialogRig::at(now));
    EXPECT_EQ(d.history[2].GetHeaderDate(), "Today");
    EXPECT_EQ(d.history[1].GetHeaderDate(), "Yesterday");
    EXPECT_EQ(d.history[0].GetHeaderDate(), "2027-02-25");
}

TEST(Dialog, DeletingADialogLeavesNoKey) {
    DialogRig rig;
    // Deletion is measured against this count and not against zero, so keys that do not belong to
    // the dialog cannot upset the result.
    size_t before = rig.store.size();
    Dialog d(rig.context);
    d.Setup("anna:joanna", "https://example.org/j.png");
    d.AddMessage(DialogRig::at(kStart));
    d.AddMessage(DialogRig::at(kStart + 86400));
    // Adds the favourite mark to the avatar address, the days and their list, so that deletion has
    // each kind of entry to remove.
    d.SetFavorite();
    EXPECT_TRUE(rig.reload().isFavoriteDialog());
    EXPECT_GT(rig.store.size(), before);
    d.OnRemoveDialog();
    EXPECT_EQ(rig.store.size(), before);
    EXPECT_TRUE(d.isDialogEmpty());
}

}  // namespace
}  // namespace hb::test
