/*
 * Drives the account dialogs through their footer buttons against a fake server, then checks the
 * recorded requests, the popup stack, the alert texts and the stored settings. A typical test
 * shows a popup, fills its form, presses an action and pumps the application until the request and
 * a sign-in that may follow have ended. Faults are queued on the fake before the request they
 * concern, and decide what it answers or how long the answer is held. Popups, store and API
 * session are reached through process-wide state, so the tests lean on the fixture's SetUp and
 * TearDown to start clean.
 */
#include "AccountFixture.h"

#include "common/Translations.h"

#include "api/API.h"
#include "editor/header/Header.h"
#include "managers/PopupManager.h"
#include "managers/ScreenFactory.h"
#include "platform/MouseEvent.h"
#include "popups/account/ChangeEmailPopup.h"
#include "popups/account/ChangePasswordPopup.h"
#include "popups/account/ChangedEmailPopup.h"
#include "popups/account/ChangedPasswordPopup.h"
#include "popups/account/LoginPopup.h"
#include "popups/account/RegisterFinishedPopup.h"
#include "popups/account/RegisterLoginTypePopup.h"
#include "popups/account/RegisterPopup.h"
#include "popups/account/ResetPasswordFinishedPopup.h"
#include "popups/account/ResetPasswordPopup.h"
#include "popups/account/formsv2/FormParts.h"
#include "popups/alerts/Alert.h"
#include "store/Store.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace popups::account;
using platform::Json;
namespace fs = std::filesystem;

namespace {

class AccountDialogsThreads : public accounttest::AccountFixture {
public:
    static store::Store& store() { return *store::Store::get_instance(); }
    // Returns only after the country list has arrived, since the form refuses to register without
    // one. EXPECT rather than ASSERT is needed here because an ASSERT cannot be used in a function
    // that returns a value; after a timeout the popup is still returned.
    std::shared_ptr<RegisterPopup> showRegistration() {
        auto popup = RegisterPopup::create();
        popups().showPopup(popup);
        EXPECT_TRUE(pumpUntil([&] { return !popup->form()->countryControl()->get_dataSource().empty(); }));
        return popup;
    }
    // Keys left out of the data keep the value they had in the form. The validation test relies on
    // this when it changes one field at a time.
    void fill(const std::shared_ptr<AccountPopup>& popup, const Json& data) { popup->get_form()->set_data(data); }
    // Presses the button and waits for the request it sends to end.
    void pressAndWait(const std::shared_ptr<AccountPopup>& popup, const std::string& action) {
        // Two flags are watched because a sign-in runs apart from the popup's own request: a
        // registration can be answered while the sign-in it led to is still going. After five
        // bounds the loop gives up silently, and the caller's own expectations report the failure.
        press(popup, action);
        // A loaded machine may take longer than one bound of the pump.
        for (int i = 0; i < 5 && !pumpUntil([&] { return !popup->requestRunning() && !LoginPopup::loginRunning(); }); ++i) {
        }
        pump();
    }
    // Matches a part of the target, not the whole path, and keeps the order of arrival. Requests
    // made before the last clearRequests are not in the result.
    std::vector<Json> requestsTo(const std::string& path) {
        std::vector<Json> out;
        for (const auto& r : fake().requests())
            if (r["target"].get<std::string>().find(path) != std::string::npos) out.push_back(r);
        return out;
    }
    // The record is cleared so that this sign-in's own requests do not count in a test that
    // expects an exact number. A failed ASSERT leaves only this helper, not the calling test.
    void signInCoach() {
        ASSERT_EQ(signIn(kCoach, kPassword), true);
        clearRequests();
    }
};

// The padding is deliberate: first name and email must be sent trimmed, while the spaces around
// the password belong to it and must arrive unchanged.
const Json kNewCoach = {{"firstname", "  Ada "}, {"lastname", "Striker"}, {"email", " ada@example.com "},
                        {"password", " Ad4 pass "}};

} // namespace

