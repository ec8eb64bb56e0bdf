/*
 * Keeps private conversations in the save store as one JSON list of messages per day, with an
 * unread marker beside them. A new message enters through Dialog::AddMessage, which works out its
 * local day, has dayFor find or insert that day, and rewrites that day's whole list. LoadDialog
 * restores the days and reads the newest, after which LoadOneHistory works backwards. All this
 * relies on the days staying sorted without duplicates and on a stored day being read before it is
 * written. Keys start with the dialog's name, so the name must be set first.
 */
#include "game/services/dialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/device/date_text.h"
#include "game/foundation/json_helper.h"
#include "game/foundation/save_manager.h"

namespace hb {

namespace {
constexpr bool kPerUser = true;
constexpr int64_t kDay = 86400;
}  // namespace

// Takes the moment as an argument because the offset can change over the year with daylight
// saving. If the conversion fails the result is 0, which makes local time equal UTC.
int64_t systemUtcOffset(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

int64_t DialogContext::now() const {
    return clock.unixSeconds();
}

std::string DialogContext::localDate(int64_t unixSeconds) const {
    // Shifting the moment first lets the UTC split give local parts: 23:30 on 2024-03-05 with an
    // offset of 7200 becomes 01:30 and yields "2024-03-06". The zero padding makes text order
    // equal date order, which dayFor depends on.
    DateParts d = dateParts(unixSeconds + utcOffset(unixSeconds));
    return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day);
}

// --- Message ---

void to_json(nlohmann::json& j, const Message& m) {
    j = nlohmann::json{{"text", m.text}, {"sender", m.sender}, {"time", m.time}};
}

void from_json(const nlohmann::json& j, Message& m) {
    // A missing member or one of another type gives an empty string here, where a direct get would
    // throw.
    auto text = [&](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    m.text = text("text");
    m.sender = text("sender");
    m.time = text("time");
}

std::string Message::ToJson() const {
    return nlohmann::json(*this).dump();
}

std::optional<Message> Message::FromJson(const std::string& text) {
    // The last argument turns parse exceptions off; unreadable text gives a discarded value, which
    // is not an object and so ends as none.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("text") || !doc["text"].is_string()) return {};
    return doc.get<Message>();
}

std::optional<int64_t> Message::sentAt() const {
    return parseIsoDate(time);
}

std::optional<std::string> Message::GetDate(const DialogContext& context) const {
    auto at = sentAt();
    if (!at) return {};
    return context.localDate(*at);
}

std::string Message::GetLocalTime(const DialogContext& context) const {
    auto at = sentAt();
    if (!at) return {};
    DateParts d = dateParts(*at + context.utcOffset(*at));
    int64_t now = context.now();
    // The offset is asked again for the present, since the two moments may lie on different sides
    // of a clock change.
    DateParts today = dateParts(now + context.utcOffset(now));
    if (d.year == today.year && d.month == today.month && d.day == today.day)
        return fmt::format("{:02}:{:02}", d.hour, d.minute);
    if (d.year == today.year) return fmt::format("{:02}/{:02}", d.day, d.month);
    return fmt::format("{:02}/{:02}/{:04}", d.day, d.month, d.year);
}

// --- Dialog::History ---

void Dialog::History::AddMessage(const Message& newMessage) {
    messages.push_back(newMessage);
    SaveMessages();
}

void Dialog::History::SaveMessages() {
    context_->save.SaveString(key(), JsonHelper::ToJson(messages), kPerUser);
}

void Dialog::History::LoadMessages() {
    // Set before any early return, so a day that is missing or unreadable is not picked again by
    // LoadOneHistory and HaveHistoryToLoad can become false.
    loaded_ = true;
    if (!context_->save.isSaved(key(), kPerUser)) return;
    std::string text = context_->save.GetString(key(), kPerUser);
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("Items") || !doc["Items"].is_array()) {
        context_->log.warning("the messages of {} on {} cannot be read", name, date);
        return;
    }
    // Reached only once the stored list has proved readable; it then replaces whatever was in
    // memory, and entries that are not objects are dropped.
    messages.clear();
    for (const auto& item : doc["Items"])
        if (item.is_object()) messages.push_back(item.get<Message>());
}

void Dialog::History::ClearHistory() {
    if (context_->save.isSaved(key(), kPerUser)) context_->save.Delete(key());
}

std::string Dialog::History::GetHeaderDate() const {
    int64_t now = context_->now();
    if (date == context_->localDate(now)) return "Today";
    if (date == context_->localDate(now - kDay)) return "Yesterday";
    return date;
}

// --- Dialog ---

void Dialog::Setup(const std::string& dialogName, const std::string& newAvatarURL) {
    SetName(dialogName);
    avatarURL = newAvatarURL;
}

std::string Dialog::MemberNameOf(const std::string& dialogName) {
    size_t colon = dialogName.find(':');
    // "ann:ben" gives "ben"; a name without a colon is returned whole.
    return colon == std::string::npos ? dialogName : dialogName.substr(colon + 1);
}

void Dialog::SetName(const std::string& newName) {
    name = newName;
    memberName = MemberNameOf(newName);
}

Dialog::History& Dialog::dayFor(const std::string& date) {
    // Finds the first day not earlier than the date. With days 2024-03-01 and 2024-03-04, the date
    // 2024-03-02 is inserted before the second. The returned reference holds only until the vector
    // of days changes again.
    auto it = std::lower_bound(history.begin(), history.end(), date,
                               [](const History& h, const std::string& d) { return h.date < d; });
    if (it != history.end() && it->date == date) {
        // SaveMessages writes the full list, so appending to an unread day would replace its
        // stored messages with the new one alone.
        if (!it->loaded()) it->LoadMessages();  // a late message for an older day joins what is stored
        return *it;
    }
    it = history.insert(it, History(*context_, name, date));
    it->loaded_ = true;  // nothing stored for it yet
    // The new day may have landed in the middle, so the dates are rebuilt from the sorted days
    // before being saved.
    historyDates.clear();
    for (const auto& h : history) historyDates.push_back(h.date);
    lastHistoryDate = history.back().date;
    SaveHistory();
    return *it;
}

void Dialog::AddNewHistory(const std::string& date) {
    dayFor(date);
}

void Dialog::AddHistory(const std::string& date) {
    // A date later than the newest day can go at the end without breaking the order; any other
    // needs the search in dayFor.
    if (history.empty() || date > history.back().date) {
        History day(*context_, name, date);
        day.loaded_ = true;
        history.push_back(std::move(day));
        historyDates.push_back(date);
        lastHistoryDate = date;
    } else {
        dayFor(date);
    }
}

void Dialog::AddMessage(const Message& message) {
    std::string date = message.GetDate(*context_).value_or(context_->localDate(context_->now()));
    History& day = dayFor(date);
    day.AddMessage(message);
    // The marker stays on the first unread message while the count grows. If a day holding 4
    // messages gets a fifth, the index is 4 and the count 1; the next message makes the count 2,
    // in whichever day it falls. Messages are only appended within a day, so the index stays
    // right.
    if (newMessagesId == -1) {
        newMessagesId = static_cast<int>(day.messages.size()) - 1;
        newMessagesDate = day.date;
        newMessagesCount = 1;
    } else {
        ++newMessagesCount;
    }
    SaveNewMessagesId();
    SaveDialog();
}

void Dialog::SaveHistory() {
    // With no days left the key is removed instead of storing an empty list.
    if (historyDates.empty()) {
        if (context_->save.isSaved(name + "history", kPerUser)) context_->save.Delete(name + "history");
        return;
    }
    context_->save.SaveString(name + "history", JsonHelper::ToJson(historyDates), kPerUser);
}

void Dialog::LoadDialog() {
    // The days must come before the marker, because LoadNewMessageId falls back on the newest
    // day's date and message count.
    LoadHistory();
    LoadNewMessageId();
    if (context_->save.isSaved(name + "URL", kPerUser))
        avatarURL = context_->save.GetString(name + "URL", kPerUser);
    if (context_->save.isSaved(name + "Favorite", kPerUser))
        isFavorite = context_->save.GetBool(name + "Favorite", kPerUser);
}

void Dialog::LoadHistory() {
    if (!context_->save.isSaved(name + "history", kPerUser)) return;
    // Anything in the list that is not a date text is passed over; the other days still load.
    std::vector<std::string> dates;
    auto doc = nlohmann::json::parse(context_->save.GetString(name + "history", kPerUser), nullptr, false);
    if (doc.is_object() && doc.contains("Items") && doc["Items"].is_array()) {
        for (const auto& item : doc["Items"])
            if (item.is_string() && !item.get<std::string>().empty())
                dates.push_back(item.get<std::string>());
    } else {
        context_->log.warning("the days of {} cannot be read", name);
    }
    // Restores the order and uniqueness that the binary search in dayFor needs, and that let
    // history.back() stand for the newest day.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    history.clear();
    historyDates = dates;
    for (const auto& date : dates) {
        context_->log.info("Have history for date - {}", date);
        history.emplace_back(*context_, name, date);
    }
    if (!dates.empty()) lastHistoryDate = dates.back();
    LoadOneHistory();
}

bool Dialog::HaveHistoryToLoad() const {
    return std::any_of(history.begin(), history.end(), [](const History& h) { return !h.loaded(); });
}

void Dialog::LoadOneHistory() {
    // Walks from the newest day back and reads at most one. With three days of which the last is
    // loaded, the next call reads the second.
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (!it->loaded()) {
            it->LoadMessages();
            return;
        }
    }
}

