// The private messages: the list of dialogs, one row per partner; the open dialog drawn day by day
// as bubbles under date captions, with the separator before the first unread message (it goes after
// 10 seconds) and the control that loads an older day; sending texts and stickers from the view and
// from the small send pop-up; the dialog settings (clear, delete, favourite) and the unread badge of
// the left bar. Messages reach a player by the account's user name, which a rename leaves as it is.
// The open dialog is kept as a list of rows (captions, the separator, bubbles) with their measured
// heights, so the view has its whole height; pooled captions and bubbles sit only on the rows near
// the view and move on to others as it scrolls, so a dialog of a thousand messages scrolls as one of ten.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class Dialog;
class DialogHeader;
class ChatListObject;
struct Message;

class MessagesScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    // A sticker: an icon of the icon font on a round patch of colour.
    struct Sticker {
        std::string icon;
        Color color{1, 0.75f, 0.2f, 1};
        static void fields(RecordBuilder<Sticker>& b);
    };

    Handle<RectTransform> content;
    Handle<ScrollRect> scroll;
    std::string chatBarPrefab;  // the template of a bubble
    std::string messagesDate;   // the template of a date caption
    std::string dialogHandler;  // the template of a dialog row
    Handle<Object> dialogHandlerRoot;
    Color user1ImageColor{0.22f, 0.25f, 0.34f, 1}, user1TextColor{0.72f, 0.76f, 0.85f, 1};
    Color user2ImageColor{0.18f, 0.56f, 1, 1}, user2TextColor{0.88f, 0.93f, 1, 1};
    Color textColor{1, 1, 1, 1};
    int fontSize = 34;
    int hightM = 24, wiedhgM = 40, wiedhgT = 40;
    float timeOfset = 30, minimalWidth = 90;
    float maxTextWidth = 760;  // the widest a text bubble's text runs
    float avatarSpace = 110;   // room beside a bubble for the avatar
    float stickerSide = 190;
    float rowSpacing = 4;  // between the rows of the open dialog
    Padding listPadding{8, 8, 8, 16};
    std::vector<Sticker> stickers;
    // The controls.
    Handle<InputField> message, personalMessage;
    Handle<Object> personalMessagePanel;
    Handle<Text> personalMessageReciever;
    Handle<Text> newMessagesCount;
    Handle<Object> newMessagesButton, noNewMessagesButton;
    Handle<Text> dialogCurrent;
    Handle<Object> stickersPanel, dialogSettingsPanel, dialogCloseFader;
    Handle<Object> newMessagesPanel, emptyDialogPanel, loadOldMessages, noDialogsPanel, dialogView,
        noDialogOpenPanel;
    Handle<Text> favoriteLabel;
    static void fields(RecordBuilder<MessagesScreen>& b);

    static constexpr float kReadSeconds = 10;
    static constexpr float kScrollSeconds = 0.5f;
    static constexpr float kFollowSlack = 40;  // canvas units from the end that still count as at the end
    static constexpr float kBubbleGap = 12;    // below each bubble

    Dialog* currentDialog = nullptr;
    DialogHeader* currentDialogHeader = nullptr;
    int currentDialogId = 0;
    std::vector<Handle<Text>> dialogDate;
    std::vector<Handle<DialogHeader>> dialogHeaders;
    std::vector<Handle<ChatListObject>> chatListObjects;
    std::string lastUser;
    std::string pmReciever;

    // Subscribes to the messenger once; called each frame, cheap when bound.
    void bind();
    // Each frame: measures and places the rows that need it and puts the pooled captions and bubbles
    // on the rows near the view; cheap when nothing moved.
    void layoutRows();

    void LoadDialogsList();
    void AddDialogHeader(Dialog& d);
    void OnNewDialogCreated(Dialog& d) { AddDialogHeader(d); }
    void OpenDialog(int dialogId);
    void DrawDialogMessages();
    // Lays out one bubble; a message with nothing in it gets none.
    void ShowUserMsg(const std::string& msg, const std::string& sender, const std::string& time,
                     bool needToReplace);
    void AddDialogDate(const std::string& date);
    void ClearDialogDates();
    void ClearChatList();
    void ResetAvatar() { lastUser.clear(); }
    void OnGetPrivateMessage(const Message& m, const std::string& channelName);
    void MoveHeaderUp(const std::string& channelName);
    void UpdateHeaders();
    void UpdateNewMessagesCount();
    void LoadOldMessages();

    void SendPrivateMessage();
    void SendSticker(int id);
    // The pop-up that sends to a user name; the shown name is what the player reads.
    void OpenPMPanel(const std::string& userName, const std::string& shownName);
    void SendPM();
    void ClosePMPanel();
    void OpenProfileSendMessage();
    void OpenDialogProfile();

    void StickerButton();
    void OpenStickersPanel();
    void CloseStickersPanel();
    void DialogSettings();
    void OpenDialogSettings();
    void CloseDialogSettings();
    void DialogCloseFader();
    void ClearDialog();
    void DeleteDialog();
    void SetFavoriteDialog();
    void OnEmptyDialog(bool empty);
    void CloseMessagesPanel();

    // One row of the open dialog.
    struct Row {
        enum class Kind { Caption, Separator, Bubble };
        Kind kind = Kind::Bubble;
        std::string day;  // the stored day it belongs to
        int index = -1;   // the message's place in its day; -1 for a caption and the separator
        std::string text, time;
        bool sticker = false, mine = false, avatar = false;
        bool measured = false, wrap = false;
        float width = 0, height = 0;  // of the text (or the sticker) in the bubble
        float top = 0, extent = 0;    // place and height in the list
    };
    const std::vector<Row>& rows() const { return rows_; }
    // The message rows of the open dialog.
    int messageRows() const;
    int unreadCount() const;
    // What a stored message shows: a sticker (its id) or a text, without the type mark; none when
    // nothing is left to show.
    struct Shown {
        bool sticker = false;
        std::string body;
    };
    static std::optional<Shown> readMessage(const std::string& msg);
    // The caption of a stored day ("yyyy-MM-dd") in the player's language.
    std::string dayCaption(const std::string& date) const;

  private:
    void addBubble(const std::string& msg, const std::string& sender, const std::string& time,
                   const std::string& day, int index);
    void measureRow(Row& row, float width);
    void placeRows();
    void bindWindow(bool force);
    void bindBubble(ChatListObject& bubble, const Row& row);
    void placeObject(Object& o, float top, float height);
    float rowHeight(const Handle<Object>& o, float fallback) const;
    Text* makeCaption();
    Object* captionHolder(Text& caption) const;
    ChatListObject* makeBubble();
    float viewOffset() const;
    void setViewOffset(float offset);
    float maxOffset() const;
    // The row at the top of the view and how far into it the view starts, to keep the view on it
    // when the rows above change.
    struct Anchor {
        Row::Kind kind;
        std::string day;
        int index;
        float into;
    };
    std::optional<Anchor> anchorAtTop() const;
    void hideSeparator();
    void scrollToEnd(bool animated);
    std::string shownNameOf(const std::string& userName) const;
    std::vector<Subscription> subscriptions_;
    std::vector<Subscription> rowSubscriptions_;
    bool bound_ = false;
    int readTimer_ = -1;
    std::vector<Row> rows_;
    float listHeight_ = 0, viewHeight_ = 0, measuredWidth_ = -1;
    bool placed_ = false, bindAll_ = true, pendingEnd_ = false;
    std::optional<Anchor> anchor_;
    int scrollGeneration_ = 0;  // a newer scroll ends the animation of an older one
    // The row each pooled bubble and caption is on (-1 for none), and the rows bound last.
    std::vector<int> bubbleRow_, captionRow_;
    int boundFirst_ = -1, boundLast_ = -1;
    float captionHeight_ = -1;
};

}  // namespace hb
