// The private messages of the local player, kept on the device: one Dialog per conversation
// partner, split into one History per local calendar day, oldest day first. A dialog's name is its
// chat channel's name, "own:other". Only the newest day is read when a dialog loads; older days are
// read one at a time when the message screen asks. Every key is per-user:
//
//   name + "history"            JSON list of the day dates, in date order
//   name + "m" + date           JSON list of that day's messages {"text", "sender", "time"}
//   name + "URL", "Favorite"    the partner's avatar address, the favourite mark
//   name + "NewMessagesId"      index of the first unread message in its day (-1 none)
//   name + "NewMessagesDay"     the date of that day
//   name + "NewMessagesCount"   how many messages are unread, over every day
//
// Dates are local calendar days written "yyyy-MM-dd", so a key never changes with the language.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hb {

class Clock;
class Log;
class SaveManager;

// Seconds east of UTC of the device's time zone at a moment; the system's zone unless a test sets one.
using UtcOffset = std::function<int64_t(int64_t unixSeconds)>;
int64_t systemUtcOffset(int64_t unixSeconds);

// What the dialogs need from their client: the store, the time and the time zone.
struct DialogContext {
    SaveManager& save;
    const Clock& clock;
    Log& log;
    UtcOffset utcOffset = systemUtcOffset;

    int64_t now() const;
    // The local calendar day of a moment, "yyyy-MM-dd".
    std::string localDate(int64_t unixSeconds) const;
};

// One private message, also its wire form.
struct Message {
    enum class Type { message, sticker };
    static constexpr char kMessagePrefix = '/';
    static constexpr char kStickerPrefix = '*';

    std::string text;    // the type prefix, then the body (a sticker's id)
    std::string sender;  // the sender's account user name; empty on the wire, filled by the receiver
    std::string time;    // the UTC time of sending, ISO 8601

    std::optional<int64_t> sentAt() const;
    // The local day it was sent on; none when its time cannot be read.
    std::optional<std::string> GetDate(const DialogContext& context) const;
    // "HH:mm" today, "dd/MM" this year, else "dd/MM/yyyy"; empty when the time cannot be read.
    std::string GetLocalTime(const DialogContext& context) const;

    std::string ToJson() const;
    // None unless the text is a JSON object with a text member; a sender or time that is not a text
    // reads as empty.
    static std::optional<Message> FromJson(const std::string& text);
};
void to_json(nlohmann::json& j, const Message& m);
void from_json(const nlohmann::json& j, Message& m);

class Dialog {
  public:
    class History {
      public:
        History(DialogContext& context, std::string dialogName, std::string date)
            : name(std::move(dialogName)), date(std::move(date)), context_(&context) {}

        const std::string& GetDate() const { return date; }
        void AddMessage(const Message& newMessage);
        void SaveMessages();
        // Reads the stored day; a missing or unreadable day reads as empty and counts as loaded.
        void LoadMessages();
        void ClearHistory();
        // "Today", "Yesterday", or the date itself.
        std::string GetHeaderDate() const;
        bool loaded() const { return loaded_; }
        std::string key() const { return name + "m" + date; }

        std::vector<Message> messages;
        std::string name;
        std::string date;

      private:
        friend class Dialog;
        DialogContext* context_;
        bool loaded_ = false;
    };

    explicit Dialog(DialogContext& context) : context_(&context) {}

    void Setup(const std::string& dialogName, const std::string& newAvatarURL);
    void SetName(const std::string& newName);
    // The partner: the text after the ":" of the channel name.
    static std::string MemberNameOf(const std::string& dialogName);
    const std::string& GetName() const { return name; }
    const std::string& GetMemberName() const { return memberName; }
    const std::string& GetAvatarURL() const { return avatarURL; }

    // Files a received or echoed message into the day it was sent on (the day it arrived when its
    // time cannot be read), keeping the days in date order.
    void AddMessage(const Message& message);
    void AddNewHistory(const std::string& date);
    void AddHistory(const std::string& date);
    void SaveHistory();

    void LoadDialog();
    void LoadHistory();
    bool HaveHistoryToLoad() const;
    void LoadOneHistory();
    void SaveDialog();
    void ClearHistory();
    // Deletes every key of the dialog.
    void OnRemoveDialog();

    void SetFavorite();
    bool isFavoriteDialog() const { return isFavorite; }
    bool isDialogEmpty() const { return history.empty(); }

    bool HaveNewMessages() const { return newMessagesId >= 0; }
    int GetFirstNewMessageId() const { return newMessagesId; }
    // The day that GetFirstNewMessageId indexes.
    const std::string& GetFirstNewMessageDate() const { return newMessagesDate; }
    void ResetNewMesages();
    void SetNewMessageId(int id);
    void SaveNewMessagesId();
    void LoadNewMessageId();
    int GetNewMessagesCount() const;

    std::string GetLastMessageText() const;
    std::string GetLastMessageSender() const;
    std::string GetLastMessageTime() const;
    int CompareTo(const Dialog& other) const { return name == other.name ? 1 : 0; }

    std::vector<History> history;
    std::string name;
    std::string memberName;
    std::string avatarURL;
    int newMessagesId = -1;
    std::string newMessagesDate;
    int newMessagesCount = 0;
    std::string lastHistoryDate;
    std::vector<std::string> historyDates;
    bool isFavorite = false;

  private:
    const Message* lastMessage() const;
    History& dayFor(const std::string& date);

    DialogContext* context_;
};

}  // namespace hb
