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
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::optional<int> number(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

}  // namespace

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
    LoadDialogsList();
}

std::string MessagesScreen::shownNameOf(const std::string& userName) const {
    auto* friends = world().services().find<Friends>();
    if (const wire::FriendEntry* f = friends ? friends->GetFriend(userName) : nullptr)
        if (!f->profile.displayName.empty()) return f->profile.displayName;
    return userName;
}

std::string MessagesScreen::dayCaption(const std::string& date) const {
    if (date == "Today" || date == "Yesterday") return tr(date);
    // "yyyy-MM-dd": shown in the language's own way.
    if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
        auto y = number(std::string_view(date).substr(0, 4));
        auto m = number(std::string_view(date).substr(5, 2));
        auto d = number(std::string_view(date).substr(8, 2));
        if (y && m && d && *m >= 1 && *m <= 12 && *d >= 1 && *d <= 31)
            return ProfileScreen::dayText(
                texts(),
                daysFromCivil(*y, static_cast<unsigned>(*m), static_cast<unsigned>(*d)) * 86400 + 12 * 3600);
    }
    return date;
}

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
    if (menu_.leftBar().currentMainPanel == LeftBar::kMessages) OpenDialog(currentDialogId);
    show(noDialogsPanel, !messenger || messenger->dialogs.empty());
    UpdateNewMessagesCount();
}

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
        dialogHeaders.push_back(row);
        id = static_cast<int>(dialogHeaders.size()) - 1;
        rowSubscriptions_.push_back(row->OnOpenDialog.subscribe([this](int i) {
            menu_.PlaySound("Menu Button");
            OpenDialog(i);
        }));
        rowSubscriptions_.push_back(row->OnOpenProfile.subscribe(
            [this](const std::string& backendId) { menu_.profile().LoadFriendProfile(backendId); }));
    }
    row->object().setActive(true);
    row->object().setSiblingIndex(row->object().parent() ? row->object().parent()->children().size() : 0);
    row->Setup(id, d);
    row->UpdateDialogName(shownNameOf(d.GetMemberName()));
    const LauncherSkins::Skin* skin = menu_.skins().current();
    if (skin) row->SetBackgroundColor(skin->deselectedMenuColor);
    show(noDialogsPanel, false);
}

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
    LauncherSkins::Skin plain;
    if (!skin) skin = &plain;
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

void MessagesScreen::DrawDialogMessages() {
    if (!currentDialog) return;
    if (readTimer_ >= 0) menu_.cancelTimer(readTimer_);
    readTimer_ = -1;
    Dialog& d = *currentDialog;
    bool hasNew = d.HaveNewMessages();
    if (!hasNew) show(newMessagesPanel, false);
    int first = d.GetFirstNewMessageId();
    // The marker indexes a message of its own day, the newest one unless the store says otherwise.
    std::string markerDay = d.GetFirstNewMessageDate();
    if (markerDay.empty() && !d.history.empty()) markerDay = d.history.back().date;
    for (size_t day = 0; day < d.history.size(); ++day) {
        const Dialog::History& h = d.history[day];
        lastUser.clear();
        if (!h.loaded() || h.messages.empty()) continue;
        AddDialogDate(dayCaption(h.GetHeaderDate()));
        for (size_t i = 0; i < h.messages.size(); ++i) {
            const Message& m = h.messages[i];
            if (hasNew && static_cast<int>(i) == first && h.date == markerDay && newMessagesPanel) {
                lastUser.clear();
                newMessagesPanel->setActive(true);
                newMessagesPanel->setSiblingIndex(newMessagesPanel->parent()->children().size());
                Handle<Object> separator = newMessagesPanel;
                readTimer_ = menu_.after(kReadSeconds, [this, separator] {
                    readTimer_ = -1;
                    show(separator, false);
                });
            }
            ShowUserMsg(m.text, m.sender, m.GetLocalTime(world().service<Messenger>().dialogContext()),
                        false);
        }
    }
    if (loadOldMessages) {
        bool older = d.HaveHistoryToLoad();
        loadOldMessages->setActive(older);
        if (older) loadOldMessages->setSiblingIndex(0);
    }
    if (hasNew) d.ResetNewMesages();
    UpdateNewMessagesCount();
    if (currentDialogHeader) currentDialogHeader->UpdateData();
    scrollToEnd(false);
}

