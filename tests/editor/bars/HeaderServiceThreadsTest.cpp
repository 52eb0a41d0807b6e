/*
 * Runs the header against a fake web service with real asynchronous requests, where HeaderTest
 * answers photo requests itself. Setup signs an account in and uploads a photo; the header is then
 * steered only through the store, and results are awaited by pumping until a condition holds.
 */
#include "api/API.h"
#include "api/APIFormType.h"
#include "editor/header/Header.h"
#include "store/Store.h"
#include "support/ApiFixture.h"
#include "support/BuildFonts.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <future>
#include <sstream>

using api::API;
using editor::header::Header;

namespace {

// The header against the fake web service: a signed-in coach with a photo on the service.
class HeaderService : public testsupport::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        testsupport::useBuildFonts();
        fake().addAccount("keeper@example.com", "Gl0ves-and-boots");
        bool done = false;
        API::login("keeper@example.com", "Gl0ves-and-boots", [&](bool, const auto&) { done = true; });
        // The callback writes to a local variable, so the reply has to be awaited before this
        // function returns.
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        const api::FileParts photo{
            std::make_shared<api::APIFileUploadBase>("pic", "profilephoto.png", "image/png", "PNG!")};
        // The blocking upload runs on a thread of its own; get() waits for it and passes on an
        // exception, so the photo is there before a test begins.
        std::async(std::launch::async, [&] {
            return API::account.uploadPhoto.postBlocked(std::nullopt, nullptr, api::APIFormType::MULTIPART_FORMDATA,
                                                        photo);
        }).get();
        // Cleared after the login, so each test starts with a header that sees nobody signed in.
        for (const char* key : {Header::KEY_LOGGED_IN, Header::KEY_NAME, Header::KEY_PHOTO}) store().remove(key);
        store().put(Header::KEY_NAME, "Ada Keeper");
    }
    void TearDown() override {
        // The header goes while the fake service and the store are still up.
        if (header) header->dispose();
        header.reset();
        ApiFixture::TearDown();
    }
    static store::Store& store() { return *store::Store::get_instance(); }
    int photoRequests() {
        int n = 0;
        for (const auto& r : fake().requests())
            if (r["raw"].get<std::string>().starts_with("GET /api/Account/GetMyProfileImage")) ++n;
        return n;
    }

    testsupport::TempHome home;
    std::shared_ptr<Header> header;
};

} // namespace

TEST_F(HeaderService, SigningInAsksForThePhotoOnceAndStoresIt) {
    header = Header::create();
    EXPECT_EQ(photoRequests(), 0) << "signed out: nothing asked";
    store().put(Header::KEY_LOGGED_IN, true);
    ASSERT_TRUE(pumpUntil([&] { return store().has(Header::KEY_PHOTO); }));
    // Gives an unwanted second request time to show up before the requests are counted.
    pump(20);
    // The stored form is Base64: the four uploaded bytes fill one group of three and one of a
    // single byte, hence eight characters ending in two padding signs.
    EXPECT_EQ(store().get(Header::KEY_PHOTO), "UE5HIQ==");
    EXPECT_EQ(photoRequests(), 1) << "the header's own write asks nothing more";
    EXPECT_EQ(header->profileButton()->label()->get_caption(), "Ada Keeper");

    // A reply that arrives after its header is gone is dropped.
    store().put(Header::KEY_NAME, "Ada K.");
    // The new name has just set off a second request, and the header goes before its reply is
    // handled. Removing the stored photo lets the last check tell whether that reply was still
    // written.
    header->dispose();
    header.reset();
    store().remove(Header::KEY_PHOTO);
    // Wait for the second reply itself, not a number of frames: a loaded machine answers late.
    const auto photoRepliesLogged = [&] {
        int n = 0;
        std::istringstream lines(apiLog());
        for (std::string line; std::getline(lines, line);)
            if (line.find("GetMyProfileImage") != std::string::npos && line.find(": finished: ") != std::string::npos) ++n;
        return n;
    };
    // Two finished replies: the one from signing in and the late one.
    ASSERT_TRUE(pumpUntil([&] { return photoRepliesLogged() == 2; })) << apiLog();
    pump(20);
    EXPECT_EQ(photoRequests(), 2);
    EXPECT_FALSE(store().has(Header::KEY_PHOTO));
}