void Dialog::SaveDialog() {
    context_->save.SaveString(name + "URL", avatarURL, kPerUser);
    context_->save.SaveBool(name + "Favorite", isFavorite, kPerUser);
}

void Dialog::ClearHistory() {
    // The stored days go first, as their keys come from the History objects; SaveHistory then
    // finds no dates and deletes the list of days.
    for (auto& day : history) day.ClearHistory();
    history.clear();
    historyDates.clear();
    SaveHistory();
}

void Dialog::OnRemoveDialog() {
    ClearHistory();
    for (const char* suffix : {"URL", "Favorite", "NewMessagesId", "NewMessagesDay", "NewMessagesCount"})
        if (context_->save.isSaved(name + suffix, kPerUser)) context_->save.Delete(name + suffix);
}

void Dialog::SetFavorite() {
    isFavorite = !isFavorite;
    SaveDialog();
}

void Dialog::ResetNewMesages() {
    newMessagesId = -1;
    newMessagesDate.clear();
    newMessagesCount = 0;
    SaveNewMessagesId();
}

void Dialog::SetNewMessageId(int id) {
    // A marker already set is kept; ResetNewMesages has to clear it before another can be placed.
    if (newMessagesId != -1) return;
    newMessagesId = id;
    newMessagesDate = history.empty() ? std::string() : history.back().date;
    int size = history.empty() ? 0 : static_cast<int>(history.back().messages.size());
    // With 10 messages in the newest day and id 7, messages 7 to 9 are unread, so the count is 3.
    // An id past the end gives 0.
    newMessagesCount = std::max(0, size - id);
    SaveNewMessagesId();
}

