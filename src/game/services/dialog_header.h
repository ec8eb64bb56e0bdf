// One row of the dialog list: the partner's avatar and name, the last message with its time, the
// count of unread messages and the favourite mark. Its button opens the dialog, its avatar the
// partner's profile; both are raised as events for the menu that made the row.
#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace hb {

class Dialog;

class DialogHeader : public Component {
    HB_COMPONENT(DialogHeader)
  public:
    // Shown in place of a sticker's id; the key's fourth letter is a Cyrillic es, as the texts have it.
    static constexpr const char* kStickerKey = "Sti\xd1\x81ker";
    static constexpr const char* kYouKey = "You";

    Handle<UiImage> avatar;
    Handle<UiImage> background;
    Handle<Text> dialogName;
    Handle<Text> lastMessage;
    Handle<Object> favorite;
    Handle<Text> timeCount;
    Handle<Object> newMessagesCountPanel;
    Handle<Text> newMessagesCount;
    Dialog* dialog = nullptr;
    int id = 0;
    std::string iconURL;

    void Setup(int dialogId, Dialog& newDialog);
    void onEnable() override;
    void UpdateAvatar();
    void LoadAvatar();
    void UpdateData();
    void UpdateLastMessage(const std::string& message, const std::string& sender, const std::string& time);
    void UpdateNewMessagesCount();
    void SetNewMessagesCount(int count);
    void SetBackgroundColor(Color newColor);
    void UpdateDialogName(const std::string& name);
    static std::string Cut(const std::string& message) { return message; }
    void OpenDialog();
    void OpenProfile();

    // The text a last message shows as: a sticker's label, else the message without its type prefix,
    // with "You: " in front when the player sent it.
    std::string LastMessageText(const std::string& message, const std::string& sender) const;

    // The menu opens the dialog with this index, or loads the profile of this backend id.
    Signal<int> OnOpenDialog;
    Signal<const std::string&> OnOpenProfile;
};

}  // namespace hb
