/*
 * Checks how CustomImages feeds the signed-in coach's profile, photo and logo to registered
 * callbacks. Tests put entries into the store, register a recorder as the owner of a callback and
 * compare the exact list of calls. That list is the contract: a registration delivers at once, a
 * changed store entry delivers again, and sign-out delivers empty values. The store and
 * CustomImages are shared by the whole process, so the fixture resets the callbacks around every
 * test.
 */
#include "AccountFixture.h"

#include "api/API.h"
#include "store/Store.h"
#include "utils/Base64.h"
#include "api/CustomImages.h"

#include <gtest/gtest.h>

using platform::Json;
using utils::CoachDetailsData;
using utils::CustomImages;

namespace {

// The colour is given as alpha, red, green and blue. The size matters more than the colour, since
// the recorder tells pictures apart by their width.
std::string pngText(int width, int height, std::uint32_t argb) {
    platform::BitmapData bitmap(width, height, true, argb);
    return utils::Base64::encodeByteArray(bitmap.encode(bitmap.rect(), platform::PngOptions{}));
}

// Wraps the user's fields in the envelope of a service reply, because the account entry in the
// store holds the whole reply and not just UserInfo.
Json account(const Json& info) {
    return {{"Success", true}, {"UserInfo", info}, {"CurrentDateTime", ""}, {"Notifications", Json::array()}};
}

// The qualification id is a number here, while the stored list holds ids as text; the lookup has
// to match the two.
const Json kAnn = account({{"id", 7},
                           {"firstName", "Ann"},
                           {"lastName", "Lee"},
                           {"organisationName", "Town FC"},
                           {"coachingRole", "U14 Coach"},
                           {"coachingQualificationId", 2}});

class ProfileCacheThreads : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // The callback lists are static, so entries left by another test would receive this test's
        // calls.
        CustomImages::reset();
    }
    void TearDown() override {
        // Callbacks go first, while the base fixture is still up, so its own teardown cannot reach
        // them.
        CustomImages::reset();
        AccountFixture::TearDown();
    }
    static store::Store& store() { return *store::Store::get_instance(); }

    // One line per call: "profile <name>|<icon width or ->" or "null", "logo <width or ->".
    struct Recorder {
        std::vector<std::string> calls;
        // Keeps two empty results apart: "null" when there is no data object, and "profile -|-"
        // when there is one without profile and icon.
        void profile(const std::optional<CoachDetailsData>& data) {
            if (!data) return calls.push_back("null");
            const auto name = data->profile ? data->profile->name : std::string("-");
            calls.push_back("profile " + name + "|" + (data->icon ? std::to_string(data->icon->width()) : "-"));
        }
        void logo(std::shared_ptr<const platform::BitmapData> bitmap) {
            calls.push_back("logo " + (bitmap ? std::to_string(bitmap->width()) : std::string("-")));
        }
    };
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    void addProfile(const std::shared_ptr<Recorder>& r, const std::string& slot = "profile") {
        // The recorder is the owner, and the lambda holds just a raw pointer to it. Capturing the
        // shared pointer would keep the owner alive through its own callback, and it would never
        // count as gone.
        CustomImages::addOnProfileDataLoaded(r, slot, [raw = r.get()](const auto& d) { raw->profile(d); });
    }
    void addLogo(const std::shared_ptr<Recorder>& r, const std::string& slot = "logo") {
        CustomImages::addOnLogoLoaded(r, slot, [raw = r.get()](auto b) { raw->logo(std::move(b)); });
    }
};

