/*
 * Runs the sign-in forms and sends what the player types to the session or to the recovery call. A
 * login or registration is noted in pending_, handed to the session and finished in loginFinished,
 * which shows the error or loads the account and closes the menu. While pending_ is set, the forms
 * start no second login or registration. Password recovery takes its own path: its answer comes to
 * a callback and leaves pending_ alone.
 */
#include "game/menu/screens/login_screen.h"

#include "engine/device/bad_word_filter.h"
#include "engine/scene/world.h"
#include "game/foundation/settings.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/account_screen.h"
#include "game/menu/screens/connection_screen.h"
#include "game/menu/screens/launcher_skins.h"
#include "game/menu/screens/parent_control.h"
#include "game/services/backend.h"
#include "game/session/online_session.h"
#include "online/backend/backend_client.h"

namespace hb {

// Ties the widget members to the names they are read under. pending_ and isResetEmailSent are not
// listed, so they start from their defaults.
void LoginScreen::fields(RecordBuilder<LoginScreen>& b) {
    b.field("loginMenu", &LoginScreen::loginMenu)
        .field("loginPanel", &LoginScreen::loginPanel)
        .field("registerPanel", &LoginScreen::registerPanel)
        .field("resetPasswordPanel", &LoginScreen::resetPasswordPanel)
        .field("resetPasswordCompletePanel", &LoginScreen::resetPasswordCompletePanel)
        .field("introLoadingPanel", &LoginScreen::introLoadingPanel)
        .field("loginName", &LoginScreen::loginName)
        .field("loginPassword", &LoginScreen::loginPassword)
        .field("registerName", &LoginScreen::registerName)
        .field("registerEmail", &LoginScreen::registerEmail)
        .field("registerPassword", &LoginScreen::registerPassword)
        .field("resetPasswordEmail", &LoginScreen::resetPasswordEmail)
        .field("loginRemember", &LoginScreen::loginRemember)
        .field("errorFlags", &LoginScreen::errorFlags)
        .field("errorInfo", &LoginScreen::errorInfo);
}

void LoginScreen::CheckLogin() {
    Settings& s = menu_.settings();
    menu_.connection().OpenConnectionPanel(true);
    // Without stored data, or in the registration test, there is nothing to send: ShowLogin closes
    // the connection panel opened just above.
    if (!s.HaveLoginData() || menu_.registrationTest) {
        ShowLogin();
        return;
    }
    // Set before the session is called, because loginFinished drops an answer that finds no
    // pending_. The last value marks the automatic login, which changes how a failure is shown.
    pending_ = Pending{LoginStep::Login, s.GetLogin(), s.GetPass(), true};
    menu_.session().Login(pending_->user, pending_->password);
}

void LoginScreen::ShowLogin() {
    menu_.connection().CloseConnectionPanel();
    OpenRegisterPanel();
    show(loginMenu, true);
}

void LoginScreen::HideLogin() {
    show(loginMenu, false);
}

void LoginScreen::OpenLoginPanel() {
    show(loginPanel, true);
    show(registerPanel, false);
    show(resetPasswordPanel, false);
    show(resetPasswordCompletePanel, false);
    ClearErrorFields();
}

void LoginScreen::OpenRegisterPanel() {
    show(loginPanel, false);
    show(registerPanel, true);
    show(resetPasswordPanel, false);
    show(resetPasswordCompletePanel, false);
    ClearErrorFields();
}

// isResetEmailSent picks one of two panels: the email form before a recovery mail has gone out,
// the completion notice after it.
void LoginScreen::OpenResetPasswordPanel() {
    show(loginPanel, false);
    show(registerPanel, false);
    show(resetPasswordPanel, !isResetEmailSent);
    show(resetPasswordCompletePanel, isResetEmailSent);
    ClearErrorFields();
}

// Hides the markers and, through the empty key, the message line too.
void LoginScreen::ClearErrorFields() {
    for (const auto& f : errorFlags) show(f, false);
    SetErrorField({});
}

// An index outside errorFlags is ignored, so a scene may carry fewer markers than the errors name.
void LoginScreen::HiglightErrorField(int index) {
    if (index >= 0 && index < static_cast<int>(errorFlags.size())) show(errorFlags[index], true);
}

void LoginScreen::SetErrorField(const std::string& key) {
    if (!errorInfo) return;
    errorInfo->object().setActive(!key.empty());
    errorInfo->text = key.empty() ? std::string() : tr(key);
}

void LoginScreen::ActiveIntroLoading(bool active) {
    show(introLoadingPanel, active);
}

void LoginScreen::Login() {
    if (loginName && loginPassword) LoginWithUsername(loginName->text, loginPassword->text);
}

// Does nothing on an empty name or password, or while an earlier request still waits for its
// answer.
void LoginScreen::LoginWithUsername(const std::string& user, const std::string& password) {
    if (user.empty() || password.empty() || pending_) return;
    ClearErrorFields();
    ActiveIntroLoading(true);
    pending_ = Pending{LoginStep::Login, user, password, false};
    menu_.session().Login(user, password);
}

void LoginScreen::Register() {
    if (registerName && registerPassword && registerEmail)
        RegisterNewAccount(registerName->text, registerPassword->text, registerEmail->text);
}

void LoginScreen::RegisterNewAccount(const std::string& user, const std::string& pass,
                                     const std::string& email) {
    if (pending_) return;
    ClearErrorFields();
    // The local check comes before the busy mark and pending_ are set, so a refused form can be
    // corrected and sent again at once.
    BackendError refused = checkRegistration(user, pass, email, world().services().find<BadWordFilter>());
    if (refused != BackendError::None) {
        showError(LoginStep::Registration, refused);
        return;
    }
    ActiveIntroLoading(true);
    pending_ = Pending{LoginStep::Registration, user, pass, false};
    menu_.session().Register(user, pass, email);
}

// Switching the toggle on stores nothing here; loginFinished reads its state once the login has
// worked.
void LoginScreen::SetRememberToggle(bool value) {
    if (!value) menu_.settings().ClearLoginData();
}

void LoginScreen::SendResetEmail() {
    if (!resetPasswordEmail || resetPasswordEmail->text.empty()) return;
    ClearErrorFields();
    ActiveIntroLoading(true);
    world().service<online::BackendClient>().sendRecoveryEmail(
        &menu_, resetPasswordEmail->text, [this](const online::BackendResult<nlohmann::json>& r) {
            ActiveIntroLoading(false);
            if (!r.ok()) {
                showError(LoginStep::Recovery, r.error);
                return;
            }
            // The flag goes up first, since OpenResetPasswordPanel reads it to choose the
            // completion panel.
            isResetEmailSent = true;
            OpenResetPasswordPanel();
        });
}

void LoginScreen::showError(LoginStep step, BackendError code) {
    LoginErrorView view = loginErrorView(step, code);
    SetErrorField(view.key);
    for (int m : view.markers) HiglightErrorField(m);
}

// Takes the request out of pending_ before acting on the answer, so the forms accept a new attempt
// from here on and a repeated answer is ignored.
void LoginScreen::loginFinished(bool ok) {
    if (!pending_) return;
    Pending p = std::move(*pending_);
    pending_.reset();
    ActiveIntroLoading(false);
    if (!ok) {
        BackendError code = menu_.session().loginError();
        // ShowLogin opens the registration panel, so OpenLoginPanel has to follow it. Both clear
        // the error fields, which is why showError comes after them.
        if (p.remembered) {
            // A remembered login that no longer works leaves the choice to the player.
            ShowLogin();
            OpenLoginPanel();
            if (loginName) loginName->setText(p.user);
        }
        showError(p.step, code);
        return;
    }
    Settings& s = menu_.settings();
    bool remember =
        p.step == LoginStep::Registration || p.remembered || (loginRemember && loginRemember->isOn);
    // OnLoginComplete loads this user's settings first, so RememberAccount works on those and not
    // on the ones held before.
    OnLoginComplete(p.user);
    if (remember) s.RememberAccount(p.user, p.password);
    menu_.connection().CloseConnectionPanel();
}

void LoginScreen::OnLoginComplete(const std::string& user) {
    // The session has switched the store to this user's keys.
    (void)user;
    // Load comes before logged is set, so the flag lands on the freshly loaded settings.
    Settings& s = menu_.settings();
    s.Load();
    s.logged = true;
    menu_.backend().LoadPlayedTime();
    menu_.parentControl().CheckParentControl();
    menu_.skins().CheckLauncherSkin();
    menu_.connection().ShowDataLoading("LOADING DATA");
    HideLogin();
    menu_.UpdateUI();
    menu_.account().LoadVersion();
}

}  // namespace hb
