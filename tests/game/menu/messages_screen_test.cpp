// The open dialog against the real server: a thousand messages sit on a few pooled bubbles, every
// bubble shows the message of the row it stands on wherever the view is scrolled, and a message that
// arrives keeps the place of a player reading further up while one at the newest message follows it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/date_text.h"
#include "engine/device/display.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/scroll_rect.h"
#include "game/boot/game.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/left_bar.h"
#include "game/menu/screens/messages_screen.h"
#include "game/services/chat_list_object.h"
#include "game/services/messenger.h"
#include "game/session/online_session.h"
#include "menu_client_fixture.h"

namespace hb {
namespace {

class MessagesScreenTest : public test::MenuClientTest {
  protected:
    MessagesScreenTest() : MenuClientTest("hubbub-messages") {}
    // anna in the menu with a dialog of `count` messages from boris and herself, the dialog open.
    MainInterface& dialogOf(int count) {
        MainInterface* menu = anna();
        World& world = client_->world();
        auto& messenger = world.service<Messenger>();
        EXPECT_TRUE(until([&] { return !messenger.userName().empty(); }));
        int64_t start = clock_.unixSeconds() - count;
        for (int i = 0; i < count; ++i)
            add("message " + std::to_string(i + 1), i % 2 ? "anna" : "boris", start + i);
        menu->messages().LoadDialogsList();
        menu->mainUI.mainPanel->setActive(true);
        menu->leftBar().activeMainSubPanel(LeftBar::kMessages);
        frames(1);
        return *menu;
    }
    Message add(const std::string& text, const std::string& sender, int64_t at) {
        Message m;
        m.text = std::string(1, Message::kMessagePrefix) + text;
        m.sender = sender;
        m.time = isoDate(at);
        client_->world().service<Messenger>().AddDialogMessage(m, "anna:boris");
        return m;
    }
    std::vector<std::string> seen() {
        client_->interface().refresh();
        return client_->interface().visibleTexts();
    }
    bool sees(const std::string& text) {
        for (const auto& t : seen())
            if (t == text) return true;
        return false;
    }
    // Every shown bubble stands on a message row and shows that row's message.
    void expectBubblesOnTheirRows(MessagesScreen& screen) {
        int shown = 0;
        for (const auto& b : screen.chatListObjects) {
            if (!b || !b->object().activeSelf()) continue;
            ++shown;
            float top = b->object().get<RectTransform>()->anchoredPosition.y;
            const MessagesScreen::Row* row = nullptr;
            for (const auto& r : screen.rows())
                if (r.kind == MessagesScreen::Row::Kind::Bubble && r.top == top) row = &r;
            ASSERT_NE(row, nullptr) << "a bubble at " << top << " stands on no row";
            EXPECT_EQ(b->childText->text, row->text);
        }
        EXPECT_GT(shown, 0);
    }
    float offset(MessagesScreen& screen) { return -screen.content->anchoredPosition.y; }
};

TEST_F(MessagesScreenTest, AThousandMessagesShowTheirOwnTextsWhereverTheViewIs) {
    MainInterface& menu = dialogOf(1000);
    MessagesScreen& screen = menu.messages();
    ASSERT_EQ(screen.messageRows(), 1000);
    // The dialog opens on the newest message; the list has the height of all of them.
    EXPECT_TRUE(sees("message 1000"));
    EXPECT_FALSE(sees("message 1"));
    EXPECT_GT(screen.content->sizeDelta.y, 1000 * 100.0f);
    EXPECT_LT(screen.content->object().children().size(), 100u);

    ScrollRect& view = *screen.scroll;
    view.scrollToStart();
    frames(0.1);
    EXPECT_TRUE(sees("message 1"));
    EXPECT_TRUE(sees("message 2"));
    EXPECT_FALSE(sees("message 1000"));
    expectBubblesOnTheirRows(screen);

    // Down the list a swipe's length at a time: the bubbles move on to the rows that come in.
    for (int step = 0; step < 40; ++step) {
        view.scrollBy({0, 2400});
        frames(kFrame * 2);
        expectBubblesOnTheirRows(screen);
    }
    // Half way: the messages in view are those of the rows there.
    const auto& rows = screen.rows();
    float at = offset(screen);
    for (const auto& r : rows)
        if (r.kind == MessagesScreen::Row::Kind::Bubble && r.top >= at + 20) {
            EXPECT_TRUE(sees(r.text)) << r.text;
            break;
        }
    view.scrollToEnd();
    frames(0.1);
    EXPECT_TRUE(sees("message 1000"));
    EXPECT_FALSE(sees("message 500"));
    expectBubblesOnTheirRows(screen);
    EXPECT_LT(screen.content->object().children().size(), 100u);
}

TEST_F(MessagesScreenTest, AMessageThatArrivesKeepsTheReadersPlaceAndIsFollowedFromTheEnd) {
    MainInterface& menu = dialogOf(200);
    MessagesScreen& screen = menu.messages();
    ScrollRect& view = *screen.scroll;
    view.scrollToStart();
    view.scrollBy({0, 3000});
    frames(0.1);
    float reading = offset(screen);
    ASSERT_GT(reading, 0);
    Message m = add("while you read", "boris", clock_.unixSeconds());
    screen.OnGetPrivateMessage(m, "anna:boris");
    frames(1);
    EXPECT_EQ(offset(screen), reading);
    EXPECT_GT(screen.rows().back().top, reading + screen.scroll->object().get<RectTransform>()->rect().h);

    view.scrollToEnd();
    frames(0.1);
    m = add("at the end", "boris", clock_.unixSeconds());
    screen.OnGetPrivateMessage(m, "anna:boris");
    frames(1);
    EXPECT_TRUE(sees("at the end"));
    EXPECT_EQ(screen.messageRows(), 202);
    EXPECT_TRUE(client_->world().errors().empty()) << client_->world().errors().front();
}

}  // namespace
}  // namespace hb
