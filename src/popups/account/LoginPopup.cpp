#include "popups/account/LoginPopup.h"

#include "api/API.h"
#include "common/ui/Shell.h"
#include "constants/KeyboardCodes.h"
#include "platform/AtomicFile.h"
#include "platform/Trace.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "sync/FileSystem.h"
#include "utils/TextScan.h"
#include "documents/Validation.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace popups::account {
namespace {

using platform::Json;
using texts::t;

bool signInRunning = false;

// The previous coach's local synchronisation state; the journals, tree caches and cloud listing caches go with
// deletePreviousAccount.
constexpr const char* kPreviousUserKeys[] = {"filesystem.drills.cloud", "filesystem.sessions.cloud",
                                             "cloud.drills.timestamp",  "cloud.sessions.timestamp",
                                             "last_file_path",          "last_file_path_save"};

std::string uidPath() { return settings::ApplicationSettings::get_LIBRARY_PATH() + "/" + LoginPopup::UID_FILE; }

void alert(const std::string& message) { texts::alert(t(LoginPopup::ALERT_TITLE), message); }

void finish(const LoginPopup::Completion& completion, bool ok) {
    signInRunning = false;
    if (completion) completion(ok);
}

// The first failing check's message, or none.
std::optional<std::string> checkEntries(const std::string& email, const std::string& password) {
    if (texts::trimmed(email).empty()) return t("Please provide your Email address.", "10095");
    if (!utils::Validation::validateEmail(email)) return t("Provided Email is not valid.");
    if (password.empty()) return t("Please provide your Password.");
    return std::nullopt;
}

// The reply's account id; none when the reply carries no usable one.
std::optional<std::int64_t> accountId(const Json& reply) {
    if (!reply.is_object() || !reply.contains("UserInfo") || !reply["UserInfo"].is_object()) return std::nullopt;
    const auto& id = reply["UserInfo"].contains("id") ? reply["UserInfo"]["id"] : Json();
    if (!id.is_number_integer()) return std::nullopt;
    return id.get<std::int64_t>();
}

// The id in the uid file: none when there is no file, a failure text when it cannot be read. Letters read 0.
struct StoredUid {
    bool present = false;
    std::optional<std::int64_t> id;
};

StoredUid readStoredUid() {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto status = fs::symlink_status(uidPath(), error);
    if (error || status.type() == fs::file_type::not_found) return {};
    std::ifstream in(uidPath(), std::ios::binary);
    std::stringstream content;
    if (in) content << in.rdbuf();
    if (!in || fs::is_directory(uidPath(), error)) {
        platform::trace("login(): loading UID file: failed: " + uidPath() + " cannot be read");
        return {true, std::nullopt};
    }
    const std::string whole = content.str();
    const auto text = utils::text::trim(whole);
    std::int64_t id = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), id).ec != std::errc()) id = 0;
    return {true, id};
}

// An unreadable file counts as another coach: keeping the old journals would hand one account's cloud state to
// the next.
void wipePreviousUserIfChanged(std::int64_t id) {
    const auto stored = readStoredUid();
    if (!stored.present) return;
    if (stored.id && (*stored.id == api::API::USERID_NOTLOGGEDIN || *stored.id == id)) return;
    platform::trace("login(): Removing old user data ");
    utils::FileSystem::deletePreviousAccount();
    for (const char* key : kPreviousUserKeys) store::Store::get_instance()->remove(key);
}

void writeUid(std::int64_t id) {
    const auto written = platform::writeFileAtomic(uidPath(), std::to_string(id));
    if (!written) platform::trace("login(): storing UID file: failed: " + written.error);
}

std::string headerName(const Json& info) {
    std::string name = texts::text(info.value("firstName", Json()));
    const std::string last = texts::text(info.value("lastName", Json()));
    if (!last.empty()) name += " " + last;
    return name;
}

void storeSignIn(const Json& reply) {
    auto& store = *store::Store::get_instance();
    store.put("api.userName", api::API::get_userName().value_or(""));
    api::API::putStoredToken("api.accessToken", api::API::get_accessToken().value_or(""));
    store.put("api.accessTokenTime", api::API::get_accessTokenTime());
    store.put("api.accessTokenExpiration", api::API::get_accessTokenExpiration());
    api::API::putStoredToken("api.refreshToken", api::API::get_refreshToken().value_or(""));
    store.put("api.refreshTokenTime", api::API::get_refreshTokenTime());
    store.put("profileButton.name", headerName(reply["UserInfo"]));
    store.put("profile.cache.userAccount", reply);
    store.put("isLoggedIn", true);
}