TEST_F(ProfileCacheThreads, ARegistrationServedByTheStoreCallsTwiceAndSendsNothing) {
    store().put(CustomImages::KEY_ACCOUNT, kAnn);
    store().put(CustomImages::KEY_PHOTO, pngText(6, 6, 0xFF00FF00));
    store().put(CustomImages::KEY_LOGO, pngText(9, 3, 0xFF0000FF));
    // Cleared after the entries are put, so the empty request list at the end speaks for the
    // registrations alone.
    clearRequests();
    addProfile(recorder);
    addLogo(recorder);
    pump();
    // The first line has no icon because the account step runs before the photo step adds the
    // 6-pixel picture. Registering the logo runs an update as well, which is why profile lines
    // follow it.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"profile Ann Lee|-", "profile Ann Lee|6",
                                                         // the logo's registration: at once, then update's calls
                                                         "logo 9", "profile Ann Lee|6", "logo 9", "logo 9",
                                                         "profile Ann Lee|6"}))
        << "the account step, then the photo step, for each registration";
    EXPECT_TRUE(fake().requests().empty());
    // The same owner and slot again is one entry; it still delivers at once.
    recorder->calls.clear();
    addProfile(recorder);
    EXPECT_EQ(CustomImages::profileCallbackCount(), 1u);
    // This time the first delivery already carries the icon, unlike the first registration, which
    // began with "-".
    EXPECT_EQ(recorder->calls.front(), "profile Ann Lee|6");
    // A new logo put by anyone reaches the logo callbacks through the store.
    recorder->calls.clear();
    store().put(CustomImages::KEY_LOGO, pngText(12, 4, 0xFF112233));
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"logo 12"});
    recorder->calls.clear();
    // Putting the value that is already there raises a refresh and not a mutation.
    store().put(CustomImages::KEY_LOGO, store().get(CustomImages::KEY_LOGO));
    EXPECT_TRUE(recorder->calls.empty()) << "refresh is not followed";
}

TEST_F(ProfileCacheThreads, SignedOutARegistrationAsksNothingAndHasNothingToShow) {
    clearRequests();
    addProfile(recorder);
    addLogo(recorder);
    pump();
    // Nothing is stored, so the account step gives "null". The later steps still call, with a data
    // object whose parts are empty.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"null", "profile -|-", "profile -|-",
                                                         // the logo's registration
                                                         "logo -", "profile -|-", "logo -", "logo -", "profile -|-"}))
        << "the empty account, then update's calls with nothing stored";
    EXPECT_TRUE(fake().requests().empty());
}

TEST_F(ProfileCacheThreads, SignOutNullsEveryCallbackAndTheLastRemovalStopsListening) {
    store().put(CustomImages::KEY_ACCOUNT, kAnn);
    store().put(CustomImages::KEY_PHOTO, pngText(6, 6, 0xFF00FF00));
    store().put(CustomImages::KEY_LOGO, pngText(9, 3, 0xFF0000FF));
    addProfile(recorder);
    addLogo(recorder);
    recorder->calls.clear();
    // One put of the flag is enough: each callback gets a single empty call, the logo before the
    // profile.
    store().put("isLoggedIn", false);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"logo -", "null"}));
    // Removing a slot that was never registered changes nothing.
    CustomImages::removeOnProfileDataLoaded(recorder.get(), "never registered");
    CustomImages::removeOnProfileDataLoaded(recorder.get(), "profile");
    // The profile list is empty now, but the logo callback still needs the store. Listening ends
    // when both lists are empty.
    EXPECT_TRUE(CustomImages::listening());
    CustomImages::removeOnLogoLoaded(recorder.get(), "logo");
    EXPECT_FALSE(CustomImages::listening());
    recorder->calls.clear();
    store().put(CustomImages::KEY_LOGO, pngText(5, 5, 0xFF000000));
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ProfileCacheThreads, AnOwnerThatIsGoneIsNeverCalled) {
    store().put(CustomImages::KEY_ACCOUNT, kAnn);
    auto gone = std::make_shared<Recorder>();
    std::vector<std::string> seen;
    CustomImages::addOnLogoLoaded(gone, "logo", [&seen](auto) { seen.push_back("called"); });
    // Registering may have called at once while the owner was alive; such calls are dropped here.
    seen.clear();
    // This releases the last strong reference. The callback captures the vector and not the owner,
    // so nothing else keeps it alive.
    gone.reset();
    store().put(CustomImages::KEY_LOGO, pngText(5, 5, 0xFF000000));
    EXPECT_TRUE(seen.empty());
}

