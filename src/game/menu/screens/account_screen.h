// The player's own account in the menu: the shown name and its change, the avatar and its change
// from a picture link (square, at most 256 pixels high), and the check of this client's version
// against the one the server names, with the panel that asks the player to update.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/field_codec.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

struct Image;

class AccountScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    Handle<Object> profileNewNamePanel, profileNewNameLoading;
    // Says why a new name was turned down; hidden while the panel is fresh or a request runs.
    Handle<Object> profileNewNameError;
    Handle<InputField> profileNewNameField;
    Handle<Object> changeAvatarPanel;
    Handle<InputField> newAvatarLink;
    Handle<UiImage> newAvatar;
    Handle<Button> applyNewAvatar;
    Handle<Text> newAvatarQuadratic, newAvatarLess256;
    Color errorColor{0.94f, 0.3f, 0.3f, 1};
    Color blackTextColor{0.85f, 0.88f, 0.95f, 1};
    Handle<Object> updateGamePanel, updateButton;
    Handle<Text> version;
    std::string storeLink;
    static void fields(RecordBuilder<AccountScreen>& b);

    std::string newCheckedUrl;
    static constexpr int kMaxAvatarSide = 256;
    // What a candidate avatar of that size is: usable, not square, or too high.
    enum class AvatarFit { Fits, NotSquare, TooHigh };
    static AvatarFit avatarFit(int width, int height);

    void ActiveChangeNamePanel(bool active);
    void SetNewName();
    void RequestSetNewName(const std::string& name);
    void ResponseSetNewName(bool accepted);

    void LoadPlayerAvatar();
    void SetPlayerAvatar();
    void OpenChangeAvatarPanel();
    void CloseChangeAvatarPanel();
    void EnableApplyButton(bool interactable);
    void LoadNewAvatar();
    void ApplyNewAvatar();
    // What a downloaded candidate picture makes of the panel.
    void checkedAvatar(const std::string& url, std::shared_ptr<const Image> picture);
    void BlinkError(const Handle<Text>& text);

    void LoadVersion();
    void UpdateApp();
    // The update panel's store button shows only with a store address.
    void SetupUpdateButton();
    void CloseUpdatePanel();

  private:
    bool avatarLoading_ = false;
};

}  // namespace hb
