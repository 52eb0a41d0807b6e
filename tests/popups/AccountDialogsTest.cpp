/*
 * Plays a user in the account dialogs: a test shows a popup, clicks and types through simulated
 * input, lets some frames pass and then looks at the top of the popup stack, the text of an alert
 * or the traces written. The store, the API services and the screen factory are reached through
 * static calls, so what a test puts there has to be taken out again by that test. The last test
 * compares nothing; it draws the dialogs in two sizes and two languages for a person to look at.
 */
#include "PopupStage.h"

#include "ApplicationMain.h"
#include "api/API.h"
#include "common/Translations.h"
#include "RightPanel.h"
#include "common/keyboard/XKeyboardManager.h"
#include "managers/ScreenFactory.h"
#include "platform/MouseEvent.h"
#include "popups/DeleteAccountAlert.h"
#include "popups/account/ChangeEmailPopup.h"
#include "popups/account/ChangePasswordPopup.h"
#include "popups/account/ChangedEmailPopup.h"
#include "popups/account/ChangedPasswordPopup.h"
#include "popups/account/LoginPopup.h"
#include "popups/account/ProfilePopup.h"
#include "popups/account/RegisterFinishedPopup.h"
#include "popups/account/RegisterLoginTypePopup.h"
#include "popups/account/ResetPasswordFinishedPopup.h"
#include "popups/account/ResetPasswordPopup.h"
#include "popups/alerts/Alert.h"
#include "store/Store.h"
#include "support/ScopedHook.h"

#include <filesystem>
#include <regex>
#include <set>

using namespace popups::account;

namespace {

struct AccountDialogsTest : popuptest::PopupStage {
    // Null both when no popup is open and when the top one is of another type, so a single check
    // against nullptr covers the two.
    template <class T> std::shared_ptr<T> top() { return std::dynamic_pointer_cast<T>(popups().currentPopup()); }
    void show(const std::shared_ptr<popups::Popup>& popup) {
        popups().showPopup(popup);
        frames(3);
    }
    void clickOn(const platform::DisplayObject& object) { click(object, object.width() / 2, object.height() / 2); }
    // The click comes first because it moves the input focus to this field, and the typed text is
    // meant to land there.
    void type(const common::ui::components::form::RoundedTextInput& field, const std::string& text) {
        clickOn(*field.textField());
        input.typeText(text);
        frames(2);
    }
    // The captions come with a "|" after each, the title first, as in "Login|Please provide your
    // Email address.|". With no alert on top the result is empty, so a comparison fails instead of
    // a null pointer being followed.
    std::string alertText() {
        const auto alert = top<popups::alerts::Alert>();
        return alert ? captionsIn(*alert) : "";
    }
    // A bare pointer, good for comparing which object has the focus; it keeps nothing alive.
    platform::DisplayObject* focus() {
        return common::keyboard::XKeyboardManager::get_instance()->get_currentInputFocus().get();
    }
};

} // namespace

// Follows the three ways out of the access options: to the sign-in, on as a guest, and Escape. The
// dialog is created anew for each, since each way closes it.
TEST_F(AccountDialogsTest, AccessOptionsLeadToTheSignInOrCloseWithoutWritingAnything) {
    auto options = RegisterLoginTypePopup::create();
    show(options);
    clickOn(*options->form()->loginButton());
    frames(2);
    const auto login = top<LoginPopup>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->form()->get_email(), "");
    EXPECT_EQ(popups().get_popupStack().size(), 1u) << "one account dialog at a time";
    popups().closePopup(login);

    const auto storeFile = store::Store::get_STORE_FILE_NAME();
    // The file may exist before the test starts, so the state after the click is compared with the
    // state before it, not with absence.
    const bool hadFile = std::filesystem::exists(storeFile);
    options = RegisterLoginTypePopup::create();
    show(options);
    clickOn(*options->form()->guestButton());
    frames(2);
    EXPECT_EQ(popups().currentPopup(), nullptr);
    EXPECT_EQ(std::filesystem::exists(storeFile), hadFile) << "the guest choice writes nothing";
    EXPECT_FALSE(store::Store::get_instance()->has("isLoggedIn"));

    show(RegisterLoginTypePopup::create());
    key(27);
    EXPECT_EQ(popups().currentPopup(), nullptr) << "Escape right after opening";
}