void MessagesScreen::AddDialogDate(const std::string& date) {
    Text* caption = nullptr;
    for (auto& t : dialogDate)
        if (t && t->object().parent() && !t->object().parent()->activeSelf()) {
            caption = t.get();
            break;
        }
    if (!caption) {
        if (!content || messagesDate.empty()) return;
        Object* made = world().instantiate(messagesDate, Vec3(0), Quat(1, 0, 0, 0), &content->object());
        if (!made) return;
        caption = made->getInChildren<Text>(true);
        if (!caption) return;
        dialogDate.push_back(caption);
    }
    caption->text = date;
    Object& holder = *caption->object().parent();
    holder.setActive(true);
    holder.setSiblingIndex(holder.parent() ? holder.parent()->children().size() : 0);
}

void MessagesScreen::ClearDialogDates() {
    for (auto& t : dialogDate)
        if (t && t->object().parent()) t->object().parent()->setActive(false);
}

void MessagesScreen::ClearChatList() {
    for (auto& b : chatListObjects)
        if (b) b->object().setActive(false);
    lastUser.clear();
}

void MessagesScreen::ShowUserMsg(const std::string& msg, const std::string& sender, const std::string& time,
                                 bool needToReplace) {
    auto shownMessage = readMessage(msg);
    if (!shownMessage) return;
    bool isSticker = shownMessage->sticker;
    const std::string& body = shownMessage->body;
    ChatListObject* bubble = nullptr;
    for (auto& b : chatListObjects)
        if (b && !b->object().activeSelf()) {
            bubble = b.get();
            break;
        }
    if (!bubble) {
        if (!content || chatBarPrefab.empty()) return;
        Object* made = world().instantiate(chatBarPrefab, Vec3(0), Quat(1, 0, 0, 0), &content->object());
        bubble = made ? made->get<ChatListObject>() : nullptr;
        if (!bubble) return;
        chatListObjects.push_back(bubble);
        avatarShown_.push_back(0);
        drawn_.push_back(1);
    }
    size_t index = 0;
    while (index < chatListObjects.size() && chatListObjects[index].get() != bubble) ++index;
    Object& row = bubble->object();
    row.setActive(true);
    row.setSiblingIndex(row.parent() ? row.parent()->children().size() : 0);
    if (bubble->time) bubble->time->text = time;

    std::string own = menu_.online() ? menu_.backend().GetUserName().value_or(std::string()) : std::string();
    std::string side = sender != own ? "0" : "1";
    bool showAvatar = lastUser != side;
    lastUser = side;
    bool mine = side == "1";

    // The text's size, measured once here so that the list never measures it again.
    float width = stickerSide, height = stickerSide;
    if (!isSticker) {
        if (bubble->childText) {
            Text& t = *bubble->childText;
            t.fontSize = static_cast<float>(fontSize);
            t.color = textColor;
            t.text = body;
            t.object().setActive(true);
            float limit = maxTextWidth;
            if (content && content->size().x > 0) {
                float s = content->scale() > 0 ? content->scale() : 1;
                limit = std::min(limit, content->size().x / s * 0.72f - avatarSpace);
            }
            limit = std::max(limit, minimalWidth * 2);
            Vec2 size{minimalWidth, static_cast<float>(fontSize)};
            t.wrap = true;
            if (auto* ui = world().services().find<InterfaceSystem>()) {
                // A text that fits on one line keeps to it; a longer one wraps at the limit.
                Vec2 line = t.preferredSize(ui->font(), 0);
                if (line.x <= limit) {
                    size = line;
                    t.wrap = false;
                } else {
                    size = t.preferredSize(ui->font(), limit);
                }
            }
            // Drawn at the screen's pixel size a line runs a little wider than measured: room for that.
            width = std::clamp(size.x * 1.05f + 12, minimalWidth, limit * 1.05f + 12);
            height = size.y;
        }
        if (bubble->sticker) bubble->sticker->object().setActive(false);
    } else {
        if (bubble->childText) bubble->childText->object().setActive(false);
        auto id = number(body);
        bool known = id && *id >= 0 && *id < static_cast<int>(stickers.size());
        if (bubble->sticker) {
            bubble->sticker->object().setActive(known);
            if (known) {
                bubble->sticker->color = stickers[*id].color;
                if (auto* glyph = bubble->sticker->object().getInChildren<Text>(true))
                    glyph->text = "<icon=" + stickers[*id].icon + ">";
            }
        }
    }
    float bubbleW = width + static_cast<float>(mine ? wiedhgM : wiedhgT);
    float bubbleH = timeOfset + height + static_cast<float>(hightM);
    if (auto* e = row.get<LayoutElement>()) e->preferredHeight = bubbleH + 12;
    if (auto* image = bubble->chatbarImage.get()) {
        auto* rt = image->object().get<RectTransform>();
        float x = mine ? 1.0f : 0.0f;
        rt->anchorMin = rt->anchorMax = {x, 0};
        rt->pivot = {x, 0};
        rt->sizeDelta = {bubbleW, bubbleH};
        rt->anchoredPosition = {mine ? -avatarSpace : avatarSpace, 0};
        image->color = mine ? user2ImageColor : user1ImageColor;
    }
    if (bubble->time) bubble->time->color = mine ? user2TextColor : user1TextColor;
    if (bubble->avatar) {
        auto* rt = bubble->avatar->get<RectTransform>();
        float x = mine ? 1.0f : 0.0f;
        rt->anchorMin = rt->anchorMax = {x, 0};
        rt->pivot = {x, 0};
        rt->anchoredPosition = {0, 0};
        bubble->avatar->setActive(showAvatar);
    }
    if (index < avatarShown_.size()) {
        avatarShown_[index] = showAvatar;
        drawn_[index] = 1;
        if (bubble->chatbarImage) bubble->chatbarImage->object().setActive(true);
    }
    if (bubble->userImage) {
        auto* avatars = world().services().find<AvatarManager>();
        std::shared_ptr<const Image> picture;
        if (mine)
            picture = menu_.online() ? menu_.backend().playerAvatar : nullptr;
        else if (currentDialogHeader && currentDialogHeader->avatar)
            picture = currentDialogHeader->avatar->picture;
        if (!picture && avatars) picture = avatars->emptyAvatar;
        bubble->userImage->picture = picture;
    }
    if (needToReplace) scrollToEnd(true);
}