TEST_F(AccountDialogsThreads, RegistrationSendsTheBodyWithoutATokenAndSignsTheNewAccountIn) {
    signInCoach();  // a signed-in coach sends no token to the registration
    const auto popup = showRegistration();
    const auto countries = requestsTo("GetCountries");
    // One request exactly, so a dialog that loads its countries twice fails here.
    ASSERT_EQ(countries.size(), 1u);
    EXPECT_EQ(header(countries[0], "Authorization"), "");
    const auto rows = popup->form()->countryControl()->get_dataSource();
    EXPECT_EQ(rows[0]["data"], "GB");
    EXPECT_EQ(rows[1]["text"], "Germany");
    EXPECT_EQ(popup->get_form()->get_data()["country"], "GB") << "the first country is chosen";
    fill(popup, kNewCoach);
    pressAndWait(popup, AccountPopup::NEXT_ACTION);
    const auto sent = requestsTo("Account/Register");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(header(sent[0], "Authorization"), "");
    // The body is compared as text, which fixes the order of the keys as well as their values. It
    // shows the trimming too: "  Ada " is sent as "Ada", but " Ad4 pass " keeps both outer spaces.
    EXPECT_EQ(sent[0]["body"],
              R"({"countrycode":"GB","FirstName":"Ada","LocalIpv4":"127.0.0.1","LastName":"Striker",)"
              R"("UserName":"ada@example.com","Email":"ada@example.com","OptinToNewsletter":true,)"
              R"("Password":" Ad4 pass ","Response":"xxx"})");
    EXPECT_NE(top<RegisterFinishedPopup>(), nullptr);
    // A size of one means the finished dialog took the place of the registration instead of
    // opening above it.
    EXPECT_EQ(popups().get_popupStack().size(), 1u);
    // The finished dialog does not prove that the sign-in is over, so the stored flag is awaited
    // before name and profile are read.
    ASSERT_TRUE(pumpUntil([] { return store().getBool("isLoggedIn"); }));
    EXPECT_EQ(api::API::get_userName(), "ada@example.com");
    EXPECT_EQ(store().get("profileButton.name"), "Ada Striker");
}

TEST_F(AccountDialogsThreads, RegistrationChecksInOrderAndARefusalKeepsTheEntries) {
    const auto popup = showRegistration();
    struct Case {
        Json entries;
        std::string alert;
    };
    // The entries build on each other. The first case leaves email, password and first name blank
    // and gets the email alert; the third supplies a valid email, so the password left empty by
    // the first is now reported; the fourth shows that a single space passes as a password while a
    // first name of only white space does not.
    const std::vector<Case> cases = {
        {{{"email", "  "}, {"password", ""}, {"firstname", ""}}, "Register|Please provide your Email.|"},
        {{{"email", "ada@"}}, "Register|Provided Email is not valid.|"},
        {{{"email", "ada@example.com"}}, "Register|Please provide your Password.|"},
        {{{"password", " "}, {"firstname", " \n"}}, "Register|Please provide your First Name.|"},
    };
    for (const auto& c : cases) {
        fill(popup, c.entries);
        // A plain press is enough, because these checks raise their alert before a request is
        // sent.
        press(popup, AccountPopup::NEXT_ACTION);
        EXPECT_EQ(topAlert(), c.alert);
        closeTopAlert();
    }
    // A 200 reply that refuses is a refusal, not a new account.
    fake().addFault({{"action", "reply"}, {"path", "Register"}, {"status", 200},
                     {"body", R"({"Success":false,"Notifications":[{"Title":"Register","Details":"Not now."}]})"}});
    fill(popup, kNewCoach);
    pressAndWait(popup, AccountPopup::NEXT_ACTION);
    // The text is the notification's title, a colon and its details, ended by a line break. The
    // bars come from topAlert, which puts one after each label.
    EXPECT_EQ(topAlert(), "Register|Register: Not now.\n|");
    closeTopAlert();
    EXPECT_EQ(popups().currentPopup(), popup);
    // The form still holds the padded address: trimming applies to what is sent, not to what the
    // user typed.
    EXPECT_EQ(popup->get_form()->get_data()["email"], " ada@example.com ");
    EXPECT_EQ(requestsTo("Token").size(), 0u) << "no sign-in after a refusal";
    // An address already taken comes back as a 400 with its model state.
    fill(popup, {{"email", kCoach}});
    // The queued refusal was used up by the previous attempt, so the fake judges this one itself
    // and finds the account that SetUp added.
    pressAndWait(popup, AccountPopup::NEXT_ACTION);
    EXPECT_EQ(topAlert(), "Register|Email 'striker@example.com' is already taken.\n|");
    closeTopAlert();
    // Without a country list the last check stops the registration.
    popups().closePopup(popup);
    fake().addFault({{"action", "reply"}, {"path", "GetCountries"}, {"status", 500}, {"body", "{}"}});
    auto bare = RegisterPopup::create();
    popups().showPopup(bare);
    // A fixed number of pumps is used because there is no list to wait for: after the failed reply
    // the data source stays empty.
    pump(10);
    fill(bare, kNewCoach);
    press(bare, AccountPopup::NEXT_ACTION);
    EXPECT_EQ(topAlert(), "Register|Please provide your Country.|");
}