void Dialog::SaveNewMessagesId() {
    context_->save.SaveInt(name + "NewMessagesId", newMessagesId, kPerUser);
    context_->save.SaveString(name + "NewMessagesDay", newMessagesDate, kPerUser);
    context_->save.SaveInt(name + "NewMessagesCount", newMessagesCount, kPerUser);
}

void Dialog::LoadNewMessageId() {
    newMessagesId = context_->save.GetInt(name + "NewMessagesId", -1, kPerUser);
    // Any negative stored index is brought back to -1, the value the other methods compare
    // against.
    if (newMessagesId < 0) {
        newMessagesId = -1;
        newMessagesCount = 0;
        return;
    }
    newMessagesDate = context_->save.GetString(name + "NewMessagesDay", kPerUser);
    if (newMessagesDate.empty() && !history.empty()) newMessagesDate = history.back().date;
    // A marker written without its count indexes the newest day.
    int fallback = history.empty() ? 0 : static_cast<int>(history.back().messages.size()) - newMessagesId;
    // The fallback counts from the marker to the day's end: 12 messages and index 9 give 3.
    // Negative results are raised to 0.
    newMessagesCount = std::max(0, context_->save.GetInt(name + "NewMessagesCount", fallback, kPerUser));
}

int Dialog::GetNewMessagesCount() const {
    if (newMessagesId == -1 || history.empty()) return 0;
    return newMessagesCount;
}

// Looks at the newest day only, so an empty newest day gives null even if earlier days have
// messages. The pointer holds until the messages or days change.
const Message* Dialog::lastMessage() const {
    if (history.empty() || history.back().messages.empty()) return nullptr;
    return &history.back().messages.back();
}

std::string Dialog::GetLastMessageText() const {
    const Message* m = lastMessage();
    return m ? m->text : std::string();
}

std::string Dialog::GetLastMessageSender() const {
    const Message* m = lastMessage();
    return m ? m->sender : std::string();
}

std::string Dialog::GetLastMessageTime() const {
    const Message* m = lastMessage();
    return m ? m->GetLocalTime(*context_) : std::string();
}

}  // namespace hb