void MessagesScreen::cullBubbles() {
    if (!scroll || !content || !content->object().activeInHierarchy()) return;
    auto* viewRect = scroll->object().get<RectTransform>();
    if (!viewRect) return;
    const Rect& v = viewRect->rect();
    // A screen's height of margin on each side keeps a fast swipe from showing empty rows.
    float top = v.y - v.h, bottom = v.y + 2 * v.h;
    for (size_t i = 0; i < chatListObjects.size() && i < drawn_.size(); ++i) {
        ChatListObject* b = chatListObjects[i].get();
        if (!b || !b->object().activeSelf()) continue;
        auto* rt = b->object().get<RectTransform>();
        if (!rt) continue;
        const Rect& r = rt->rect();
        bool near = r.y + r.h >= top && r.y <= bottom;
        if (near == static_cast<bool>(drawn_[i])) continue;
        drawn_[i] = near;
        if (b->chatbarImage) b->chatbarImage->object().setActive(near);
        if (b->avatar) b->avatar->setActive(near && avatarShown_[i]);
    }
}

void MessagesScreen::scrollToEnd(bool animated) {
    // The list is laid out at the next frame; the view follows once it has its new height.
    Handle<ScrollRect> view = scroll;
    // A list drawn anew takes a frame or two to reach its height: the view follows twice.
    if (!animated)
        for (float delay : {0.0f, 0.1f})
            menu_.after(delay, [view] {
                if (view) view->scrollToEnd();
            });
    if (!animated) return;
    menu_.after(0, [view, this] {
        if (!view) return;
        menu_
            .tween(kScrollSeconds,
                   [view](float) {
                       if (view) view->scrollBy({0, 40});
                   })
            .onComplete([view] {
                if (view) view->scrollToEnd();
            });
    });
}