// The held reply makes the order certain: the dialog is closed and gone before its countries are
// delivered.
TEST_F(AccountDialogsThreads, ACountryReplyAfterTheDialogClosedIsDropped) {
    fake().addFault({{"action", "hold"}, {"path", "GetCountries"}, {"name", "countries"}});
    std::weak_ptr<RegisterPopup> weak;
    {
        // The inner scope drops the test's own reference, so the weak pointer can expire only if
        // the pending request does not keep the dialog alive.
        auto popup = RegisterPopup::create();
        weak = popup;
        popups().showPopup(popup);
        pump();
        popups().closePopup(popup);
    }
    pump();
    EXPECT_TRUE(weak.expired());
    fake().control("POST", "/faults/release", {{"name", "countries"}});
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("GetCountries").size() == 1; }));
    // Gives the late reply time to be delivered; it must neither fail nor bring a popup back.
    pump(20);
    EXPECT_EQ(popups().currentPopup(), nullptr);
}

// Runs three dialogs against four replies, twelve combinations in all. The reset goes on only when
// Success is true, whereas the two change dialogs go on unless Success is false, so a missing
// field or an empty body separates them.
TEST_F(AccountDialogsThreads, EachDialogReadsSuccessItsOwnWay) {
    signInCoach();
    struct Dialog {
        std::string name, path;
        std::function<std::shared_ptr<AccountPopup>()> make;
        Json entries;
        std::function<bool(AccountDialogsThreads&)> wentOn;
    };
    // The position in this list is the column in the table of replies below, so a new dialog needs
    // a further value in each row there.
    const std::vector<Dialog> dialogs = {
        {"reset", "ForgetPassword", [] { return ResetPasswordPopup::create(kCoach); }, Json::object(),
         [](AccountDialogsThreads& t) { return t.top<ResetPasswordFinishedPopup>() != nullptr; }},
        {"change password", "ChangePassword", [] { return ChangePasswordPopup::create(); },
         {{"password", kPassword}, {"newpassword", "N3w pass"}, {"newpasswordconfirm", "N3w pass"}},
         [](AccountDialogsThreads& t) { return t.top<ChangedPasswordPopup>() != nullptr; }},
        {"change e-mail", "ChangeEmail", [] { return ChangeEmailPopup::create(); }, {{"email", "new@example.com"}},
         [](AccountDialogsThreads& t) { return t.top<ChangedEmailPopup>() != nullptr; }},
    };
    // Whether each dialog goes on for Success true, false, absent and an empty body.
    const std::vector<std::pair<std::string, std::vector<bool>>> replies = {
        {R"({"Success":true})", {true, true, true}},
        {R"({"Success":false})", {false, false, false}},
        {R"({"Notifications":[]})", {false, true, true}},
        {"", {false, true, true}},
    };
    for (const auto& [reply, goesOn] : replies) {
        for (std::size_t i = 0; i < dialogs.size(); ++i) {
            const auto& d = dialogs[i];
            SCOPED_TRACE(d.name + " " + reply);
            // One fault is queued per round and consumed by the press that follows, so no reply is
            // left over for the next dialog.
            fake().addFault({{"action", "reply"}, {"path", d.path}, {"status", 200}, {"body", reply}});
            auto popup = d.make();
            popups().showPopup(popup);
            fill(popup, d.entries);
            pressAndWait(popup, AccountPopup::NEXT_ACTION);
            EXPECT_EQ(d.wentOn(*this), goesOn[i]);
            if (!goesOn[i]) {
                // None of the refusing replies carries a notification, so the dialog has to fall
                // back on its general message.
                EXPECT_NE(topAlert().find("An unknown error has occurred."), std::string::npos);
            }
            while (popups().currentPopup()) popups().closePopup();
        }
    }
    // Although the coach is signed in for both, only the password change identifies itself with a
    // token; the reset is sent without one.
    EXPECT_NE(header(requestsTo("ChangePassword").at(0), "Authorization"), "");
    EXPECT_EQ(header(requestsTo("ForgetPassword").at(0), "Authorization"), "");
}

