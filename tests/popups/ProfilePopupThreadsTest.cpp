/*
 * Tests where the profile popup gets its account record and what an opening leaves behind. One
 * table of cases runs cached, fetched, failed, offline and logged-out openings through the same
 * checks, and a second test follows the keyboard focus through an open and a close. The cases
 * share the fixture's store, fake service, request log and popup stack. So each pass first sets
 * the cache and the flags, arranges its reply or fault and empties the logs, then opens the popup,
 * and afterwards closes what is open and deletes the faults.
 */
#include "ProfileFixture.h"

#include "common/keyboard/XKeyboardManager.h"
#include "common/ui/Shell.h"
#include "platform/TextField.h"

#include <gtest/gtest.h>

using namespace profiletest;
using platform::Json;

namespace {

class ProfilePopupThreads : public ProfileFixture {};

TEST_F(ProfilePopupThreads, TheAccountComesFromTheCacheOrTheServiceAndEveryPathEndsWithoutTheMask) {
    // Read before the loop, because the cases remove or replace this store entry as they run.
    const Json cached = store().get(ProfileForm::KEY_ACCOUNT);
    const Json bare = {{"Success", true}};
    struct Case {
        const char* what;
        Json cache;       // null: none
        // With the flag set a cached record is not enough: "cached but re-logged-in" expects one
        // request where "cached record" expects none.
        bool relogged;
        // Null leaves the fixture's own replies in force.
        std::function<void(ProfileFixture&)> arrange;
        bool fetches;
        bool open;        // the popup stays
        std::string firstName;  // shown when open
        std::string alert;      // part of the alert's text, "" for none
    };
    // The loop body resets the cache, two API flags and the faults but has no login step, so a
    // case added after the logout one could start logged out.
    const Case cases[] = {
        {"cached record", cached, false, nullptr, false, true, "Ann", ""},
        {"cached but re-logged-in", cached, true, nullptr, true, true, "Ann", ""},
        {"re-logged-in, Success false", cached, true,
         [](ProfileFixture& f) {
             f.replyOnce("GetUserInfo", 200,
                         {{"Success", false}, {"Notifications", Json::array({{{"Title", "Nope"}, {"Details", "Later"}}})}});
         },
         true, false, "", "Nope: Later"},
        {"a reply without Success is a record", nullptr, false,
         [](ProfileFixture& f) { f.replyOnce("GetUserInfo", 200, {{"UserInfo", {{"firstName", "Kim"}}}}); }, true, true,
         "Kim", ""},
        {"an error online", cached, true,
         [](ProfileFixture& f) { f.replyOnce("GetUserInfo", 500, {{"ModelState", {{"x", Json::array({"Broken."})}}}}); },
         true, false, "", "Broken."},
        {"offline with a cached record", cached, true,
         [](ProfileFixture& f) { f.fake().addFault({{"action", "dropBeforeStatus"}, {"path", "GetUserInfo"}}); }, true,
         true, "Ann", ""},
        {"offline without one", nullptr, false,
         [](ProfileFixture& f) { f.fake().addFault({{"action", "dropBeforeStatus"}, {"path", "GetUserInfo"}}); }, true,
         false, "", "My Profile"},
        {"a record without UserInfo", bare, false, nullptr, false, true, "", ""},
        {"refused as unauthorised", nullptr, false, [](ProfileFixture&) { api::API::logout(); }, true, true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The entry has to be removed, not just left alone, since the previous case may have
        // stored one.
        if (c.cache.is_null()) store().remove(ProfileForm::KEY_ACCOUNT);
        else store().put(ProfileForm::KEY_ACCOUNT, c.cache);
        api::API::set_offline(false);
        api::API::set_reloggedIn(c.relogged);
        if (c.arrange) c.arrange(*this);
        // Emptied after the arranging, so that the counts below cover the opening alone and not
        // the put or remove above.
        clearRequests();
        takeStoreEvents("");
        const auto popup = openProfile();
        const auto sent = requestsTo("GetUserInfo").size();
        EXPECT_EQ(sent, c.fetches ? 1u : 0u);
        EXPECT_FALSE(maskShown());
        // Only a reply clears the flag, whatever it says.
        const std::string what = c.what;
        // The flag survives only where it was set and no usable reply came: "an error online"
        // keeps true, "re-logged-in, Success false" ends false, and "offline without one" started
        // false.
        const bool errorPath = what == "an error online" || what.starts_with("offline");
        EXPECT_EQ(api::API::get_reloggedIn(), c.relogged && errorPath);
        EXPECT_EQ(popup->isOpen(), c.open);
        // An empty name skips the field lookup, which matters for the logged-out case: its popup
        // is open but has no form.
        if (c.open && !c.firstName.empty()) {
            EXPECT_EQ(fields(*popup)["firstname"], c.firstName);
        }
        if (c.alert.empty()) {
            EXPECT_EQ(topAlert(), "");
        } else {
            EXPECT_NE(topAlert().find(c.alert), std::string::npos) << topAlert();
        }
        if (std::string(c.what) == "cached record") {
            // Showing the cached record must raise a single "refresh" and no "mutation".
            EXPECT_EQ(takeStoreEvents(ProfileForm::KEY_ACCOUNT), std::vector<std::string>{"refresh"});
            EXPECT_EQ(fields(*popup)["level"], "2") << "the qualification's number as the row's text";
            EXPECT_EQ(fields(*popup)["country"], "DE");
        }
        if (std::string(c.what) == "a reply without Success is a record") {
            EXPECT_EQ(takeStoreEvents(ProfileForm::KEY_ACCOUNT), std::vector<std::string>{"mutation"})
                << "a new record is cached";
        }
        if (std::string(c.what) == "a record without UserInfo") {
            EXPECT_EQ(fields(*popup)["firstname"], "");
        }
        if (std::string(c.what) == "refused as unauthorised") {
            EXPECT_EQ(popup->form(), nullptr);
        }
        while (popups().currentPopup()) popups().closePopup();
        pump();
        fake().control("DELETE", "/faults");
    }
}

TEST_F(ProfilePopupThreads, ClosingGivesTheFocusBackToWhatHeldItBefore) {
    auto* hub = common::keyboard::XKeyboardManager::get_instance();
    ASSERT_NE(hub, nullptr);
    auto field = platform::TextField::create();
    field->setType("input");
    common::ui::Shell::layer(common::ui::Shell::overlay)->addChild(field);
    common::keyboard::XFocusManager::setCurrentInputFocus(field, field);
    // Read back from the hub, so the final comparison is against what it really held.
    const auto before = hub->get_currentInputFocus();
    api::API::set_reloggedIn(true);  // the fetched path, which used to make a second focus manager
    const auto popup = openProfile();
    ASSERT_NE(popup->form(), nullptr);
    // The form must have taken the focus, otherwise the last check would pass without anything
    // being given back.
    EXPECT_NE(hub->get_currentInputFocus(), before);
    popups().closePopup(popup);
    pump();
    EXPECT_EQ(hub->get_currentInputFocus(), before);
    // The field sits on the shell's overlay layer, outside the popup, so closing the popup does
    // not remove it.
    field->parent()->removeChild(field);
}

} // namespace