void MessagesScreen::OnGetPrivateMessage(const Message& m, const std::string& channelName) {
    auto* messenger = world().services().find<Messenger>();
    std::string own = menu_.online() ? menu_.backend().GetUserName().value_or(std::string()) : std::string();
    Dialog* dialog = nullptr;
    if (messenger)
        for (auto& d : messenger->dialogs)
            if (d->GetName() == channelName) dialog = d.get();
    // What the player sent is read already.
    if (dialog && m.sender == own) dialog->ResetNewMesages();
    bool viewing =
        currentDialog && shown(dialogView) && menu_.leftBar().currentMainPanel == LeftBar::kMessages;
    if (currentDialog) {
        if (currentDialog->GetName() == channelName && viewing) {
            OnEmptyDialog(currentDialog->isDialogEmpty());
            // A message of a new day gets its caption first.
            const auto& days = currentDialog->history;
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
            row->object().setSiblingIndex(0);
            return;
        }
}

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
    if (sum > 0) setText(newMessagesCount, std::to_string(sum));
}

void MessagesScreen::LoadOldMessages() {
    if (!currentDialog) return;
    currentDialog->LoadOneHistory();
    OpenDialog(currentDialogId);
    // The older day is read from its top.
    Handle<ScrollRect> view = scroll;
    menu_.after(0.05f, [view] {
        if (view) view->scrollToStart();
    });
}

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

void MessagesScreen::OpenPMPanel(const std::string& userName, const std::string& shownName) {
    show(personalMessagePanel, true);
    if (personalMessage) personalMessage->setText({});
    setText(personalMessageReciever, tr("Send to :") + " <b>" + shownName + "</b>");
    pmReciever = userName;
}

void MessagesScreen::SendPM() {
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
    CloseStickersPanel();
    CloseDialogSettings();
}

void MessagesScreen::ClearDialog() {
    if (!currentDialog) return;
    currentDialog->ClearHistory();
    OpenDialog(currentDialogId);
    UpdateHeaders();
}

void MessagesScreen::DeleteDialog() {
    auto* messenger = world().services().find<Messenger>();
    if (!currentDialog || !messenger) return;
    if (currentDialogHeader) {
        currentDialogHeader->object().setActive(false);
        std::erase_if(dialogHeaders,
                      [&](const Handle<DialogHeader>& h) { return h.get() == currentDialogHeader; });
        currentDialogHeader = nullptr;
    }
    messenger->DeleteDialog(*currentDialog);
    currentDialog = nullptr;
    // Each row keeps the index of its dialog in the messenger's list.
    for (auto& row : dialogHeaders) {
        if (!row || !row->dialog) continue;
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
    setCaption(favoriteLabel,
               currentDialog->isFavoriteDialog() ? "Remove from favorites" : "Add to favorites", {});
    UpdateHeaders();
    CloseDialogSettings();
}

void MessagesScreen::OnEmptyDialog(bool empty) {
    show(emptyDialogPanel, empty);
}

void MessagesScreen::CloseMessagesPanel() {
    currentDialog = nullptr;
    if (currentDialogHeader) {
        if (const LauncherSkins::Skin* skin = menu_.skins().current())
            currentDialogHeader->SetBackgroundColor(skin->deselectedMenuColor);
        currentDialogHeader = nullptr;
    }
}

int MessagesScreen::shownBubbles() const {
    int n = 0;
    for (const auto& b : chatListObjects) n += b && b->object().activeSelf();
    return n;
}

}  // namespace hb
