#include "game/services/dialog_header.h"

#include "engine/device/localization.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/services/avatar_manager.h"
#include "game/services/backend.h"
#include "game/services/dialog.h"
#include "game/services/friends.h"

namespace hb {

HB_DEFINE_COMPONENT(DialogHeader, "DialogHeader") {
    t.field("avatar", &DialogHeader::avatar)
        .field("background", &DialogHeader::background)
        .field("dialogName", &DialogHeader::dialogName)
        .field("lastMessage", &DialogHeader::lastMessage)
        .field("favorite", &DialogHeader::favorite)
        .field("timeCount", &DialogHeader::timeCount)
        .field("newMessagesCountPanel", &DialogHeader::newMessagesCountPanel)
        .field("newMessagesCount", &DialogHeader::newMessagesCount)
        .op("OpenDialog", &DialogHeader::OpenDialog)
        .op("OpenProfile", &DialogHeader::OpenProfile);
}

void DialogHeader::Setup(int dialogId, Dialog& newDialog) {
    dialog = &newDialog;
    id = dialogId;
    iconURL =
        world().service<Friends>().GetFriendAvatartURL(newDialog.GetMemberName()).value_or(std::string());
    UpdateDialogName(newDialog.GetMemberName());
    LoadAvatar();
    UpdateData();
}

void DialogHeader::onEnable() {
    UpdateAvatar();
}

void DialogHeader::UpdateAvatar() {
    if (auto* image = avatar.get()) image->picture = world().service<AvatarManager>().GetAvatar(iconURL);
}

void DialogHeader::LoadAvatar() {
    world().service<AvatarManager>().LoadAvatar(iconURL);
}

void DialogHeader::UpdateData() {
    if (!dialog) return;
    UpdateLastMessage(dialog->GetLastMessageText(), dialog->GetLastMessageSender(),
                      dialog->GetLastMessageTime());
    if (auto* mark = favorite.get()) mark->setActive(dialog->isFavoriteDialog());
    UpdateNewMessagesCount();
}

std::string DialogHeader::LastMessageText(const std::string& message, const std::string& sender) const {
    if (message.empty()) return {};
    const auto& texts = world().service<Localization>();
    std::string shown = message.front() == '*' ? texts.text(kStickerKey) : message.substr(1);
    if (sender == world().service<Backend>().GetUserName().value_or(std::string()) && !sender.empty())
        shown = texts.text(kYouKey) + " : " + shown;
    return shown;
}

void DialogHeader::UpdateLastMessage(const std::string& message, const std::string& sender,
                                     const std::string& time) {
    if (message.empty()) return;
    if (auto* t = lastMessage.get()) t->text = LastMessageText(message, sender);
    if (auto* t = timeCount.get()) t->text = time;
}

void DialogHeader::UpdateNewMessagesCount() {
    if (dialog) SetNewMessagesCount(dialog->GetNewMessagesCount());
}

void DialogHeader::SetNewMessagesCount(int count) {
    if (count <= 0) {
        if (auto* panel = newMessagesCountPanel.get()) panel->setActive(false);
        return;
    }
    if (auto* t = newMessagesCount.get()) t->text = "+" + std::to_string(count);
    if (auto* panel = newMessagesCountPanel.get()) panel->setActive(true);
}

void DialogHeader::SetBackgroundColor(Color newColor) {
    if (auto* image = background.get()) image->color = newColor;
}

void DialogHeader::UpdateDialogName(const std::string& name) {
    if (auto* t = dialogName.get()) t->text = name;
}

void DialogHeader::OpenDialog() {
    OnOpenDialog.raise(id);
}

void DialogHeader::OpenProfile() {
    const Text* shown = dialogName.get();
    if (!shown) return;
    if (auto backendId = world().service<Friends>().GetFriendBackendId(shown->text))
        OnOpenProfile.raise(*backendId);
}

}  // namespace hb