// Two ways lead back to the sign-in dialog, and they treat the address differently: a finished
// reset passes on the trimmed one, a cancelled reset passes on the text exactly as typed.
TEST_F(AccountDialogsThreads, ResetHandsOnTheTrimmedAddressAndCancelTheTypedText) {
    auto popup = ResetPasswordPopup::create(" striker@example.com ");
    popups().showPopup(popup);
    pressAndWait(popup, AccountPopup::NEXT_ACTION);
    EXPECT_EQ(requestsTo("ForgetPassword").at(0)["body"], R"({"Email":"striker@example.com"})");
    const auto finished = top<ResetPasswordFinishedPopup>();
    ASSERT_NE(finished, nullptr);
    press(finished, AccountPopup::NEXT_ACTION);
    ASSERT_NE(top<LoginPopup>(), nullptr);
    EXPECT_EQ(top<LoginPopup>()->form()->get_email(), kCoach);
    popups().closePopup();

    // Two spaces trim to nothing, so this counts as a missing address and no request is awaited.
    popup = ResetPasswordPopup::create("  ");
    popups().showPopup(popup);
    press(popup, AccountPopup::NEXT_ACTION);
    EXPECT_EQ(topAlert(), "Reset Password|Please provide your Email address.|");
    closeTopAlert();
    fill(popup, {{"email", " typed@ "}});
    press(popup, AccountPopup::CANCEL_ACTION);
    ASSERT_NE(top<LoginPopup>(), nullptr);
    EXPECT_EQ(top<LoginPopup>()->form()->get_email(), " typed@ ");
    EXPECT_EQ(popups().get_popupStack().size(), 1u);
}

TEST_F(AccountDialogsThreads, ClosingTheChangedEmailDialogSignsOutAndOffersTheNewAddress) {
    signInCoach();
    auto popup = ChangeEmailPopup::create();
    popups().showPopup(popup);
    fill(popup, {{"email", " moved@example.com\t"}});
    pressAndWait(popup, AccountPopup::NEXT_ACTION);
    // The new address loses its leading space and trailing tab; the current one was not entered in
    // the form but comes from the signed-in account.
    EXPECT_EQ(requestsTo("ChangeEmail").at(0)["body"],
              R"({"NewEmail":"moved@example.com","CurrentEmail":"striker@example.com"})");
    const auto changed = top<ChangedEmailPopup>();
    ASSERT_NE(changed, nullptr);
    // The session survives the successful change. It ends when the confirmation is closed, which
    // is why the state is checked on both sides of that press.
    EXPECT_TRUE(api::API::get_loggedIn());
    press(changed, AccountPopup::CLOSE_ACTION);
    EXPECT_FALSE(api::API::get_loggedIn());
    EXPECT_EQ(store().get("isLoggedIn"), false);
    ASSERT_NE(top<LoginPopup>(), nullptr);
    EXPECT_EQ(top<LoginPopup>()->form()->get_email(), "moved@example.com");
    EXPECT_EQ(popups().get_popupStack().size(), 1u);
}

TEST_F(AccountDialogsThreads, NextUnderTheWaitMaskSendsOnceAndTheDialogClosesItselfUnderAnAlert) {
    // Holding the token reply keeps the first sign-in running, so the second press surely falls
    // within it.
    fake().addFault({{"action", "hold"}, {"path", "^/Token"}, {"name", "grant"}});
    auto popup = LoginPopup::create(kCoach);
    popups().showPopup(popup);
    fill(popup, {{"password", kPassword}});
    press(popup, AccountPopup::NEXT_ACTION);
    press(popup, AccountPopup::NEXT_ACTION);
    // With an alert on top, the sign-in dialog must remove itself by identity; closing whatever is
    // topmost would take the alert away instead.
    const auto other = popups::alerts::Alert::show("Cloud", "Another message");
    fake().control("POST", "/faults/release", {{"name", "grant"}});
    ASSERT_TRUE(pumpUntil([] { return store().getBool("isLoggedIn"); }));
    pump();
    EXPECT_EQ(requestsTo("Token").size(), 1u);
    EXPECT_EQ(popups().currentPopup(), other) << "the alert on top stays";
    EXPECT_EQ(popups().get_popupStack().size(), 1u) << "the sign-in dialog closed itself";
}