void onAccountReply(const Json& reply, const LoginPopup::Completion& completion) {
    common::ui::Shell::noAsyncMask();
    if (texts::successIsFalse(reply)) {
        alert(api::API::getErrorMessages2(reply));
        api::API::logout();
        signInRunning = false;
        return;
    }
    const auto id = accountId(reply);
    if (!id) {
        alert(t("An unknown error occurred."));
        api::API::logout();
        return finish(completion, false);
    }
    try {
        wipePreviousUserIfChanged(*id);
        writeUid(*id);
        storeSignIn(reply);
    } catch (const std::exception& e) {
        platform::trace(std::string("login(): storing the sign-in failed: ") + e.what());
        alert(t("An unknown error occurred."));
        api::API::logout();
        return finish(completion, false);
    }
    finish(completion, true);
}

void onAccountError(const Json& result, const LoginPopup::Completion& completion) {
    common::ui::Shell::noAsyncMask();
    // The client signs out itself after a refused authorisation.
    if (!(result.is_object() && result.value("Unauthoirsed", false) == true)) {
        api::API::logout();
        alert(result.is_null() ? t("An unknown error occurred.") : api::API::getErrorMessages(result));
    }
    finish(completion, false);
}

void onTokens(bool ok, const std::optional<std::string>& message, const LoginPopup::Completion& completion) {
    common::ui::Shell::noAsyncMask();
    if (!ok) {
        alert(message.value_or(t("An unknown error occurred.")));
        return finish(completion, false);
    }
    common::ui::Shell::asyncMask();
    api::API::account.userInfo.get()
        ->success([completion](const Json& reply) { onAccountReply(reply, completion); })
        ->error([completion](const Json& result) { onAccountError(result, completion); });
}

} // namespace

std::shared_ptr<LoginPopup> LoginPopup::create(const std::string& email) {
    std::shared_ptr<LoginPopup> popup(new LoginPopup());
    popup->init(email);
    return popup;
}

void LoginPopup::init(const std::string& email) {
    _loginForm = formsv2::LoginForm::create(email);
    AccountPopup::init(HEIGHT, t("Login to Your Vellora Account", "9872"), {cancelButton(), nextButton()}, _loginForm);
    createSoftFocusManager();
    const auto emailField = _loginForm->emailInput()->textField();
    const auto passwordField = _loginForm->passwordInput()->textField();
    const std::pair<const char*, int> keys[] = {{CANCEL_ACTION, constants::KeyboardCodes::KEYBOARD_ESCAPE},
                                                {NEXT_ACTION, constants::KeyboardCodes::KEYBOARD_RETURN}};
    for (const auto& [action, key] : keys) {
        if (const auto button = getFooterButtonFromAction(action)) {
            button->addFocusReceiver(emailField, emailField);
            button->addFocusReceiver(passwordField, passwordField);
            button->setActionKey(key);
        }
    }
    focusOnShow(emailField);
}

void LoginPopup::onPopupDialogAction(PopupEvent& event) {
    platform::trace("onPopupDialogAction(): " + event.action);
    if (event.action == CANCEL_ACTION) return replaceWith(nullptr);
    if (event.action != NEXT_ACTION) return;
    const std::weak_ptr<LoginPopup> weak = std::static_pointer_cast<LoginPopup>(shared_from_this());
    login(_loginForm->get_email(), _loginForm->get_password(), [weak](bool ok) {
        const auto popup = weak.lock();
        if (ok && popup && popup->isOpen()) popup->replaceWith(nullptr);
    });
}

bool LoginPopup::loginRunning() { return signInRunning; }

void LoginPopup::login(const std::string& email, const std::string& password, Completion completion) {
    if (signInRunning) {
        if (completion) completion(false);
        return;
    }
    if (const auto failed = checkEntries(email, password)) {
        alert(*failed);
        if (completion) completion(false);
        return;
    }
    signInRunning = true;
    common::ui::Shell::asyncMask();
    api::API::login(texts::trimmed(email), password,
                    [completion](bool ok, const std::optional<std::string>& message) {
                        onTokens(ok, message, completion);
                    });
}

} // namespace popups::account