TEST_F(ProfileCacheThreads, AfterTheStartUpReloginTheAccountAndPhotoAreFetched) {
    ASSERT_EQ(signIn(kCoach, kPassword), true);
    const std::string photo = pngText(8, 8, 0xFFABCDEF);
    // The body is the photo's text as a JSON string, in quotes. The store must end up with the
    // text without them.
    fake().addFault({{"action", "reply"}, {"path", "GetMyProfileImage"}, {"status", 200},
                     {"body", Json(photo).dump()}, {"contentType", "application/json"}});
    // The sign-in alone is not what this test waits on: the flag is set before registering, so
    // that the registration goes to the service.
    api::API::set_reloggedIn(true);
    clearRequests();
    addProfile(recorder);
    // Calls arrive one by one, so the wait is for the last of them to carry the icon, 8 pixels
    // wide.
    ASSERT_TRUE(pumpUntil([&] { return !recorder->calls.empty() && recorder->calls.back().ends_with("|8"); }));
    std::vector<std::string> profileRequests;
    for (const auto& target : targets())
        if (target.find("GetUserInfo") != std::string::npos || target.find("ProfileImage") != std::string::npos)
            profileRequests.push_back(target);
    EXPECT_EQ(profileRequests,
              (std::vector<std::string>{"GET /api/Account/GetUserInfo", "GET /api/Account/GetMyProfileImage"}));
    EXPECT_EQ(store().get(CustomImages::KEY_PHOTO), photo);
    // The flag is static and would otherwise carry over into the next test.
    api::API::set_reloggedIn(false);
}

TEST_F(ProfileCacheThreads, ProfileDataReadsNamesAndQualificationsSafely) {
    struct Case {
        const char* what;
        Json info;
        std::string name;
    };
    // Parts that are null, absent or empty are left out together with the space: "Ann" and null
    // give "Ann", not "Ann ".
    const Case cases[] = {
        {"both parts", {{"firstName", "Ann"}, {"lastName", "Lee"}}, "Ann Lee"},
        {"null last name", {{"firstName", "Ann"}, {"lastName", nullptr}}, "Ann"},
        {"absent last name", {{"firstName", "Ann"}}, "Ann"},
        {"empty last name", {{"firstName", "Ann"}, {"lastName", ""}}, "Ann"},
        {"null first name", {{"firstName", nullptr}, {"lastName", "Lee"}}, "Lee"},
    };
    for (const auto& c : cases) {
        const auto data = CustomImages::getProfileData(account(c.info));
        ASSERT_TRUE(data) << c.what;
        EXPECT_EQ(data->name, c.name) << c.what;
        // Without a stored list the text is empty but present. With a list that lacks the id there
        // is no value at all, as the checks below show.
        EXPECT_EQ(data->qualification, std::optional<std::string>("")) << "no stored list: " << c.what;
    }
    EXPECT_FALSE(CustomImages::getProfileData(Json()));
    EXPECT_FALSE(CustomImages::getProfileData(Json{{"Success", true}})) << "a record without UserInfo";
    // The row's "2" is text and Ann's id is the number 2; the match gives "UEFA B".
    store().put(CustomImages::KEY_QUALIFICATIONS, Json::array({{{"data", "2"}, {"text", "UEFA B"}}}));
    EXPECT_EQ(CustomImages::getProfileData(kAnn)->qualification, std::optional<std::string>("UEFA B"));
    const auto other = account({{"firstName", "Bo"}, {"coachingQualificationId", 9}});
    EXPECT_EQ(CustomImages::getProfileData(other)->qualification, std::nullopt) << "a list without the id";
    // A missing qualification becomes a JSON null, so the key does not vanish or turn into empty
    // text.
    EXPECT_EQ(CustomImages::getProfileData(other)->toJson()["qualification"], Json());
}

TEST_F(ProfileCacheThreads, ARecordWithoutUserInfoGivesNoProfileAndNoIcon) {
    store().put(CustomImages::KEY_ACCOUNT, Json{{"Success", true}});
    // A photo is stored on purpose of the check: without a profile it must not appear as an icon.
    store().put(CustomImages::KEY_PHOTO, pngText(6, 6, 0xFF00FF00));
    addProfile(recorder);
    ASSERT_FALSE(recorder->calls.empty());
    EXPECT_EQ(recorder->calls.front(), "null") << "the continuation sees no profile";
    EXPECT_EQ(recorder->calls.back(), "profile -|-");
}

} // namespace