TEST_F(AccountDialogsTest, SignInDialogTakesEnterAndEscapeInItsFieldsOnly) {
    auto login = LoginPopup::create("");
    show(login);
    EXPECT_EQ(focus(), login->form()->emailInput()->textField().get()) << "the e-mail field has the first focus";
    EXPECT_TRUE(login->form()->passwordInput()->get_password());
    // The password is filled in and the e-mail address left empty, so Enter pressed in the
    // password field has to submit the form and stop at the e-mail check.
    type(*login->form()->passwordInput(), "secret");
    key(13);
    EXPECT_EQ(alertText(), "Login|Please provide your Email address.|");
    // Closes the alert on top and leaves the sign-in dialog open for the next step.
    popups().closePopup();
    frames(2);
    type(*login->form()->emailInput(), "coach@example.com");
    key(27);
    EXPECT_EQ(popups().currentPopup(), nullptr);

    // The dialogs without keys of their own ignore Enter.
    const auto reset = ResetPasswordPopup::create("");
    show(reset);
    // The form hands out its field as a general control, so a cast is needed to reach the text
    // field. Typing first puts the focus inside the dialog; without that, an ignored Enter would
    // prove little.
    type(*std::dynamic_pointer_cast<common::ui::components::form::RoundedTextInput>(
             reset->get_form()->formGroups().at("email")->control),
         "x");
    key(13);
    EXPECT_EQ(popups().currentPopup(), reset);
}

TEST_F(AccountDialogsTest, ForgotPasswordHandsOnTheTextAsTypedInPlaceOfTheSignIn) {
    auto login = LoginPopup::create(" coach@example.com ");
    show(login);
    clickOn(*login->form()->forgotPasswordLink());
    frames(2);
    const auto reset = top<ResetPasswordPopup>();
    ASSERT_NE(reset, nullptr);
    // The spaces at both ends must still be there: the text is passed on as typed, not trimmed on
    // the way.
    EXPECT_EQ(reset->get_form()->get_data()["email"], " coach@example.com ");
    EXPECT_EQ(popups().get_popupStack().size(), 1u);
    EXPECT_EQ(traced("onPopupDialogAction(): "), 0u) << "a link raises no footer action";
}

TEST_F(AccountDialogsTest, ChangePasswordChecksInOrderWithoutTrimming) {
    const auto popup = ChangePasswordPopup::create();
    show(popup);
    for (const auto& [name, group] : popup->get_form()->formGroups())
        EXPECT_TRUE(std::dynamic_pointer_cast<common::ui::components::form::RoundedTextInput>(group->control)
                        ->get_password())
            << name;
    // The order of the cases matters. The third leaves the password out and still expects to get
    // past its check, so it counts on set_data keeping the single space of the second. That space
    // counts as a password because nothing is trimmed, and "Goal" against "goal" shows that case
    // is compared too.
    const std::vector<std::pair<nlohmann::ordered_json, std::string>> cases = {
        {{{"password", ""}, {"newpassword", ""}, {"newpasswordconfirm", ""}}, "Please provide your Password."},
        {{{"password", " "}, {"newpasswordconfirm", "x"}}, "Please provide your new Password."},
        {{{"newpassword", "Goal"}, {"newpasswordconfirm", "goal"}}, "New Passwords do not match, please try again."},
    };
    for (const auto& [entries, message] : cases) {
        popup->get_form()->set_data(entries);
        // Sends the click event straight to the button, without the simulated mouse.
        popup->getFooterButtonFromAction(AccountPopup::NEXT_ACTION)
            ->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
        EXPECT_EQ(alertText(), "Change password|" + message + "|");
        // Closes the alert only; the dialog under it serves the next case.
        popups().closePopup();
    }
}