TEST_F(AccountDialogsThreads, FromTheHeaderToARegisteredAccountThenASecondCoachWipesTheFirst) {
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::ACCESS_OPTIONS, [](const std::any&) {
        return std::static_pointer_cast<platform::DisplayObject>(RegisterLoginTypePopup::create());
    });
    // The factory is shared by the process, so the maker is taken out again on leaving the test,
    // even when an ASSERT returns early.
    const auto maker = testsupport::ScopedHook::restoring(
        [] { managers::ScreenFactory::unregisterMaker(managers::ScreenFactory::ACCESS_OPTIONS); });
    auto header = editor::header::Header::create();
    header->profileButton()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
    const auto options = top<RegisterLoginTypePopup>();
    ASSERT_NE(options, nullptr);
    options->form()->registerButton()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
    const auto registration = top<RegisterPopup>();
    ASSERT_NE(registration, nullptr);
    // The registration replaced the options dialog, so only one popup is open.
    EXPECT_EQ(popups().get_popupStack().size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return !registration->form()->countryControl()->get_dataSource().empty(); }));
    fill(registration, kNewCoach);
    pressAndWait(registration, AccountPopup::NEXT_ACTION);
    ASSERT_NE(top<RegisterFinishedPopup>(), nullptr);
    ASSERT_TRUE(pumpUntil([] { return store().getBool("isLoggedIn"); }));
    // The header's caption is awaited separately, as it may follow the stored flag with a delay.
    EXPECT_TRUE(pumpUntil([&] { return header->profileButton()->label()->get_caption() == "Ada Striker"; }));
    press(top<RegisterFinishedPopup>(), AccountPopup::DONE_ACTION);
    EXPECT_EQ(popups().currentPopup(), nullptr);

    // The first coach's synchronisation state, then a second coach on the same machine.
    for (const char* name : {"FileSystem-Drills.db", "FileSystem-Drills.db-wal", "FileSystem-Drills.db-shm",
                             "FileSystem-Sessions.db", "FileSystem-Drills-Local.ser", "FileSystem-Sessions-Local.ser"})
        std::ofstream(libraryFile(name)) << "x";
    fs::create_directories(libraryFile("Sessions"));
    // A session the user saved is not synchronisation state and has to survive the change of
    // coach.
    std::ofstream(libraryFile("Sessions/Tuesday.ses")) << "<session/>";
    store().put("last_file_path", "/home/coach");
    store().put("last_file_path_save", "/home/coach");
    store().put("cloud.Drills.timestamp", 1700000000);
    api::API::logout();
    EXPECT_FALSE(store().getBool("isLoggedIn"));
    // Signing in as a different account than the one registered above is what makes this a change
    // of coach. The files are looked at only afterwards, so the test does not tell whether
    // sign-out or sign-in removed them.
    ASSERT_EQ(signIn(kCoach, kPassword), true);
    for (const char* name : {"FileSystem-Drills.db", "FileSystem-Drills.db-wal", "FileSystem-Drills.db-shm",
                             "FileSystem-Sessions.db", "FileSystem-Drills-Local.ser", "FileSystem-Sessions-Local.ser"})
        EXPECT_FALSE(fs::exists(libraryFile(name))) << name;
    EXPECT_FALSE(store().has("last_file_path"));
    EXPECT_FALSE(store().has("last_file_path_save"));
    EXPECT_FALSE(store().has("cloud.Drills.timestamp"));
    EXPECT_TRUE(fs::exists(libraryFile("Sessions/Tuesday.ses")));
    // The header asks for each coach's photo; both answers come before it goes.
    EXPECT_TRUE(pumpUntil([&] { return requestsTo("GetMyProfileImage").size() == 2; }));
    pump(20);
    header->dispose();
}

// For looking at: VELLORA_KEEP_IMAGES=1 writes /tmp/account_*_register.png.
TEST_F(AccountDialogsThreads, RegistrationLargeSmallEnglishGerman) {
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "only for looking at";
    const auto shoot = [&](const std::string& language) {
        // The two window sizes show the same filled form with ample and with scarce room.
        for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{{"large", 1920, 1190}, {"small", 800, 500}}) {
            auto popup = showRegistration();
            fill(popup, kNewCoach);
            look("account_" + language + "_" + size + "_register", w, h);
            popups().closePopup(popup);
        }
    };
    shoot("en");
    // Constructed after the English pictures, because its texts are meant for the German ones
    // only.
    uitest::Translations german(
        "DE", {{"73", "Abbrechen"}, {"9866", "Weiter"}, {"9888", "Registrieren Sie sich für lebenslangen Zugang zu Vellora"},
               {"9889", "Registrieren Sie sich für Ihr kostenloses Konto"},
               {"9890", "Übungen und Trainingseinheiten auf allen Geräten speichern und bearbeiten"},
               {"9836", "Vorname"}, {"9837", "Nachname"}, {"127", "E-Mail-Adresse"}, {"128", "Passwort"},
               {"9843", "Land"}});
    shoot("de");
}
