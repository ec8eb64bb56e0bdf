/*
 * Drives the account panels of the menu: changing the player's name, loading and replacing the
 * avatar, and offering an update of the game. Name changes run as a request and a later response,
 * with a loading sign between them. Avatars are downloaded and decoded in callbacks: the player's
 * own picture is kept in the backend and shared with the upper bar, while a new one must pass the
 * size check before it can be applied. Panels and texts are optional handles, and callbacks that
 * outlive a call check that their target still exists.
 */
#include "game/menu/screens/account_screen.h"

#include <algorithm>

#include "engine/device/link_opener.h"
#include "engine/device/picture_downloader.h"
#include "engine/render/draw2d.h"
#include "engine/scene/world.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/upper_bar.h"
#include "game/services/avatar_manager.h"
#include "game/services/backend.h"
#include "online/backend/backend_client.h"

namespace hb {

namespace {
constexpr float kBlinkInSeconds = 1, kBlinkOutSeconds = 2;
constexpr const char* kVersionKey = "Version";

// `t` of 0 gives `a` and 1 gives `b`; halfway between 0.2 and 0.6 is 0.4. Alpha is blended as
// well.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void AccountScreen::fields(RecordBuilder<AccountScreen>& b) {
    b.field("profileNewNamePanel", &AccountScreen::profileNewNamePanel)
        .field("profileNewNameLoading", &AccountScreen::profileNewNameLoading)
        .field("profileNewNameError", &AccountScreen::profileNewNameError)
        .field("profileNewNameField", &AccountScreen::profileNewNameField)
        .field("changeAvatarPanel", &AccountScreen::changeAvatarPanel)
        .field("newAvatarLink", &AccountScreen::newAvatarLink)
        .field("newAvatar", &AccountScreen::newAvatar)
        .field("applyNewAvatar", &AccountScreen::applyNewAvatar)
        .field("newAvatarQuadratic", &AccountScreen::newAvatarQuadratic)
        .field("newAvatarLess256", &AccountScreen::newAvatarLess256)
        .field("errorColor", &AccountScreen::errorColor)
        .field("blackTextColor", &AccountScreen::blackTextColor)
        .field("updateGamePanel", &AccountScreen::updateGamePanel)
        .field("updateButton", &AccountScreen::updateButton)
        .field("version", &AccountScreen::version)
        .field("storeLink", &AccountScreen::storeLink);
}

// An error left from an earlier try is hidden on opening and on closing. Opening also fills the
// field with the current name, or with nothing if there is none yet.
void AccountScreen::ActiveChangeNamePanel(bool active) {
    show(profileNewNamePanel, active);
    show(profileNewNameError, false);
    if (active && profileNewNameField) {
        const auto& name = menu_.backend().GetPlayerDisplayName();
        profileNewNameField->setText(name ? *name : std::string());
    }
}

void AccountScreen::SetNewName() {
    if (profileNewNameField) RequestSetNewName(profileNewNameField->text);
}

// Starts the wait that `ResponseSetNewName` ends; whether the name was accepted is known only
// there.
void AccountScreen::RequestSetNewName(const std::string& name) {
    show(profileNewNameLoading, true);
    show(profileNewNameError, false);
    menu_.backend().SetNewName(name);
}

// A refused name leaves the panel open with the typed text still in it, so the player can correct
// it.
void AccountScreen::ResponseSetNewName(bool accepted) {
    show(profileNewNameLoading, false);
    show(profileNewNameError, !accepted);
    if (accepted) {
        ActiveChangeNamePanel(false);
        menu_.upperBar().UpdatePlayerName();
    }
}

void AccountScreen::LoadPlayerAvatar() {
    Backend& b = menu_.backend();
    std::string url = b.GetPlayerAvatarURL();
    // Nothing is fetched if there is no address, a picture is already held, a download is running
    // or the address is refused; whatever picture there is gets shown.
    if (url.empty() || b.playerAvatar || avatarLoading_ || !AvatarManager::IsFetchable(url)) {
        SetPlayerAvatar();
        return;
    }
    avatarLoading_ = true;
    Handle<Component> alive(&menu_);
    world().service<PictureDownloader>().fetch(url, [this, alive](const Download& d) {
        // The download may finish after the menu is gone, so this check has to come before any use
        // of `this`, whose lifetime is taken to be that of the menu.
        if (!alive) return;
        // Cleared on failure too, so that a later call can try again.
        avatarLoading_ = false;
        auto picture = d.ok ? AvatarManager::DecodePicture(d.bytes) : nullptr;
        // A picture that cannot be had leaves the placeholder.
        if (picture) menu_.backend().playerAvatar = picture;
        SetPlayerAvatar();
    });
}

void AccountScreen::SetPlayerAvatar() {
    auto picture = menu_.backend().playerAvatar;
    if (!picture) return;
    // The frames stay clear until there is a picture to show.
    if (auto& bar = menu_.upperBar(); bar.leftPanelAvatar) {
        bar.leftPanelAvatar->picture = picture;
        bar.leftPanelAvatar->color = Color{1, 1, 1, 1};
    }
    if (newAvatar) {
        newAvatar->picture = picture;
        newAvatar->color = Color{1, 1, 1, 1};
    }
}

// Each opening starts with the button off and both conditions in their normal colour;
// `checkedAvatar` turns the button on once a picture fits.
void AccountScreen::OpenChangeAvatarPanel() {
    EnableApplyButton(false);
    if (newAvatarQuadratic) newAvatarQuadratic->color = blackTextColor;
    if (newAvatarLess256) newAvatarLess256->color = blackTextColor;
    show(changeAvatarPanel, true);
}

void AccountScreen::CloseChangeAvatarPanel() {
    show(changeAvatarPanel, false);
}

void AccountScreen::EnableApplyButton(bool interactable) {
    if (applyNewAvatar) applyNewAvatar->setInteractable(interactable);
}

void AccountScreen::LoadNewAvatar() {
    if (!newAvatarLink || newAvatarLink->text.empty()) return;
    std::string url = newAvatarLink->text;
    if (!AvatarManager::IsFetchable(url)) {
        BlinkError(newAvatarQuadratic);
        return;
    }
    Handle<Component> alive(&menu_);
    // The address is captured by value, so the one that is checked is the one downloaded, even if
    // the field is edited meanwhile.
    world().service<PictureDownloader>().fetch(url, [this, alive, url](const Download& d) {
        if (!alive || !d.ok || d.bytes.empty()) return;
        checkedAvatar(url, AvatarManager::DecodePicture(d.bytes));
    });
}

// Shape is tested before size, so a picture that fails both is reported as not square. After that
// the height stands for both sides, and a side of exactly `kMaxAvatarSide` still fits.
AccountScreen::AvatarFit AccountScreen::avatarFit(int width, int height) {
    if (width != height) return AvatarFit::NotSquare;
    if (height > kMaxAvatarSide) return AvatarFit::TooHigh;
    return AvatarFit::Fits;
}

void AccountScreen::checkedAvatar(const std::string& url, std::shared_ptr<const Image> picture) {
    // A file that is not a picture changes nothing.
    if (!picture) return;
    switch (avatarFit(picture->width, picture->height)) {
        case AvatarFit::NotSquare:
            BlinkError(newAvatarQuadratic);
            return;
        case AvatarFit::TooHigh:
            BlinkError(newAvatarLess256);
            return;
        case AvatarFit::Fits:
            break;
    }
    if (newAvatar) {
        newAvatar->picture = std::move(picture);
        newAvatar->color = Color{1, 1, 1, 1};
    }
    // Remembered only once the picture has passed, for `ApplyNewAvatar` to send.
    newCheckedUrl = url;
    EnableApplyButton(true);
}

// Closes the panel in any case. Only the address goes to the backend, not the picture itself.
void AccountScreen::ApplyNewAvatar() {
    CloseChangeAvatarPanel();
    if (newCheckedUrl.empty()) return;
    menu_.backend().SetNewAvatarURL(newCheckedUrl);
}

// Fades the text to the error colour in 1 second and back in 2. The handle is copied into each
// step and tested there, as the text may disappear in between.
void AccountScreen::BlinkError(const Handle<Text>& text) {
    if (!text) return;
    Color from = blackTextColor, to = errorColor;
    text->color = from;
    menu_.tween(kBlinkInSeconds, [text, from, to](float t) {
        if (text) text->color = mix(from, to, t);
    });
    // The way back starts when the way in is over; run together, both fades would write the same
    // colour.
    menu_.after(kBlinkInSeconds, [this, text, from, to] {
        menu_.tween(kBlinkOutSeconds, [text, from, to](float t) {
            if (text) text->color = mix(to, from, t);
        });
    });
}

void AccountScreen::LoadVersion() {
    const auto& versions = menu_.currentVersions;
    // The last entry of the list is the version shown, though every entry counts as current below.
    setText(version, "v " + (versions.empty() ? std::string() : versions.back()));
    world().service<online::BackendClient>().titleData(
        &menu_, {kVersionKey}, [this](const online::BackendResult<wire::DataResult>& r) {
            // A failed request leaves the panel hidden.
            if (!r.ok()) return;
            const auto& data = r.value.data;
            auto it = data.find(kVersionKey);
            const auto& versions = menu_.currentVersions;
            // With 1.0 and 1.1 in the list, a server value of either hides the panel and 1.2 shows
            // it. A reply without the key counts as not current and shows it too.
            bool current =
                it != data.end() && std::find(versions.begin(), versions.end(), it->second) != versions.end();
            show(updateGamePanel, !current);
        });
}

void AccountScreen::UpdateApp() {
    if (!storeLink.empty()) world().service<LinkOpener>().open(storeLink);
}

// Without a store link the button is hidden, since `UpdateApp` would have nothing to open.
void AccountScreen::SetupUpdateButton() {
    show(updateButton, !storeLink.empty());
}

void AccountScreen::CloseUpdatePanel() {
    show(updateGamePanel, false);
}

}  // namespace hb