TEST_F(AccountDialogsTest, ConfirmingTheDeletionTakesAClickOnYes) {
    // One way of leaving the alert and the answer it must give. Only a click on Yes confirms:
    // Return and Escape both mean no, and the close box closes the alert with no answer at all.
    struct Case {
        std::string name;
        std::function<void(AccountDialogsTest&, popups::DeleteAccountAlert&)> act;
        std::string answer;  // "yes", "no" or "" for none
    };
    const std::vector<Case> cases = {
        {"Return", [](AccountDialogsTest& t, auto&) { t.key(13); }, "no"},
        {"Escape", [](AccountDialogsTest& t, auto&) { t.key(27); }, "no"},
        {"No", [](AccountDialogsTest& t, auto& a) { t.clickOn(*a.getFooterButtonFromAction(a.get_noAction())); }, "no"},
        {"Yes", [](AccountDialogsTest& t, auto& a) { t.clickOn(*a.getFooterButtonFromAction(a.get_yesAction())); }, "yes"},
        {"close box", [](AccountDialogsTest& t, auto& a) { t.click(*a.get_closeButtonBox(), 14, 14); }, ""},
    };
    std::set<std::string> ids;
    // A version 4 UUID followed by ": yes" or ": no"; regex_match requires the whole text to fit.
    // The listener below compares with the two actions of its own alert, so an answer meant for
    // another alert would not pass as yes or no.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}: (yes|no)", std::regex::icase);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = popups::DeleteAccountAlert::create();
        EXPECT_TRUE(std::regex_match(alert->get_yesAction(), form));
        EXPECT_TRUE(std::regex_match(alert->get_noAction(), form));
        ids.insert(alert->get_yesAction());
        ids.insert(alert->get_noAction());
        show(alert);
        std::vector<std::string> answers;
        // Has to be added before the case acts, or the answer would be missed. An action that is
        // neither of the two is kept as it came, so that a failure shows its text.
        alert->addEventListener(popups::PopupEvent::ACTION, [&](popups::PopupEvent& e) {
            answers.push_back(e.action == alert->get_yesAction() ? "yes" : e.action == alert->get_noAction() ? "no" : e.action);
        });
        c.act(*this, *alert);
        frames(2);
        EXPECT_EQ(popups().currentPopup(), nullptr);
        EXPECT_EQ(answers, c.answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.answer});
        EXPECT_EQ(traced("onPopupActionAction(): "), c.answer.empty() ? 0u : 1u);
        // The trace count above is per case, so the next one has to start from none.
        traces.clear();
    }
    // Five cases with two actions each make ten entries. A set drops repeats, so an id used twice
    // would leave fewer.
    EXPECT_EQ(ids.size(), 2 * cases.size()) << "fresh ids for every alert";

    // The German texts are in force before this alert is created, and it must still say No and
    // Yes: the two labels don't follow the language.
    uitest::Translations german("DE", {{"16", "Warnung!"}, {"79", "Ja"}, {"80", "Nein"}});
    auto alert = popups::DeleteAccountAlert::create();
    EXPECT_EQ(alert->getFooterButtonFromAction(alert->get_noAction())->get_label(), "No");
    EXPECT_EQ(alert->getFooterButtonFromAction(alert->get_yesAction())->get_label(), "Yes");
}

TEST_F(AccountDialogsTest, TheApplicationShowsTheSignInAfterARefusedRefreshAndMakesTheAccessOptions) {
    ApplicationMain::connectServices();
    // Takes back what connectServices registered. It is held in a local from here on so that the
    // cleanup also covers an early return, which a failing ASSERT_NE causes.
    const auto wiring = testsupport::ScopedHook::restoring([] {
        api::API::setServices({});
        managers::ScreenFactory::unregisterMaker(managers::ScreenFactory::ACCESS_OPTIONS);
        managers::ScreenFactory::unregisterMaker(managers::ScreenFactory::PROFILE_POPUP);
        RightPanel::LogoSource::add = nullptr;
        RightPanel::LogoSource::remove = nullptr;
    });
    // The call goes through the table of services that connectServices filled, and the dialog it
    // opens must start without an e-mail address.
    api::API::services().showLoginPopup();
    const auto login = top<LoginPopup>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->form()->get_email(), "");
    popups().closePopup();
    EXPECT_NE(std::dynamic_pointer_cast<RegisterLoginTypePopup>(
                  managers::ScreenFactory::make(managers::ScreenFactory::ACCESS_OPTIONS)),
              nullptr);
    EXPECT_EQ(traced("No screen registered"), 0u);
    // The change dialogs go back to the profile through the factory; its cache spares it every request.
    auto* store = store::Store::get_instance().get();
    // The lines below pick these keys by position: 0 takes an object, 1 and 2 take lists, 3 and 4
    // take texts. A key added or moved here has to be matched there.
    const char* profileKeys[] = {"profile.cache.userAccount", "profile.cache.countries", "profile.cache.qualifications",
                                 "profile.cache.photo", "profile.cache.logo"};
    store->put(profileKeys[0], platform::Json{{"Success", true}, {"UserInfo", {{"firstName", "Ann"}}}});
    for (const char* key : {profileKeys[1], profileKeys[2]}) store->put(key, platform::Json::array());
    for (const char* key : {profileKeys[3], profileKeys[4]}) store->put(key, "");
    const auto change = ChangePasswordPopup::create();
    show(change);
    // Cancel must lead back to the profile, which the dialog gets from the factory; the profile on
    // top and the absence of the trace show that a maker was found.
    change->getFooterButtonFromAction(AccountPopup::CANCEL_ACTION)
        ->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
    EXPECT_EQ(traced("No screen registered"), 0u);
    EXPECT_NE(top<popups::account::ProfilePopup>(), nullptr);
    popups().closePopup();
    // The store instance is shared, so entries left in it would feed a profile dialog opened by a
    // later test.
    for (const char* key : profileKeys) store->remove(key);
}

