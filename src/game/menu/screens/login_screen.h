// The login menu: registration (where it opens), login and password recovery, each with its fields,
// the one message line and a marker beside each field that an error names. A login or registration
// that works runs the login chain: the account's settings, the "LOADING DATA" screen, the games
// page. A login is remembered when the player asks for it; a registration always is.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "game/menu/login_errors.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class LoginScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    Handle<Object> loginMenu, loginPanel, registerPanel, resetPasswordPanel, resetPasswordCompletePanel;
    Handle<Object> introLoadingPanel;  // the busy mark while a request is out
    Handle<InputField> loginName, loginPassword, registerName, registerEmail, registerPassword,
        resetPasswordEmail;
    Handle<Toggle> loginRemember;
    std::vector<Handle<Object>> errorFlags;  // by LoginMarker
    Handle<Text> errorInfo;
    static void fields(RecordBuilder<LoginScreen>& b);

    bool isResetEmailSent = false;

    // The remembered login, or the login screens.
    void CheckLogin();
    void ShowLogin();
    void HideLogin();
    void OpenLoginPanel();
    void OpenRegisterPanel();
    void OpenResetPasswordPanel();
    void ClearErrorFields();
    void HiglightErrorField(int index);
    void SetErrorField(const std::string& key);
    void ActiveIntroLoading(bool active);

    void Login();
    void LoginWithUsername(const std::string& user, const std::string& password);
    void Register();
    void RegisterNewAccount(const std::string& user, const std::string& pass, const std::string& email);
    void SetRememberToggle(bool value);
    void SendResetEmail();

    // The session's answer to a login or registration.
    void loginFinished(bool ok);
    bool waiting() const { return pending_.has_value(); }
    bool visible() const { return shown(loginMenu); }

  private:
    struct Pending {
        LoginStep step;
        std::string user, password;
        bool remembered;  // the automatic login with the remembered account
    };
    void showError(LoginStep step, BackendError code);
    void OnLoginComplete(const std::string& user);
    std::optional<Pending> pending_;
};

}  // namespace hb
