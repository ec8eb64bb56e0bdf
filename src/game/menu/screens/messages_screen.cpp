/*
 * Shows the player's dialogs as a list of headers and the open dialog as a scrolling list of
 * bubbles, day captions and a new-messages separator. OpenDialog turns a dialog's history into
 * plain Row records; layoutRows later measures them, gives them their tops, sets the scroll offset
 * and binds pooled objects to the rows near the view. The flags placed_, bindAll_ and pendingEnd_
 * and the saved anchor_ carry work from the methods that change rows to the next layoutRows.
 * Messenger events reach the screen through the subscriptions made in bind.
 */
#include "game/menu/screens/messages_screen.h"

#include <algorithm>
#include <charconv>

#include "engine/device/localization.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/localized_text.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/launcher_skins.h"
#include "game/menu/screens/left_bar.h"
#include "game/menu/screens/profile_screen.h"
#include "game/services/avatar_manager.h"
#include "game/services/backend.h"
#include "game/services/chat_list_object.h"
#include "game/services/dialog.h"
#include "game/services/dialog_header.h"
#include "game/services/friends.h"
#include "game/services/messenger.h"

namespace hb {

namespace {

// Days since 1970-01-01 of a civil date.
int64_t daysFromCivil(int y, unsigned m, unsigned d) {
    // The year is counted from March, so a leap day falls at its end and needs no special case.
    // For 1970-01-01 this gives year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 is 0.
    y -= m <= 2;
    // Division in C++ rounds toward zero, so a negative year is shifted by 399 to round down: year
    // -1 belongs to era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Accepts text that is a whole decimal number and nothing else: "12" gives 12, while "12a", an
// empty text or a value too large for int gives nullopt. A leading minus is read, so callers check
// the range.
std::optional<int> number(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

}  // namespace

// Splits a stored message into its kind and its body. One leading prefix character is removed;
// text without a prefix is taken whole as a plain message. Nullopt means that no bubble is to be
// made.
std::optional<MessagesScreen::Shown> MessagesScreen::readMessage(const std::string& msg) {
    if (msg.empty()) return std::nullopt;
    Shown out;
    out.sticker = msg.front() == Message::kStickerPrefix;
    bool marked = out.sticker || msg.front() == Message::kMessagePrefix;
    out.body = marked ? msg.substr(1) : msg;
    // Blank text makes an empty bubble: there is nothing to read in it.
    if (out.body.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    return out;
}

void MessagesScreen::Sticker::fields(RecordBuilder<Sticker>& b) {
    b.field("icon", &Sticker::icon).field("color", &Sticker::color);
}

void MessagesScreen::fields(RecordBuilder<MessagesScreen>& b) {
    using M = MessagesScreen;
    b.field("content", &M::content)
        .field("scroll", &M::scroll)
        .field("chatBarPrefab", &M::chatBarPrefab)
        .field("messagesDate", &M::messagesDate)
        .field("dialogHandler", &M::dialogHandler)
        .field("dialogHandlerRoot", &M::dialogHandlerRoot)
        .field("user1ImageColor", &M::user1ImageColor)
        .field("user1TextColor", &M::user1TextColor)
        .field("user2ImageColor", &M::user2ImageColor)
        .field("user2TextColor", &M::user2TextColor)
        .field("textColor", &M::textColor)
        .field("fontSize", &M::fontSize)
        .field("hightM", &M::hightM)
        .field("wiedhgM", &M::wiedhgM)
        .field("wiedhgT", &M::wiedhgT)
        .field("timeOfset", &M::timeOfset)
        .field("minimalWidth", &M::minimalWidth)
        .field("maxTextWidth", &M::maxTextWidth)
        .field("avatarSpace", &M::avatarSpace)
        .field("stickerSide", &M::stickerSide)
        .field("rowSpacing", &M::rowSpacing)
        .field("listPadding", &M::listPadding)
        .field("stickers", &M::stickers)
        .field("message", &M::message)
        .field("personalMessage", &M::personalMessage)
        .field("personalMessagePanel", &M::personalMessagePanel)
        .field("personalMessageReciever", &M::personalMessageReciever)
        .field("newMessagesCount", &M::newMessagesCount)
        .field("newMessagesButton", &M::newMessagesButton)
        .field("noNewMessagesButton", &M::noNewMessagesButton)
        .field("dialogCurrent", &M::dialogCurrent)
        .field("stickersPanel", &M::stickersPanel)
        .field("dialogSettingsPanel", &M::dialogSettingsPanel)
        .field("dialogCloseFader", &M::dialogCloseFader)
        .field("newMessagesPanel", &M::newMessagesPanel)
        .field("emptyDialogPanel", &M::emptyDialogPanel)
        .field("loadOldMessages", &M::loadOldMessages)
        .field("noDialogsPanel", &M::noDialogsPanel)
        .field("dialogView", &M::dialogView)
        .field("noDialogOpenPanel", &M::noDialogOpenPanel)
        .field("favoriteLabel", &M::favoriteLabel);
}

// Can be called again until it succeeds: it does nothing while the menu is offline or the
// messenger is absent, and bound_ keeps a later call from subscribing twice.
void MessagesScreen::bind() {
    if (bound_ || !menu_.online()) return;
    auto* messenger = world().services().find<Messenger>();
    if (!messenger) return;
    bound_ = true;
    subscriptions_.push_back(messenger->OnGetPrivateMessage.subscribe(
        [this](const Message& m, const std::string& channel) { OnGetPrivateMessage(m, channel); }));
    subscriptions_.push_back(messenger->OnDialogsLoaded.subscribe([this] { LoadDialogsList(); }));
    subscriptions_.push_back(
        messenger->OnNewDialogCreated.subscribe([this](Dialog& d) { OnNewDialogCreated(d); }));
    subscriptions_.push_back(messenger->OnGetMessage.subscribe(
        [](const std::string&, const std::vector<std::string>&, const std::vector<std::string>&) {}));
    if (auto* friends = world().services().find<Friends>())
        // Rows show the partner's shown name and picture, which the friends list knows.
        subscriptions_.push_back(friends->OnCompleteLoadFriends.subscribe([this] { UpdateHeaders(); }));
    // Dialogs that were loaded before the subscription raise no event here, so the list is read
    // once by hand.
    LoadDialogsList();
}

// Falls back to the user name when there is no friends service, no such friend, or an empty
// display name.
std::string MessagesScreen::shownNameOf(const std::string& userName) const {
    auto* friends = world().services().find<Friends>();
    if (const wire::FriendEntry* f = friends ? friends->GetFriend(userName) : nullptr)
        if (!f->profile.displayName.empty()) return f->profile.displayName;
    return userName;
}

// Turns a history header into a caption: the two relative words are translated, a full date goes
// through ProfileScreen::dayText, and text of another form is returned as it is.
std::string MessagesScreen::dayCaption(const std::string& date) const {
    if (date == "Today" || date == "Yesterday") return tr(date);
    // "yyyy-MM-dd": shown in the language's own way.
    if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
        auto y = number(std::string_view(date).substr(0, 4));
        auto m = number(std::string_view(date).substr(5, 2));
        auto d = number(std::string_view(date).substr(8, 2));
        // The time passed on is noon of that day in seconds since 1970: 1970-01-02 gives 1 * 86400
        // + 43200 = 129600.
        if (y && m && d && *m >= 1 && *m <= 12 && *d >= 1 && *d <= 31)
            return ProfileScreen::dayText(
                texts(),
                daysFromCivil(*y, static_cast<unsigned>(*m), static_cast<unsigned>(*d)) * 86400 + 12 * 3600);
    }
    return date;
}

// Rebuilds the header list from the messenger. Old rows are switched off and kept as a pool for
// AddDialogHeader. Their dialog pointers, currentDialogHeader and currentDialog are cleared first
// because they refer to the previous set of dialogs.
void MessagesScreen::LoadDialogsList() {
    auto* messenger = world().services().find<Messenger>();
    // The messenger reads its dialogs anew (on every connection): the ones held so far are gone.
    for (auto& row : dialogHeaders)
        if (row) {
            row->object().setActive(false);
            row->dialog = nullptr;
        }
    currentDialogHeader = nullptr;
    currentDialog = nullptr;
    if (messenger)
        for (auto& d : messenger->dialogs) AddDialogHeader(*d);
    // currentDialogId outlives the reload, so the dialog at the same index is opened again if the
    // messages panel is the current one.
    if (menu_.leftBar().currentMainPanel == LeftBar::kMessages) OpenDialog(currentDialogId);
    show(noDialogsPanel, !messenger || messenger->dialogs.empty());
    UpdateNewMessagesCount();
}

// Gives a dialog a header row, taking the first inactive row before making a new one. The row's
// place in dialogHeaders becomes its id, and OpenDialog uses that id as an index into the
// messenger's dialogs. After LoadDialogsList has switched the rows off, both lists are filled in
// the same order, so the numbers agree.
void MessagesScreen::AddDialogHeader(Dialog& d) {
    DialogHeader* row = nullptr;
    int id = -1;
    for (size_t i = 0; i < dialogHeaders.size(); ++i)
        if (dialogHeaders[i] && !dialogHeaders[i]->object().activeSelf()) {
            row = dialogHeaders[i].get();
            id = static_cast<int>(i);
            break;
        }
    if (!row) {
        if (!dialogHandlerRoot || dialogHandler.empty()) return;
        Object* made = world().instantiate(dialogHandler, Vec3(0), Quat(1, 0, 0, 0), dialogHandlerRoot.get());
        row = made ? made->get<DialogHeader>() : nullptr;
        if (!row) return;
        dialogHeaders.emplace_back(row);
        id = static_cast<int>(dialogHeaders.size()) - 1;
        // Subscribed once, when the row is made; a reused row keeps these handlers. The id comes
        // with the event and is not captured, so it may change with later use.
        rowSubscriptions_.push_back(row->OnOpenDialog.subscribe([this](int i) {
            menu_.PlaySound("Menu Button");
            OpenDialog(i);
        }));
        rowSubscriptions_.push_back(row->OnOpenProfile.subscribe(
            [this](const std::string& backendId) { menu_.profile().LoadFriendProfile(backendId); }));
    }
    row->object().setActive(true);
    // A reused row still has its old place among its siblings, so it is moved to the end to follow
    // the order in which dialogs are added.
    row->object().setSiblingIndex(row->object().parent() ? row->object().parent()->children().size() : 0);
    row->Setup(id, d);
    row->UpdateDialogName(shownNameOf(d.GetMemberName()));
    const LauncherSkins::Skin* skin = menu_.skins().current();
    if (skin) row->SetBackgroundColor(skin->deselectedMenuColor);
    show(noDialogsPanel, false);
}

// Clears the previous dialog's view, then selects and draws the one at this index. An index
// outside the list gives the "no dialog open" state and leaves currentDialogId unchanged, so
// LoadDialogsList can try it again after a reload.
void MessagesScreen::OpenDialog(int dialogId) {
    ClearDialogDates();
    ClearChatList();
    CloseStickersPanel();
    CloseDialogSettings();
    auto* messenger = world().services().find<Messenger>();
    if (!messenger || dialogId < 0 || dialogId >= static_cast<int>(messenger->dialogs.size())) {
        currentDialog = nullptr;
        show(emptyDialogPanel, true);
        show(dialogView, false);
        show(noDialogOpenPanel, true);
        show(newMessagesPanel, false);
        show(loadOldMessages, false);
        setText(dialogCurrent, {});
        return;
    }
    show(dialogView, true);
    show(noDialogOpenPanel, false);
    currentDialog = messenger->dialogs[dialogId].get();
    OnEmptyDialog(currentDialog->isDialogEmpty());
    currentDialogId = dialogId;
    const LauncherSkins::Skin* skin = menu_.skins().current();
    // Stands in when no skin is current, so that the colour calls below have values to use.
    LauncherSkins::Skin plain;
    if (!skin) skin = &plain;
    // The old header loses its highlight before the new one is looked up; if the same row is
    // opened again, it is simply coloured twice.
    if (currentDialogHeader) currentDialogHeader->SetBackgroundColor(skin->deselectedMenuColor);
    currentDialogHeader = nullptr;
    for (auto& row : dialogHeaders)
        if (row && row->object().activeSelf() && row->id == dialogId) currentDialogHeader = row.get();
    if (currentDialogHeader) currentDialogHeader->SetBackgroundColor(skin->selectedMenuColor);
    setText(dialogCurrent, shownNameOf(currentDialog->GetMemberName()));
    setCaption(favoriteLabel,
               currentDialog->isFavoriteDialog() ? "Remove from favorites" : "Add to favorites", {});
    DrawDialogMessages();
}

// Appends rows for the loaded days of the current dialog. OpenDialog has emptied rows_ before, and
// nothing is measured or placed here: that is left to layoutRows.
void MessagesScreen::DrawDialogMessages() {
    if (!currentDialog) return;
    // A timer from the dialog drawn before would otherwise hide this dialog's separator too early.
    if (readTimer_ >= 0) menu_.cancelTimer(readTimer_);
    readTimer_ = -1;
    Dialog& d = *currentDialog;
    // Read once up front, because ResetNewMesages further down clears the unread state that the
    // loop depends on.
    bool hasNew = d.HaveNewMessages();
    if (!hasNew) show(newMessagesPanel, false);
    int first = d.GetFirstNewMessageId();
    // The marker indexes a message of its own day, the newest one unless the store says otherwise.
    std::string markerDay = d.GetFirstNewMessageDate();
    if (markerDay.empty() && !d.history.empty()) markerDay = d.history.back().date;
    const auto& context = world().service<Messenger>().dialogContext();
    for (size_t day = 0; day < d.history.size(); ++day) {
        const Dialog::History& h = d.history[day];
        // A new day starts a new run of bubbles, so its first one shows the avatar again.
        lastUser.clear();
        if (!h.loaded() || h.messages.empty()) continue;
        AddDialogDate(dayCaption(h.GetHeaderDate()));
        // AddDialogDate stamps the caption with the newest day. While drawing older days this has
        // to be replaced with the day at hand, since anchors find rows by it.
        rows_.back().day = h.date;
        for (size_t i = 0; i < h.messages.size(); ++i) {
            const Message& m = h.messages[i];
            // The index alone is not enough: with first at 3, each day of four or more messages
            // would match, so the day is compared as well.
            if (hasNew && static_cast<int>(i) == first && h.date == markerDay && newMessagesPanel) {
                lastUser.clear();
                Row separator;
                separator.kind = Row::Kind::Separator;
                separator.day = h.date;
                // The height is known already, and measureRow leaves a separator's extent alone,
                // even after a change of width.
                separator.measured = true;
                separator.extent = rowHeight(newMessagesPanel, 56);
                rows_.push_back(separator);
                newMessagesPanel->setActive(true);
                readTimer_ = menu_.after(kReadSeconds, [this] {
                    readTimer_ = -1;
                    hideSeparator();
                });
            }
            addBubble(m.text, m.sender, m.GetLocalTime(context), h.date, static_cast<int>(i));
        }
    }
    if (loadOldMessages) loadOldMessages->setActive(d.HaveHistoryToLoad());
    if (hasNew) d.ResetNewMesages();
    UpdateNewMessagesCount();
    if (currentDialogHeader) currentDialogHeader->UpdateData();
    // A dialog opens on its newest message.
    scrollToEnd(false);
}

void MessagesScreen::AddDialogDate(const std::string& date) {
    Row caption;
    caption.kind = Row::Kind::Caption;
    caption.text = date;
    // For a message that has just come in, the newest day is the right one; DrawDialogMessages
    // overrides it.
    if (currentDialog && !currentDialog->history.empty()) caption.day = currentDialog->history.back().date;
    rows_.push_back(caption);
    placed_ = false;
}

void MessagesScreen::ClearDialogDates() {
    for (auto& t : dialogDate)
        if (Object* holder = t ? captionHolder(*t) : nullptr) holder->setActive(false);
    // Forgets which row each pooled caption showed, as those indexes mean nothing once rows are
    // erased. bindAll_ then makes the next bindWindow bind anew even if its range of indexes is
    // the same.
    std::fill(captionRow_.begin(), captionRow_.end(), -1);
    std::erase_if(rows_, [](const Row& r) { return r.kind == Row::Kind::Caption; });
    placed_ = false;
    bindAll_ = true;
}

// Drops the rows of every kind and hides the pooled bubbles without destroying them, so the next
// dialog can use them again.
void MessagesScreen::ClearChatList() {
    for (auto& b : chatListObjects)
        if (b) b->object().setActive(false);
    std::fill(bubbleRow_.begin(), bubbleRow_.end(), -1);
    rows_.clear();
    show(newMessagesPanel, false);
    lastUser.clear();
    placed_ = false;
    bindAll_ = true;
}

// Adds a row for a message that is already the last one in the newest day's history: with five
// messages stored that day, its index is 4. An empty history leaves the index at -1.
void MessagesScreen::ShowUserMsg(const std::string& msg, const std::string& sender, const std::string& time,
                                 bool needToReplace) {
    std::string day;
    int index = -1;
    if (currentDialog && !currentDialog->history.empty()) {
        day = currentDialog->history.back().date;
        index = static_cast<int>(currentDialog->history.back().messages.size()) - 1;
    }
    // A player reading further up keeps the place; one at the newest message follows the new one.
    bool follow = pendingEnd_ || viewOffset() >= maxOffset() - kFollowSlack;
    addBubble(msg, sender, time, day, index);
    if (needToReplace && follow) scrollToEnd(true);
}

// Turns one message into a Row at the end of the list. An unreadable or blank one adds nothing and
// leaves lastUser as it was, so it does not break a run of bubbles.
void MessagesScreen::addBubble(const std::string& msg, const std::string& sender, const std::string& time,
                               const std::string& day, int index) {
    auto shownMessage = readMessage(msg);
    if (!shownMessage) return;
    Row row;
    row.kind = Row::Kind::Bubble;
    row.day = day;
    row.index = index;
    row.sticker = shownMessage->sticker;
    row.text = std::move(shownMessage->body);
    row.time = time;
    // Offline, the own name is empty, so messages from a named sender are put on the partner's
    // side.
    std::string own = menu_.online() ? menu_.backend().GetUserName().value_or(std::string()) : std::string();
    std::string side = sender != own ? "0" : "1";
    // The avatar marks the first bubble of a run from one side: for partner, partner, player,
    // partner the values are true, false, true, true.
    row.avatar = lastUser != side;
    lastUser = side;
    row.mine = side == "1";
    rows_.push_back(std::move(row));
    placed_ = false;
}

// Looks for a height in the order layout element, rectangle, fallback; a height of zero or less
// counts as unset.
float MessagesScreen::rowHeight(const Handle<Object>& o, float fallback) const {
    if (!o) return fallback;
    if (auto* e = o->get<LayoutElement>(); e && e->preferredHeight > 0) return e->preferredHeight;
    if (auto* rt = o->get<RectTransform>(); rt && rt->sizeDelta.y > 0) return rt->sizeDelta.y;
    return fallback;
}

// Climbs from the text to the ancestor that is a direct child of content, since that is the object
// to place and switch. Returns null if the text is not under content.
Object* MessagesScreen::captionHolder(Text& caption) const {
    // The caption's own object in the list, of which the text is a part.
    Object* o = &caption.object();
    while (o && o->parent() && (!content || o->parent() != &content->object())) o = o->parent();
    return o && content && o->parent() == &content->object() ? o : nullptr;
}

Text* MessagesScreen::makeCaption() {
    if (!content || messagesDate.empty()) return nullptr;
    Object* made = world().instantiate(messagesDate, Vec3(0), Quat(1, 0, 0, 0), &content->object());
    if (!made) return nullptr;
    Text* caption = made->getInChildren<Text>(true);
    if (!caption) return nullptr;
    // New captions stay hidden until bindWindow gives them a row. dialogDate and captionRow_ grow
    // together, because the same index is used in both.
    made->setActive(false);
    dialogDate.emplace_back(caption);
    captionRow_.push_back(-1);
    // Taken from the first caption made and then used for the rest, so caption rows need no
    // measuring of their own.
    if (captionHeight_ < 0) captionHeight_ = rowHeight(made, 64);
    return caption;
}

ChatListObject* MessagesScreen::makeBubble() {
    if (!content || chatBarPrefab.empty()) return nullptr;
    Object* made = world().instantiate(chatBarPrefab, Vec3(0), Quat(1, 0, 0, 0), &content->object());
    ChatListObject* bubble = made ? made->get<ChatListObject>() : nullptr;
    if (!bubble) return nullptr;
    made->setActive(false);
    // chatListObjects and bubbleRow_ are parallel: entry i of the second is the row that bubble i
    // shows, or -1 for none.
    chatListObjects.emplace_back(bubble);
    bubbleRow_.push_back(-1);
    return bubble;
}

// Works out a row's height in the list and, for a bubble, the size of its content. The width is
// that of the list inside its padding.
void MessagesScreen::measureRow(Row& row, float width) {
    row.measured = true;
    if (row.kind == Row::Kind::Caption) {
        if (captionHeight_ < 0) makeCaption();
        row.extent = captionHeight_ > 0 ? captionHeight_ : 64;
        return;
    }
    // A separator keeps the extent it was given, including the 0 set by hideSeparator.
    if (row.kind != Row::Kind::Bubble) return;
    // A sticker is a square of stickerSide; a text row replaces both values below.
    row.width = row.height = stickerSide;
    if (!row.sticker) {
        // The text is measured on a pooled bubble's text, which the next binding writes again.
        if (chatListObjects.empty() || !chatListObjects.front()) makeBubble();
        Text* t = !chatListObjects.empty() && chatListObjects.front()
                      ? chatListObjects.front()->childText.get()
                      : nullptr;
        auto* ui = world().services().find<InterfaceSystem>();
        // These stand if there is no text object or interface system to measure with: a narrow
        // bubble one font size high.
        row.width = minimalWidth;
        row.height = static_cast<float>(fontSize);
        if (t && ui) {
            // With width 1000, avatarSpace 100, maxTextWidth 700 and minimalWidth 80, the limit is
            // min(700, 620) = 620. The lower bound of twice minimalWidth keeps very narrow views
            // usable and the range of the clamp below in order.
            float limit = std::max(std::min(maxTextWidth, width * 0.72f - avatarSpace), minimalWidth * 2);
            t->fontSize = static_cast<float>(fontSize);
            t->text = row.text;
            t->wrap = true;
            // A text that fits on one line keeps to it; a longer one wraps at the limit.
            Vec2 line = t->preferredSize(ui->font(), 0);
            Vec2 size = line;
            row.wrap = line.x > limit;
            if (row.wrap) size = t->preferredSize(ui->font(), limit);
            // Drawn at the screen's pixel size a line runs a little wider than measured: room for that.
            row.width = std::clamp(size.x * 1.05f + 12, minimalWidth, limit * 1.05f + 12);
            row.height = size.y;
        }
    }
    // bindBubble draws a bubble with the same sum without kBubbleGap; a change to one needs the
    // other to follow.
    row.extent = timeOfset + row.height + static_cast<float>(hightM) + kBubbleGap;
}

// Gives rows their tops from the first to the last and sets the content height. With top padding
// 10, spacing 4 and two rows of 50, the tops are 10 and 64, and the list ends at 114 plus the
// bottom padding.
void MessagesScreen::placeRows() {
    float y = listPadding.top;
    if (shown(loadOldMessages)) {
        float h = rowHeight(loadOldMessages, 88);
        placeObject(*loadOldMessages, y, h);
        y += h + rowSpacing;
    }
    for (Row& row : rows_) {
        row.top = y;
        // A row of zero extent takes neither height nor spacing, so a hidden separator leaves no
        // gap.
        if (row.extent > 0) y += row.extent + rowSpacing;
    }
    listHeight_ = std::max(0.0f, y - (rows_.empty() ? 0 : rowSpacing)) + listPadding.bottom;
    if (content) content->sizeDelta.y = listHeight_;
    placed_ = true;
    // Tops may have moved under objects that are already bound, so they have to be placed again
    // even if the window covers the same rows.
    bindAll_ = true;
}

// Stretches an object across the list between the side paddings, at a distance of top from the
// list's start.
void MessagesScreen::placeObject(Object& o, float top, float height) {
    auto* rt = o.get<RectTransform>();
    if (!rt) return;
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    rt->sizeDelta = {-(listPadding.left + listPadding.right), height};
    // The shift makes up for unequal paddings. In a list 400 wide with left 30 and right 10, the
    // object is 360 wide and centred at 210, so it runs from 30 to 390.
    rt->anchoredPosition = {(listPadding.left - listPadding.right) / 2, top};
}

// How far the view has moved down the list. The content moves the opposite way, hence the sign; a
// pull past the start counts as 0.
float MessagesScreen::viewOffset() const {
    return content ? std::max(0.0f, -content->anchoredPosition.y) : 0;
}

// A list shorter than the view has nowhere to scroll, so its largest offset is 0.
float MessagesScreen::maxOffset() const {
    return std::max(0.0f, listHeight_ - viewHeight_);
}

void MessagesScreen::setViewOffset(float offset) {
    if (content) content->anchoredPosition.y = -std::clamp(offset, 0.0f, maxOffset());
}

// Remembers the first row that reaches below the top of the view, and how far into it the view
// starts: offset 250 in a row with top 200 and extent 100 gives 50. The row is named by kind, day
// and index, because its place in rows_ changes when older days are added.
std::optional<MessagesScreen::Anchor> MessagesScreen::anchorAtTop() const {
    float offset = viewOffset();
    for (const Row& row : rows_)
        if (row.extent > 0 && row.top + row.extent > offset)
            return Anchor{row.kind, row.day, row.index, offset - row.top};
    return std::nullopt;
}

void MessagesScreen::hideSeparator() {
    // Must come before the extent is zeroed and the rows are placed again, as it reads the present
    // tops. An anchor or a jump to the end that is already waiting takes precedence.
    if (!anchor_ && !pendingEnd_) anchor_ = anchorAtTop();
    show(newMessagesPanel, false);
    for (Row& row : rows_)
        if (row.kind == Row::Kind::Separator) row.extent = 0;
    placed_ = false;
}

// Brings the view up to date: measures what is new, places rows if something changed, settles the
// scroll offset, then binds objects. The order matters, since tops need extents, the largest
// offset needs the list height, and the window needs the offset.
void MessagesScreen::layoutRows() {
    if (!scroll || !content || !content->object().activeInHierarchy()) return;
    auto* viewRect = scroll->object().get<RectTransform>();
    if (!viewRect) return;
    // Sizes in canvas units; until the view has been laid out once there is nothing to fit.
    float scale = content->scale() > 0 ? content->scale() : 1;
    float width = content->rect().w / scale - listPadding.left - listPadding.right;
    viewHeight_ = viewRect->rect().h / scale;
    if (width <= 0 || viewHeight_ <= 0) return;
    // Differences of up to half a unit are ignored, so rounding does not cause the texts to be
    // measured again.
    if (std::abs(width - measuredWidth_) > 0.5f) {
        // A new width wraps the texts anew: the view stays on the row it showed.
        if (!anchor_ && !pendingEnd_ && measuredWidth_ > 0) anchor_ = anchorAtTop();
        for (Row& row : rows_) row.measured = false;
        measuredWidth_ = width;
    }
    for (Row& row : rows_)
        if (!row.measured) {
            measureRow(row, width);
            placed_ = false;
        }
    if (!placed_) placeRows();
    // A jump to the end wins over an anchor and discards it. Both are used once and then cleared.
    if (pendingEnd_) {
        setViewOffset(maxOffset());
        pendingEnd_ = false;
        anchor_.reset();
    } else if (anchor_) {
        // The saved row is searched by its identity, and its new top plus the saved distance puts
        // the same content back at the top of the view.
        for (const Row& row : rows_)
            if (row.kind == anchor_->kind && row.day == anchor_->day && row.index == anchor_->index) {
                setViewOffset(row.top + anchor_->into);
                break;
            }
        anchor_.reset();
    } else {
        // Clamps the present offset again, because the list may have become shorter or the view
        // taller.
        setViewOffset(viewOffset());
    }
    bindWindow(bindAll_);
    bindAll_ = false;
}

// Gives pooled objects to the rows near the view, so the number of bubbles depends on the size of
// the view and not on the length of the history. With force, objects that already fit are bound
// again too.
void MessagesScreen::bindWindow(bool force) {
    float offset = viewOffset();
    // A screen's height of margin on each side keeps a fast swipe from showing empty rows.
    float top = offset - viewHeight_, bottom = offset + 2 * viewHeight_;
    // The binary searches rely on the tops that placeRows sets in rising order. The result is the
    // half-open range from first up to, but not including, last.
    auto firstIt = std::partition_point(rows_.begin(), rows_.end(),
                                        [top](const Row& r) { return r.top + r.extent < top; });
    auto lastIt =
        std::partition_point(firstIt, rows_.end(), [bottom](const Row& r) { return r.top <= bottom; });
    int first = static_cast<int>(firstIt - rows_.begin()), last = static_cast<int>(lastIt - rows_.begin());
    // Scrolling within the same rows moves just the content, so no object has to be touched.
    if (!force && first == boundFirst_ && last == boundLast_) return;
    boundFirst_ = first;
    boundLast_ = last;
    // Pooled objects already on a row that stays near the view keep it; the others take the rows
    // that came in.
    std::vector<char> covered(static_cast<size_t>(last - first), 0);
    std::vector<size_t> freeBubbles, freeCaptions;
    // Decides for one pooled object whether it keeps its row. A kept row is marked as covered;
    // otherwise the object is released, and it goes to the free list if it still exists.
    auto sort = [&](std::vector<int>& rowOf, size_t i, bool alive, std::vector<size_t>& free) {
        int r = rowOf[i];
        if (alive && !force && r >= first && r < last) {
            covered[static_cast<size_t>(r - first)] = 1;
        } else {
            rowOf[i] = -1;
            if (alive) free.push_back(i);
        }
    };
    for (size_t i = 0; i < chatListObjects.size(); ++i)
        sort(bubbleRow_, i, static_cast<bool>(chatListObjects[i]), freeBubbles);
    for (size_t i = 0; i < dialogDate.size(); ++i)
        sort(captionRow_, i, dialogDate[i] && captionHolder(*dialogDate[i]), freeCaptions);
    // Objects are taken from the back, so reversing the lists hands out the lowest pool index
    // first.
    std::reverse(freeBubbles.begin(), freeBubbles.end());
    std::reverse(freeCaptions.begin(), freeCaptions.end());
    for (int r = first; r < last; ++r) {
        if (covered[static_cast<size_t>(r - first)]) continue;
        const Row& row = rows_[static_cast<size_t>(r)];
        // The separator is a single object outside the pools. It is never marked as covered, so it
        // is placed again whenever this loop reaches its row.
        if (row.kind == Row::Kind::Separator) {
            if (newMessagesPanel && row.extent > 0) placeObject(*newMessagesPanel, row.top, row.extent);
        } else if (row.kind == Row::Kind::Caption) {
            // The pool grows when no free caption is left, and the new one is the last entry. If
            // it can't be made, the row is skipped.
            if (freeCaptions.empty() && makeCaption()) freeCaptions.push_back(dialogDate.size() - 1);
            if (freeCaptions.empty()) continue;
            size_t i = freeCaptions.back();
            freeCaptions.pop_back();
            captionRow_[i] = r;
            dialogDate[i]->text = row.text;
            // Not null here: free captions were checked for a holder above, and a new one is
            // created directly under content.
            Object& holder = *captionHolder(*dialogDate[i]);
            placeObject(holder, row.top, row.extent);
            holder.setActive(true);
        } else {
            if (freeBubbles.empty() && makeBubble()) freeBubbles.push_back(chatListObjects.size() - 1);
            if (freeBubbles.empty()) continue;
            size_t i = freeBubbles.back();
            freeBubbles.pop_back();
            bubbleRow_[i] = r;
            bindBubble(*chatListObjects[i], row);
        }
    }
    // Leftover objects are hidden at the end, after the rows have taken what they need, so a
    // reused object is not switched off in between.
    for (size_t i : freeBubbles) chatListObjects[i]->object().setActive(false);
    for (size_t i : freeCaptions) captionHolder(*dialogDate[i])->setActive(false);
}

// Writes a row into a pooled bubble. The bubble may have shown another kind of row before, so the
// text and sticker parts are both set, one on and the other off.
void MessagesScreen::bindBubble(ChatListObject& bubble, const Row& row) {
    Object& o = bubble.object();
    placeObject(o, row.top, row.extent);
    o.setActive(true);
    if (bubble.time) {
        bubble.time->text = row.time;
        bubble.time->color = row.mine ? user2TextColor : user1TextColor;
    }
    if (!row.sticker) {
        if (bubble.childText) {
            Text& t = *bubble.childText;
            t.fontSize = static_cast<float>(fontSize);
            t.color = textColor;
            t.text = row.text;
            t.wrap = row.wrap;
            t.object().setActive(true);
        }
        if (bubble.sticker) bubble.sticker->object().setActive(false);
    } else {
        if (bubble.childText) bubble.childText->object().setActive(false);
        // The body of a sticker message is its index in stickers, written by SendSticker. A text
        // that is not a number, or an index outside the list, leaves the sticker hidden.
        auto id = number(row.text);
        bool known = id && *id >= 0 && *id < static_cast<int>(stickers.size());
        if (bubble.sticker) {
            bubble.sticker->object().setActive(known);
            if (known) {
                bubble.sticker->color = stickers[*id].color;
                if (auto* glyph = bubble.sticker->object().getInChildren<Text>(true))
                    glyph->text = "<icon=" + stickers[*id].icon + ">";
            }
        }
    }
    // The margin beside the text differs for the player's and the partner's bubbles, while the
    // height is built the same way for both.
    float bubbleW = row.width + static_cast<float>(row.mine ? wiedhgM : wiedhgT);
    float bubbleH = timeOfset + row.height + static_cast<float>(hightM);
    if (auto* image = bubble.chatbarImage.get()) {
        auto* rt = image->object().get<RectTransform>();
        // Anchor and pivot share one x, so the player's bubble hangs from the right edge and the
        // partner's from the left, both moved inward by avatarSpace.
        float x = row.mine ? 1.0f : 0.0f;
        rt->anchorMin = rt->anchorMax = {x, 0};
        rt->pivot = {x, 0};
        rt->sizeDelta = {bubbleW, bubbleH};
        rt->anchoredPosition = {row.mine ? -avatarSpace : avatarSpace, 0};
        image->color = row.mine ? user2ImageColor : user1ImageColor;
        image->object().setActive(true);
    }
    if (bubble.avatar) {
        auto* rt = bubble.avatar->get<RectTransform>();
        float x = row.mine ? 1.0f : 0.0f;
        rt->anchorMin = rt->anchorMax = {x, 0};
        rt->pivot = {x, 0};
        rt->anchoredPosition = {0, 0};
        bubble.avatar->setActive(row.avatar);
    }
    // The picture matters just for the bubble that shows an avatar. The player's comes from the
    // backend, the partner's from the open dialog's header, and the empty avatar fills in if
    // neither has one.
    if (bubble.userImage && row.avatar) {
        auto* avatars = world().services().find<AvatarManager>();
        std::shared_ptr<const Image> picture;
        if (row.mine)
            picture = menu_.online() ? menu_.backend().playerAvatar : nullptr;
        else if (currentDialogHeader && currentDialogHeader->avatar)
            picture = currentDialogHeader->avatar->picture;
        if (!picture && avatars) picture = avatars->emptyAvatar;
        bubble.userImage->picture = picture;
    }
}

// Moves the view to the newest row, at once or over kScrollSeconds. It replaces an anchor that is
// waiting, and the raised generation makes a tween already running do nothing.
void MessagesScreen::scrollToEnd(bool animated) {
    ++scrollGeneration_;
    anchor_.reset();
    if (!animated || !placed_) {
        // Placed at the next layout, once the rows are measured.
        pendingEnd_ = true;
        return;
    }
    float from = viewOffset();
    int generation = scrollGeneration_;
    menu_.tween(kScrollSeconds, [this, from, generation](float t) {
        if (generation != scrollGeneration_) return;
        // The end is read each step: rows measured meanwhile make the list longer.
        setViewOffset(from + (maxOffset() - from) * t);
    });
}

// Handles a message sent or received on a private channel. It becomes a bubble if its dialog is
// the one in view; in either case the header moves up and the headers and the unread count are
// refreshed.
void MessagesScreen::OnGetPrivateMessage(const Message& m, const std::string& channelName) {
    auto* messenger = world().services().find<Messenger>();
    std::string own = menu_.online() ? menu_.backend().GetUserName().value_or(std::string()) : std::string();
    Dialog* dialog = nullptr;
    if (messenger)
        for (auto& d : messenger->dialogs)
            if (d->GetName() == channelName) dialog = d.get();
    // What the player sent is read already.
    if (dialog && m.sender == own) dialog->ResetNewMesages();
    // An open dialog counts as being read just while its view is visible and the messages panel is
    // the current one. Otherwise the message stays unread.
    bool viewing =
        currentDialog && shown(dialogView) && menu_.leftBar().currentMainPanel == LeftBar::kMessages;
    if (currentDialog) {
        if (currentDialog->GetName() == channelName && viewing) {
            OnEmptyDialog(currentDialog->isDialogEmpty());
            // A message of a new day gets its caption first.
            const auto& days = currentDialog->history;
            // The message is in the history by now, so a count of 1 means it is the first of its
            // day.
            if (!days.empty() && days.back().messages.size() == 1) {
                lastUser.clear();
                AddDialogDate(dayCaption(days.back().GetHeaderDate()));
            }
            ShowUserMsg(m.text, m.sender, m.GetLocalTime(messenger->dialogContext()), true);
            currentDialog->ResetNewMesages();
        }
    }
    MoveHeaderUp(channelName);
    UpdateHeaders();
}

void MessagesScreen::MoveHeaderUp(const std::string& channelName) {
    for (auto& row : dialogHeaders)
        if (row && row->object().activeSelf() && row->dialog && row->dialog->GetName() == channelName) {
            // Changes the order on screen alone; the row's place in dialogHeaders and its id stay
            // the same.
            row->object().setSiblingIndex(0);
            return;
        }
}

// Refreshes the rows in use, names included, since a display name may become known after the row
// was made. Pooled rows have no dialog and are passed over.
void MessagesScreen::UpdateHeaders() {
    for (auto& row : dialogHeaders)
        if (row && row->object().activeSelf() && row->dialog) {
            row->UpdateData();
            row->UpdateDialogName(shownNameOf(row->dialog->GetMemberName()));
        }
    UpdateNewMessagesCount();
}

int MessagesScreen::unreadCount() const {
    auto* messenger = world().services().find<Messenger>();
    int sum = 0;
    if (messenger)
        for (const auto& d : messenger->dialogs)
            if (d->HaveNewMessages()) sum += d->GetNewMessagesCount();
    return sum;
}

void MessagesScreen::UpdateNewMessagesCount() {
    int sum = unreadCount();
    show(noNewMessagesButton, sum <= 0);
    show(newMessagesButton, sum > 0);
    // At zero the button with the number is hidden, so its text is left alone.
    if (sum > 0) setText(newMessagesCount, std::to_string(sum));
}

// Loads one more day of history and redraws the dialog. The anchor has to be taken first, because
// OpenDialog empties the rows it is read from.
void MessagesScreen::LoadOldMessages() {
    if (!currentDialog) return;
    // The older day goes above what the view shows, which stays where it is.
    std::optional<Anchor> kept = anchorAtTop();
    currentDialog->LoadOneHistory();
    OpenDialog(currentDialogId);
    // Drawing the dialog has just asked for a jump to the end and cleared the anchor. Both are
    // undone here, and the raised generation stops a scroll still running.
    ++scrollGeneration_;
    pendingEnd_ = false;
    anchor_ = kept;
}

// Sends the field's text to the partner and empties the field. No bubble is added here; that
// happens in OnGetPrivateMessage.
void MessagesScreen::SendPrivateMessage() {
    auto* messenger = world().services().find<Messenger>();
    if (!currentDialog || !messenger || !message) return;
    messenger->SendPrivateMessage(currentDialog->GetMemberName(), message->text, Message::Type::message);
    message->setText({});
}

void MessagesScreen::SendSticker(int id) {
    auto* messenger = world().services().find<Messenger>();
    if (currentDialog && messenger)
        messenger->SendPrivateMessage(currentDialog->GetMemberName(), std::to_string(id),
                                      Message::Type::sticker);
    CloseStickersPanel();
}

// The panel shows the display name, while pmReciever keeps the user name that SendPM has to send
// to.
void MessagesScreen::OpenPMPanel(const std::string& userName, const std::string& shownName) {
    show(personalMessagePanel, true);
    if (personalMessage) personalMessage->setText({});
    setText(personalMessageReciever, tr("Send to :") + " <b>" + shownName + "</b>");
    pmReciever = userName;
}

void MessagesScreen::SendPM() {
    // With nothing typed, the panel stays open and no message goes out.
    if (!personalMessage || personalMessage->text.empty()) return;
    if (auto* messenger = world().services().find<Messenger>())
        messenger->SendPrivateMessage(pmReciever, personalMessage->text, Message::Type::message);
    ClosePMPanel();
}

void MessagesScreen::ClosePMPanel() {
    show(personalMessagePanel, false);
}

void MessagesScreen::OpenProfileSendMessage() {
    ProfileScreen& p = menu_.profile();
    if (!p.shownUserName().empty()) OpenPMPanel(p.shownUserName(), p.shownName());
}

// Finds or creates the dialog with the player whose profile is shown, and gives a new one its
// header. The dialog is chosen through currentDialogId; OpenDialog is not called from here.
void MessagesScreen::OpenDialogProfile() {
    auto* messenger = world().services().find<Messenger>();
    std::string user = menu_.profile().shownUserName();
    if (!messenger || user.empty()) return;
    if (messenger->IsDialogExist(user)) {
        currentDialogId = messenger->GetDialogId(user);
    } else {
        Dialog& d = messenger->CreateDialog(user);
        AddDialogHeader(d);
        currentDialogId = messenger->GetDialogId(user);
    }
    LeftBar& bar = menu_.leftBar();
    // While the bar is in the middle of a change, no second one is requested.
    if (!bar.nowInProcess) bar.activeMainSubPanel(LeftBar::kMessages);
}

void MessagesScreen::StickerButton() {
    if (shown(stickersPanel))
        CloseStickersPanel();
    else
        OpenStickersPanel();
}

void MessagesScreen::OpenStickersPanel() {
    CloseDialogSettings();
    show(stickersPanel, true);
    show(dialogCloseFader, true);
}

void MessagesScreen::CloseStickersPanel() {
    show(stickersPanel, false);
    // The fader is shared with the settings panel, so it is hidden here just when that panel is
    // not visible. CloseDialogSettings makes the same check the other way round.
    if (!shown(dialogSettingsPanel)) show(dialogCloseFader, false);
}

void MessagesScreen::DialogSettings() {
    if (shown(dialogSettingsPanel))
        CloseDialogSettings();
    else
        OpenDialogSettings();
}

void MessagesScreen::OpenDialogSettings() {
    CloseStickersPanel();
    show(dialogSettingsPanel, true);
    show(dialogCloseFader, true);
}

void MessagesScreen::CloseDialogSettings() {
    show(dialogSettingsPanel, false);
    if (!shown(stickersPanel)) show(dialogCloseFader, false);
}

void MessagesScreen::DialogCloseFader() {
    // If the settings panel is open, this first call leaves the fader on, and the second call then
    // removes it.
    CloseStickersPanel();
    CloseDialogSettings();
}

void MessagesScreen::ClearDialog() {
    if (!currentDialog) return;
    currentDialog->ClearHistory();
    // Draws the dialog again from its emptied history, which brings up the empty panel if the
    // dialog reports itself empty.
    OpenDialog(currentDialogId);
    UpdateHeaders();
}

// Deletes the open dialog and its header, then opens the first one left. With none left,
// OpenDialog(0) falls into its "no dialog open" branch.
void MessagesScreen::DeleteDialog() {
    auto* messenger = world().services().find<Messenger>();
    if (!currentDialog || !messenger) return;
    if (currentDialogHeader) {
        currentDialogHeader->object().setActive(false);
        // The row is removed from the pool and not just hidden, so the rows after it move up by
        // one, as their dialogs do.
        std::erase_if(dialogHeaders,
                      [&](const Handle<DialogHeader>& h) { return h.get() == currentDialogHeader; });
        currentDialogHeader = nullptr;
    }
    messenger->DeleteDialog(*currentDialog);
    currentDialog = nullptr;
    // Each row keeps the index of its dialog in the messenger's list.
    for (auto& row : dialogHeaders) {
        if (!row || !row->dialog) continue;
        // Matched by pointer, as the stored index may be out of date: after the second of three
        // dialogs is deleted, the row with id 2 gets id 1.
        for (size_t i = 0; i < messenger->dialogs.size(); ++i)
            if (messenger->dialogs[i].get() == row->dialog) row->id = static_cast<int>(i);
    }
    show(noDialogsPanel, messenger->dialogs.empty());
    OpenDialog(0);
    CloseDialogSettings();
    UpdateNewMessagesCount();
}

void MessagesScreen::SetFavoriteDialog() {
    if (!currentDialog) return;
    currentDialog->SetFavorite();
    // Read after SetFavorite, so the caption offers the opposite of the state the dialog has now.
    setCaption(favoriteLabel,
               currentDialog->isFavoriteDialog() ? "Remove from favorites" : "Add to favorites", {});
    UpdateHeaders();
    CloseDialogSettings();
}

void MessagesScreen::OnEmptyDialog(bool empty) {
    show(emptyDialogPanel, empty);
}

// Lets go of the dialog, so messages arriving later are not taken as read. currentDialogId is kept
// for the next opening.
void MessagesScreen::CloseMessagesPanel() {
    currentDialog = nullptr;
    if (currentDialogHeader) {
        if (const LauncherSkins::Skin* skin = menu_.skins().current())
            currentDialogHeader->SetBackgroundColor(skin->deselectedMenuColor);
        currentDialogHeader = nullptr;
    }
}

// Counts bubbles alone, without captions and the separator. Blank messages are not included,
// because addBubble makes no row for them.
int MessagesScreen::messageRows() const {
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.kind == Row::Kind::Bubble; }));
}

}  // namespace hb