// For looking at: VELLORA_KEEP_IMAGES=1 writes /tmp/account_*.png (the registration asks the service for its
// countries, so it is left to the threads tests).
TEST_F(AccountDialogsTest, LargeSmallEnglishGerman) {
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "only for looking at";
    using Maker = std::function<std::shared_ptr<popups::Popup>()>;
    // Functions rather than finished popups: look() runs four times, for two sizes in two
    // languages, and each round needs dialogs built under the language in force at that moment.
    const std::vector<std::pair<std::string, Maker>> dialogs = {
        {"options", [] { return RegisterLoginTypePopup::create(); }},
        {"login", [] { return LoginPopup::create("coach@example.com"); }},
        {"finished", [] { return RegisterFinishedPopup::create(); }},
        {"reset", [] { return ResetPasswordPopup::create("coach@example.com"); }},
        {"reset_done", [] { return ResetPasswordFinishedPopup::create("coach@example.com"); }},
        {"password", [] { return ChangePasswordPopup::create(); }},
        {"password_done", [] { return ChangedPasswordPopup::create(); }},
        {"email", [] { return ChangeEmailPopup::create(); }},
        {"email_done", [] { return ChangedEmailPopup::create("new.address@example.com"); }},
        {"delete", [] { return popups::DeleteAccountAlert::create(); }},
    };
    // The picture's name is the prefix and the dialog's name, for example account_en_large_login.
    // Each popup is closed before the next is made, so no two are open in one picture.
    const auto look = [&](const std::string& prefix) {
        for (const auto& [name, make] : dialogs) {
            auto popup = make();
            popups().showPopup(popup);
            frames(40);
            frame(prefix + "_" + name);
            popups().closePopup(popup);
            frames(10);
        }
    };
    for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{{"large", 1920, 1190}, {"small", 800, 500}}) {
        input.resize(w, h);
        app->runUntilIdle();
        look("account_en_" + size);
        // Created after the English pictures of this size and kept to the end of the loop body. It
        // has to be gone before the next size begins, because that round starts with the English
        // pictures again.
        uitest::Translations german(
            "DE", {{"73", "Abbrechen"}, {"76", "Schließen"}, {"9866", "Weiter"}, {"9884", "Fertig"},
                   {"9872", "Bei Ihrem Vellora-Konto anmelden"}, {"9873", "Mit Ihrer registrierten E-Mail-Adresse anmelden"},
                   {"9874", "Ihre E-Mail-Adresse"}, {"9876", "Ihr Passwort"},
                   {"9877", "Zugangsdaten werden sofort nach dem Kauf gesendet – sonst im Spam-Ordner nachsehen"},
                   {"9878", "Passwort vergessen"}, {"9879", "Für ein neues Konto registrieren"},
                   {"9891", "App-Zugriffsoptionen"}, {"9892", "Vellora-Zugriffsoptionen"},
                   {"9893", "Mit E-Mail-Adresse anmelden"}, {"9894", "Für ein kostenloses Konto registrieren"},
                   {"9895", "Als Gast fortfahren (eingeschränkt)"}, {"9917", "Kostenloses Konto aktiv"},
                   {"9918", "Kostenloses Konto aktiv!"}, {"9919", "Sie können Vellora jetzt verwenden auf:"},
                   {"10062", "PC, Mac, iPad, Android-Tablet, Web"}, {"9881", "Passwort zurücksetzen"},
                   {"10044", "Geben Sie Ihre E-Mail-Adresse ein, um das Passwort zurückzusetzen"},
                   {"10053", "Wenn Ihre E-Mail-Adresse bei uns registriert ist, wurde eine E-Mail"},
                   {"10051", "zum Zurücksetzen Ihres Passworts gesendet"}, {"9860", "Passwort ändern"},
                   {"9922", "Ändern Sie Ihr Passwort"}, {"9923", "Geben Sie Ihr aktuelles Passwort ein"},
                   {"9924", "Aktuelles Passwort"}, {"9925", "Geben Sie Ihr neues Passwort ein"},
                   {"9926", "Neues Passwort"}, {"9927", "Geben Sie Ihr neues Passwort erneut ein"},
                   {"9928", "Passwort bestätigen"}, {"9930", "Passwort geändert"}, {"9859", "E-Mail ändern"},
                   {"9867", "Ändern Sie die E-Mail-Adresse Ihres Kontos"}, {"10088", "Ihre aktuelle E-Mail-Adresse: "},
                   {"9868", "Geben Sie Ihre neue E-Mail-Adresse ein"}, {"9869", "Neue E-Mail-Adresse"},
                   {"9870", "E-Mail-Adresse ändern"}, {"10089", "Wir haben eine E-Mail gesendet an:"},
                   {"9871", "Bitte klicken Sie auf den Link, um die neue E-Mail-Adresse zu bestätigen."},
                   {"16", "Warnung!"},
                   {"134", "Möchten Sie Ihr Konto und alle Inhalte in der Cloud wirklich endgültig löschen?"}});
        look("account_de_" + size);
    }
}
