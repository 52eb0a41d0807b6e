/*
 * Prepares a signed-in coach with a saved profile and a cached account record, and offers helpers
 * to open the profile popup, script replies and read back requests and store events. SetUp signs
 * in, saves, fetches and only then starts to record, so a test sees none of that traffic. The
 * store, API flags, callbacks and dialog script are shared by the process, and TearDown puts them
 * back.
 */
#include "ProfileFixture.h"

#include "platform/DialogBackend.h"
#include "utils/Base64.h"

namespace profiletest {

using platform::Json;

std::string pngText(int width, int height, std::uint32_t argb) {
    platform::BitmapData bitmap(width, height, true, argb);
    return utils::Base64::encodeByteArray(bitmap.encode(bitmap.rect(), platform::PngOptions{}));
}

// The folder is a macro set at build time, so the tests do not depend on the working directory.
std::string fixture(const std::string& name) { return std::string(VELLORA_FIXTURES_DIR) + "/images/" + name; }

void ProfileFixture::SetUp() {
    AccountFixture::SetUp();
    utils::CustomImages::reset();
    platform::ScriptedDialogs::reset();
    // The update below needs the session, so a failed sign-in ends the set-up here.
    ASSERT_EQ(signIn(kCoach, kPassword), true);
    bool saved = false;
    api::API::account.update
        .post(std::nullopt, Json{{"FirstName", "Ann"}, {"LastName", "Lee"}, {"OrganizationName", "Town FC"},
                                 {"QualificationId", 2}, {"CoachingRole", "U14 Coach"}, {"CountryCode", "DE"}})
        ->success([&](const Json&) { saved = true; });
    // The reply writes to a local variable, so the wait must come before that variable goes out of
    // use.
    ASSERT_TRUE(pumpUntil([&] { return saved; }));
    bool fetched = false;
    api::API::account.userInfo.get()->success([&](const Json& record) {
        // The whole reply is stored, envelope included, which lets a popup build its form without
        // asking the service.
        store().put(ProfileForm::KEY_ACCOUNT, record);
        fetched = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return fetched; }));
    // Added after the record is stored, so that put is not among the events. An event without a
    // key is recorded under "".
    mutationId_ = store().addEventListener(store::StoreEvent::MUTATION, [this](store::StoreEvent& e) {
        storeEvents.emplace_back(e.mutation.value("key", ""), "mutation");
    });
    refreshId_ = store().addEventListener(store::StoreEvent::REFRESH, [this](store::StoreEvent& e) {
        storeEvents.emplace_back(e.mutation.value("key", ""), "refresh");
    });
    clearRequests();
}

void ProfileFixture::TearDown() {
    // The store outlives the fixture and the listeners capture this, so they must go before the
    // fixture does.
    store().removeEventListener(store::StoreEvent::MUTATION, mutationId_);
    store().removeEventListener(store::StoreEvent::REFRESH, refreshId_);
    api::API::set_reloggedIn(false);
    api::API::set_offline(false);
    utils::CustomImages::reset();
    platform::ScriptedDialogs::reset();
    AccountFixture::TearDown();
}

// Gives false when there is no load view or no mask yet.
bool ProfileFixture::maskShown() {
    const auto* view = LoadView::get_instance();
    return view && view->asyncMask() && view->asyncMask()->visible();
}

std::shared_ptr<ProfilePopup> ProfileFixture::openProfile() {
    auto popup = ProfilePopup::create();
    popups().showPopup(popup);
    // Tries up to five waiting periods. A popup that still waits is returned as it is, so callers
    // check form() themselves.
    for (int i = 0; i < 5 && !pumpUntil([&] { return !popup->waiting(); }); ++i) {
    }
    pump();
    return popup;
}

// Gives a null value while the popup has no form.
Json ProfileFixture::fields(const ProfilePopup& popup) { return popup.form() ? popup.form()->get_data() : Json(); }

std::vector<std::string> ProfileFixture::profileRequests() {
    std::vector<std::string> out;
    for (const auto& r : fake().requests()) {
        const auto target = r["target"].get<std::string>();
        for (const char* route : {"GetUserInfo", "GetCountries", "CoachingQualifications", "GetMyProfileImage",
                                  "GetLogoImage", "UpdateProfile", "UploadProfilePhoto", "UploadLogoImage", "Delete"})
            if (target.find(route) != std::string::npos) out.push_back(r["method"].get<std::string>() + " " + route);
    }
    return out;
}

std::vector<Json> ProfileFixture::requestsTo(const std::string& path) {
    std::vector<Json> out;
    for (const auto& r : fake().requests())
        if (r["target"].get<std::string>().find(path) != std::string::npos) out.push_back(r);
    return out;
}

void ProfileFixture::replyOnce(const std::string& path, int status, const Json& body) {
    // The body is dumped as JSON, so a text body goes out in quotes.
    fake().addFault({{"action", "reply"}, {"path", path}, {"status", status}, {"body", body.dump()},
                     {"contentType", "application/json"}});
}

void ProfileFixture::settle() {
    // The mask is the sign of a request in flight. If none is shown, this is just a pump.
    for (int i = 0; i < 3; ++i) pumpUntil([&] { return !maskShown(); });
    pump();
}

std::vector<std::string> ProfileFixture::takeStoreEvents(const std::string& key) {
    std::vector<std::string> out;
    for (const auto& [k, kind] : storeEvents)
        if (k == key) out.push_back(kind);
    // Clears the events of other keys as well, so a call also serves as a reset.
    storeEvents.clear();
    return out;
}

} // namespace profiletest
