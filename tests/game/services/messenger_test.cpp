// Two players' messengers over the real chat service and backend: messages and stickers pass both
// ways and are filed by local day under each side's channel name, survive a restart, and a text
// that is not a message record harms nothing else. Private texts never reach the log.
#include <gtest/gtest.h>

#include "services_rig.h"

namespace hb::test {
namespace {

// Each test starts with both players logged in and connected. The two pointers lead to players
// held by the rig and are valid only until that player is restarted.
struct Chat : ::testing::Test {
    ServicesRig rig;
    Player* anna = nullptr;
    Player* joanna = nullptr;
    std::vector<std::string> joannaLog;
    void SetUp() override {
        anna = &rig.login("anna");
        joanna = &rig.login("joanna");
        // The sink is set before the chat connection is made, so the lines of connecting are
        // captured along with those of the messages.
        joanna->world->log().setSink(
            [this](LogLevel, std::string_view line) { joannaLog.emplace_back(line); });
        rig.connectChat(*anna);
        rig.connectChat(*joanna);
    }
    // Joins the days in order into one list. The texts keep their leading mark, "/" for a written
    // message and "*" for a sticker.
    static std::vector<std::string> texts(const Dialog& d) {
        std::vector<std::string> out;
        for (const auto& day : d.history)
            for (const auto& m : day.messages) out.push_back(m.text);
        return out;
    }
};

TEST_F(Chat, MessagesAndStickersPassBothWaysAndAreFiled) {
    // Both events write into one list, which shows that the dialog is announced before its first
    // message and only once.
    std::vector<std::string> order;
    auto s1 = joanna->messenger->OnNewDialogCreated.subscribe(
        [&](Dialog& d) { order.push_back("new " + d.GetName()); });
    auto s2 = joanna->messenger->OnGetPrivateMessage.subscribe(
        [&](const Message& m, const std::string& channel) { order.push_back(m.text + " on " + channel); });

    anna->messenger->SendPrivateMessage("joanna", "hi", Message::Type::message);
    EXPECT_TRUE(anna->messenger->dialogs.empty()) << "filed only when the service's copy comes back";
    anna->messenger->SendPrivateMessage("joanna", "5", Message::Type::sticker);
    // A message without a recipient and one without a text are both dropped; neither turns up in
    // the lists below.
    anna->messenger->SendPrivateMessage("", "lost", 0);
    anna->messenger->SendPrivateMessage("joanna", "", 0);
    rig.run(0.5);
    joanna->messenger->SendPrivateMessage("anna", "hello anna", 0);
    rig.run(0.5);

    // The last entry is joanna's own message: the event also fires for the copy of what she sent.
    // The channel begins with the owner's name, so the same talk is "joanna:anna" here and
    // "anna:joanna" on the other side.
    EXPECT_EQ(order, (std::vector<std::string>{"new joanna:anna", "/hi on joanna:anna", "*5 on joanna:anna",
                                               "/hello anna on joanna:anna"}));
    ASSERT_EQ(anna->messenger->dialogs.size(), 1u);
    Dialog& mine = *anna->messenger->dialogs[0];
    EXPECT_EQ(mine.GetName(), "anna:joanna");
    EXPECT_EQ(mine.GetMemberName(), "joanna");
    EXPECT_EQ(texts(mine), (std::vector<std::string>{"/hi", "*5", "/hello anna"}));
    EXPECT_EQ(mine.history[0].messages[0].sender, "anna");
    EXPECT_EQ(mine.GetLastMessageSender(), "joanna");
    EXPECT_EQ(mine.history[0].GetDate(), "2027-01-01");
    Dialog& theirs = *joanna->messenger->dialogs[0];
    EXPECT_EQ(theirs.GetMemberName(), "anna");
    EXPECT_TRUE(joanna->messenger->IsDialogExist("anna"));
    EXPECT_EQ(joanna->messenger->GetDialogId("anna"), 0);
    // With a single dialog this answer equals a real hit, so a caller has to ask IsDialogExist
    // before trusting the index.
    EXPECT_EQ(joanna->messenger->GetDialogId("nobody"), 0) << "the last index when none matches";
    // The saved index is the list of channel names, each closed by a bar.
    EXPECT_EQ(joanna->save->GetString("dialogs3", true), "joanna:anna|");

    // Only who sent a message reaches the log, never what it says.
    for (const auto& line : joannaLog)
        for (const char* secret : {"/hi", "hello anna"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;

    // After a restart the dialog and its messages are there.
    rig.restart(*joanna);
    // The restart removed the player that joanna pointed to, so the test goes on with this
    // reference.
    Player& back = rig.login("joanna");
    int loaded = 0;
    // Dialogs are loaded while the chat is being set up, so the subscription has to come after the
    // login and before connectChat.
    auto s3 = back.messenger->OnDialogsLoaded.subscribe([&] { ++loaded; });
    rig.connectChat(back);
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(back.messenger->dialogs.size(), 1u);
    EXPECT_EQ(texts(*back.messenger->dialogs[0]), (std::vector<std::string>{"/hi", "*5", "/hello anna"}));
    // All three stored messages count as new, the one joanna wrote herself included.
    EXPECT_EQ(back.messenger->dialogs[0]->GetNewMessagesCount(), 3);
}

TEST_F(Chat, ATextThatIsNoMessageRecordHarmsNothingElse) {
    // Sending through the chat client skips the messenger's own wrapping, so the raw text arrives
    // as it is.
    auto* raw = anna->messenger->chatClient();
    // Plain text, an array and an object with a numeric text and an unreadable time are each
    // ignored. The fourth is a proper record that only lies about its sender, and it is kept.
    raw->sendPrivateMessage("joanna", "not a record");
    raw->sendPrivateMessage("joanna", "[1, 2]");
    raw->sendPrivateMessage("joanna", R"({"text": 5, "time": "sometime"})");
    raw->sendPrivateMessage("joanna",
                            R"({"text": "/odd time", "sender": "mallory", "time": "01.01.2027 10:00"})");
    rig.run(0.5);
    anna->messenger->SendPrivateMessage("joanna", "still here", 0);
    rig.run(0.5);
    // A single dialog also shows that the false sender name did not open one of its own.
    ASSERT_EQ(joanna->messenger->dialogs.size(), 1u);
    Dialog& d = *joanna->messenger->dialogs[0];
    EXPECT_EQ(texts(d), (std::vector<std::string>{"/odd time", "/still here"}));
    EXPECT_EQ(d.history[0].messages[0].sender, "anna") << "the service says who sent it, not the record";
}

TEST_F(Chat, PausingDisconnectsAndResumingReloadsTheDialogs) {
    anna->messenger->SendPrivateMessage("joanna", "hi", 0);
    rig.run(0.5);
    int loaded = 0;
    // The first load happened in SetUp, so this counts only the one caused by resuming.
    auto s = joanna->messenger->OnDialogsLoaded.subscribe([&] { ++loaded; });
    joanna->world->setPaused(true);
    rig.run(0.5);
    EXPECT_FALSE(joanna->messenger->chatClient()->connected());
    // Joanna is disconnected when this is sent, and it must still reach her after she resumes.
    anna->messenger->SendPrivateMessage("joanna", "while away", 0);
    rig.run(0.5);
    joanna->world->setPaused(false);
    rig.run(0.5);
    EXPECT_TRUE(joanna->messenger->chatClient()->connected());
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(joanna->messenger->dialogs.size(), 1u);
    // The exact list shows that the earlier message is not doubled by the reload and the later one
    // is not lost.
    EXPECT_EQ(texts(*joanna->messenger->dialogs[0]), (std::vector<std::string>{"/hi", "/while away"}));
}

TEST_F(Chat, FriendsAreRegisteredAndDialogsDeleted) {
    anna->friends->SendFriendshipRequest(joanna->id());
    rig.settle();
    joanna->friends->LoadFriends();
    rig.settle();
    joanna->friends->SendFriendshipResponse(anna->id(), true);
    rig.settle();
    // Anna's list must hold the accepted friend before SetupFriends, which works from what the
    // client has loaded.
    anna->friends->LoadFriends();
    rig.settle();
    anna->messenger->SetupFriends();
    rig.run(0.5);
    // The expected value is an optional holding 0, so joanna must be known to the chat client; an
    // empty optional would fail.
    EXPECT_EQ(anna->messenger->chatClient()->friendStatus("joanna"), std::optional<uint8_t>(0));

    Dialog& opened = anna->messenger->CreateDialog("joanna");
    EXPECT_EQ(opened.GetName(), "anna:joanna");
    // The message goes into the dialog opened by hand instead of creating a second one, hence the
    // size of 1 below.
    anna->messenger->SendPrivateMessage("joanna", "hi", 0);
    rig.run(0.5);
    ASSERT_EQ(anna->messenger->dialogs.size(), 1u);
    // The count is taken just before the deletion to show that stored entries disappear too, and
    // not just the name in the saved index.
    size_t keys = anna->store->size();
    anna->messenger->DeleteDialog(*anna->messenger->dialogs[0]);
    EXPECT_TRUE(anna->messenger->dialogs.empty());
    EXPECT_LT(anna->store->size(), keys);
    EXPECT_EQ(anna->save->GetString("dialogs3", true), "");
}

}  // namespace
}  // namespace hb::test
