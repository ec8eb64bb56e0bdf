/*
 * Shows one conversation as a row and turns its operations into events. Setup ties the row to a
 * Dialog, finds the partner's avatar address, requests the picture and fills the labels;
 * UpdateData repeats the last part after the Dialog has changed. The row keeps the Dialog's
 * address, so the Dialog must neither move nor be destroyed while the row uses it. Services are
 * looked up at each use, and a step whose service or target part is absent is skipped.
 */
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
    // A row may stand where the services are not installed: it then shows what it has.
    auto* friends = world().services().find<Friends>();
    // Must be set before LoadAvatar, which uses it as the address; a partner without a known
    // avatar leaves it empty.
    iconURL = friends ? friends->GetFriendAvatartURL(newDialog.GetMemberName()).value_or(std::string()) : "";
    UpdateDialogName(newDialog.GetMemberName());
    LoadAvatar();
    UpdateData();
}

void DialogHeader::onEnable() {
    UpdateAvatar();
}

void DialogHeader::UpdateAvatar() {
    auto* avatars = world().services().find<AvatarManager>();
    // Takes whatever GetAvatar returns at this moment; onEnable repeats this whenever the row is
    // enabled.
    if (auto* image = avatar.get(); image && avatars) image->picture = avatars->GetAvatar(iconURL);
}

void DialogHeader::LoadAvatar() {
    if (auto* avatars = world().services().find<AvatarManager>()) avatars->LoadAvatar(iconURL);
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
    const auto* texts = world().services().find<Localization>();
    // Without the localization service the key itself is shown.
    auto translate = [&](const std::string& key) { return texts ? texts->text(key) : key; };
    // The first character is the type prefix: "/hello" shows "hello", while a text starting with
    // "*" shows the translated sticker word in place of its id. The empty check above keeps
    // front() and substr(1) valid.
    std::string shown = message.front() == '*' ? translate(kStickerKey) : message.substr(1);
    const auto* backend = world().services().find<Backend>();
    // The check for an empty sender matters because an unknown user name also becomes empty here;
    // without it such a message would be marked as the player's own.
    if (backend && !sender.empty() && sender == backend->GetUserName().value_or(std::string()))
        shown = translate(kYouKey) + ": " + shown;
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
    // Zero hides the whole panel; a count of 3 shows "+3", with the text set before the panel
    // appears.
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
    // Listeners get the id passed to Setup, not the Dialog itself.
    OnOpenDialog.raise(id);
}

void DialogHeader::OpenProfile() {
    const Text* shown = dialogName.get();
    if (!shown) return;
    auto* friends = world().services().find<Friends>();
    if (!friends) return;
    // The label's text serves as the lookup key, so it must remain the plain member name that
    // Setup put there. If no backend id is found for it, no event is raised.
    if (auto backendId = friends->GetFriendBackendId(shown->text)) OnOpenProfile.raise(*backendId);
}

}  // namespace hb
