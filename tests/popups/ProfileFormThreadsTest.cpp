/*
 * Drives the profile popup and its form against the fake web service: loading, saving, picture
 * uploads, links, deletion and sign-out. Most tests fill the cache, open the popup, act through
 * the form's own buttons and then compare three things: the requests sent, the store entries and
 * the alert on top. Scripted replies and dialog answers must be in place before the click that
 * uses them. Requests run on transport workers, so results are read after a wait and not right
 * after the action.
 */
#include "ProfileFixture.h"

#include "platform/DialogBackend.h"
#include "platform/MouseEvent.h"
#include "popups/DeleteAccountAlert.h"
#include "popups/account/ChangeEmailPopup.h"
#include "popups/account/ChangePasswordPopup.h"
#include "popups/account/Cropping11Popup.h"
#include "popups/account/CroppingPopup.h"
#include "popups/account/formsv2/ProfileFormEvent.h"
#include "utils/Base64.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace profiletest;
using popups::account::CropPopupBase;
using popups::account::Cropping11Popup;
using popups::account::CroppingPopup;
using Picture = ProfileForm::Picture;
using platform::Json;
namespace fs = std::filesystem;

namespace {

// Sends the event straight to the object. There is no hit test, so a covered or off-screen button
// reacts as well.
void click(const std::shared_ptr<platform::DisplayObject>& button) {
    button->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
}

// The helpers are public because the table's lambdas call them through a ProfileFormThreads
// reference. Protected members could not be reached that way from the classes that TEST_F makes.
class ProfileFormThreads : public ProfileFixture {
public:
    // Every cached entry present: the popup opens without a request.
    void cacheEverything() {
        // The account record is already cached by the base fixture, so these four entries complete
        // the set.
        store().put(ProfileForm::KEY_COUNTRIES, Json::array({{{"data", "GB"}, {"text", "United Kingdom"}},
                                                             {{"data", "DE"}, {"text", "Germany"}}}));
        // The id is text here and matches the number 2 in the saved profile.
        store().put(ProfileForm::KEY_QUALIFICATIONS, Json::array({{{"data", "2"}, {"text", "UEFA B"}}}));
        // The photo and the logo differ in size, so a mix-up of the two shows.
        store().put(ProfileForm::KEY_PHOTO, pngText(30, 20, 0xFF00AA00));
        store().put(ProfileForm::KEY_LOGO, pngText(40, 10, 0xFF0000AA));
    }
    // Removes the two lists as well as the pictures. The account record stays, so a form can still
    // be built before the popup is shown.
    void forgetPictures() {
        for (const char* key : {ProfileForm::KEY_COUNTRIES, ProfileForm::KEY_QUALIFICATIONS, ProfileForm::KEY_PHOTO,
                                ProfileForm::KEY_LOGO})
            store().remove(key);
    }
    // Gives up without a failure after five waiting periods, so the caller has to assert the
    // condition that it needs.
    void waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 5 && !pumpUntil(done); ++i) {
        }
        pump();
    }
    // Chooses the file in the next open dialog and waits for what the choice brings.
    void choose(const ProfilePopup& popup, Picture which, const std::string& path) {
        // The answer is queued before the click, as the dialog takes it when it opens.
        platform::ScriptedDialogs::push(platform::dialog::Accept{path});
        click(popup.form()->uploadButton(which));
        advance();
        pump();
    }
    std::string folder() const { return library(); }
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // when the path is returned. Binary mode keeps picture bytes as they are.
    std::string writeFile(const std::string& name, const std::string& bytes) {
        const auto path = folder() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(ProfileFormThreads, LoadingUsesTheCacheWhenItMayAndRaisesLoadingFinishedOnce) {
    // The quotes are part of the text itself. They survive the JSON reply, which adds and removes
    // a pair of its own.
    const std::string quoted = "\"" + pngText(12, 12, 0xFF884400) + "\"";
    struct Case {
        const char* what;
        std::function<void(ProfileFormThreads&)> arrange;
        std::vector<std::string> requests;
    };
    // In the order in which the form sends them; one case compares the log with exactly this
    // order.
    const std::vector<std::string> all = {"GET GetCountries", "GET CoachingQualifications", "GET GetMyProfileImage",
                                          "GET GetLogoImage"};
    const Case cases[] = {
        {"everything cached", [](ProfileFormThreads& f) { f.cacheEverything(); }, {}},
        {"an empty photo text counts as cached",
         [](ProfileFormThreads& f) {
             f.cacheEverything();
             // The entry exists but is empty. Presence is what counts, so no request goes out.
             f.store().put(ProfileForm::KEY_PHOTO, "");
         },
         {}},
        {"only the countries cached",
         [&](ProfileFormThreads& f) {
             // Countries alone do not help: as soon as entries are missing, all four are requested
             // again, and the stored "FR" gives way to the reply.
             f.forgetPictures();
             f.store().put(ProfileForm::KEY_COUNTRIES, Json::array({{{"data", "FR"}, {"text", "France"}}}));
             // Display orders 2, 1, 2 for the ids 7, 3, 5 must come out as 3, 7, 5. The two rows
             // with order 2 show whether the sort keeps the reply's order.
             f.replyOnce("CoachingQualifications", 200,
                         Json::array({{{"coachingQualification_Id", 7}, {"coachingQualification_Display", "B"}, {"displayOrder", 2}},
                                      {{"coachingQualification_Id", 3}, {"coachingQualification_Display", "A"}, {"displayOrder", 1}},
                                      {{"coachingQualification_Id", 5}, {"coachingQualification_Display", "C"}, {"displayOrder", 2}}}));
             // After parsing, the text still begins and ends with a quote, which the photo check
             // below depends on.
             f.replyOnce("GetMyProfileImage", 200, Json(quoted));
         },
         all},
        {"re-logged-in and online",
         [](ProfileFormThreads& f) {
             f.cacheEverything();
             api::API::set_reloggedIn(true);
         },
         // The reply clears the flag before the form loads, so the cache serves it.
         {"GET GetUserInfo"}},
        {"re-logged-in but offline",
         [](ProfileFormThreads& f) {
             f.cacheEverything();
             api::API::set_reloggedIn(true);
             // The connection drops before a status line arrives. The popup then goes on with the
             // cached record, so this stays the one request.
             f.fake().addFault({{"action", "dropBeforeStatus"}, {"path", "GetUserInfo"}});
         },
         {"GET GetUserInfo"}},
        {"a failing logo",
         [](ProfileFormThreads& f) {
             f.forgetPictures();
             // One request fails and the other three get their usual replies, so the test sees
             // that a failure does not stop the rest.
             f.replyOnce("GetLogoImage", 500, Json::object());
         },
         all},
        {"a failing country list",
         [](ProfileFormThreads& f) {
             f.forgetPictures();
             f.replyOnce("GetCountries", 500, Json::object());
         },
         all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs before the requests are cleared and the popup is made, so the popup meets the
        // finished arrangement.
        c.arrange(*this);
        clearRequests();
        // The log grows over all cases; remembering its length keeps older lines out of the order
        // check.
        const auto logStart = apiLog().size();
        auto popup = ProfilePopup::create();
        // A form built from the cached record loads once shown, so its event can be counted.
        int finished = 0;
        // False when the popup must first ask for the account. The form then appears during the
        // wait, and no listener could be added in time.
        const bool early = popup->form() != nullptr;
        if (early)
            popup->form()->addEventListener(popups::account::formsv2::ProfileFormEvent::LOADING_FINISHED,
                                            [&finished] { ++finished; });
        popups().showPopup(popup);
        // Here waiting() covers the account request and the loading that follows.
        waitFor([&] { return !popup->waiting(); });
        // Two transport workers: the service may see the sends in another order.
        auto seen = profileRequests(), expected = c.requests;
        std::sort(seen.begin(), seen.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
        EXPECT_FALSE(maskShown());
        ASSERT_NE(popup->form(), nullptr);
        // Failed requests count towards the progress too; otherwise the form would wait for ever
        // after one error.
        EXPECT_EQ(popup->form()->loadingProgress(), popup->form()->maxLoadingRequests());
        if (early) {
            EXPECT_EQ(finished, 1);
        }
        const std::string what = c.what;
        if (what == "an empty photo text counts as cached") {
            // A loaded photo is a Bitmap and the default symbol is not, so a null cast means that
            // no photo was set.
            EXPECT_EQ(std::dynamic_pointer_cast<platform::Bitmap>(popup->form()->photo()->get_image()), nullptr)
                << "the default symbol stays";
        }
        if (what == "only the countries cached") {
            // The store holds the sorted rows in the data and text form of the control, with the
            // id turned into text.
            const auto rows = store().get(ProfileForm::KEY_QUALIFICATIONS);
            EXPECT_EQ(rows, Json::array({{{"data", "3"}, {"text", "A"}}, {{"data", "7"}, {"text", "B"}},
                                         {{"data", "5"}, {"text", "C"}}}))
                << "by display order, ties in the reply's order";
            // The control and the cache must hold the same rows, or a popup opened later from the
            // cache would list them differently.
            EXPECT_EQ(popup->form()->qualificationControl()->get_dataSource(), rows);
            EXPECT_EQ(store().get(ProfileForm::KEY_COUNTRIES)[0]["data"], "GB") << "the cached countries were not used";
            // The closing quote stays in the stored text: of "abc" in quotes, abc and the last
            // quote remain. The picture is still decoded, as the next check shows.
            EXPECT_EQ(store().get(ProfileForm::KEY_PHOTO), quoted.substr(1)) << "without the first quote only";
            EXPECT_NE(std::dynamic_pointer_cast<platform::Bitmap>(popup->form()->photo()->get_image()), nullptr);
            // The client's log shows the order they were sent in.
            std::vector<std::string> sent;
            // Only the part of the log written since this case began is read.
            std::istringstream lines(apiLog().substr(logStart));
            for (std::string line; std::getline(lines, line);)
                for (const auto& request : all)
                    if (line.ends_with("initiated") && line.find(request.substr(4)) != std::string::npos)
                        sent.push_back(request);
            // Sorting hid the order above; here it is compared as sent.
            EXPECT_EQ(sent, all);
        }
        if (what == "a failing logo") {
            EXPECT_NE(topAlert().find("An error occurred retrieving logo."), std::string::npos);
            // No entry is written for a failed request, so the next popup asks again.
            EXPECT_FALSE(store().has(ProfileForm::KEY_LOGO));
        }
        if (what == "a failing country list") {
            EXPECT_NE(topAlert().find("An error occurred retrieving country list."), std::string::npos) << topAlert();
            EXPECT_FALSE(store().has(ProfileForm::KEY_COUNTRIES));
            EXPECT_TRUE(store().has(ProfileForm::KEY_QUALIFICATIONS)) << "the other requests still fill the cache";
        }
        while (popups().currentPopup()) popups().closePopup();
        // Lets the closed popups finish before the next case changes the cache under them.
        pump();
        // Removes scripted replies that were not used up, which would otherwise answer a request
        // of the next case.
        fake().control("DELETE", "/faults");
        // Both flags are static, and a case may have changed them.
        api::API::set_reloggedIn(false);
        api::API::set_offline(false);
    }
}

TEST_F(ProfileFormThreads, SavingChecksTheFirstNameSendsTheBodyAndRenamesTheHeaderOnlyOnAChange) {
    cacheEverything();
    const auto popup = openProfile();
    ASSERT_NE(popup->form(), nullptr);
    // Changes are merged into what the form holds at that moment, so fields set by an earlier save
    // stay until they are set again.
    const auto save = [&](const Json& changes) {
        auto data = popup->form()->get_data();
        data.update(changes);
        popup->form()->set_data(data);
        clearRequests();
        // Called for its side effect, which is to throw away the events recorded so far.
        takeStoreEvents("");
        click(popup->form()->saveButton());
        // A refused save shows no mask, in which case this ends at once.
        settle();
    };
    struct Case {
        const char* what;
        Json fields;
        std::string alert;  // "" when the profile is sent
    };
    // The accented letter is one UTF-16 unit but two bytes in UTF-8. The text has 27 bytes, so a
    // check that counted bytes would refuse a name of the permitted length.
    const std::string e26 = "Émilie-Charlotte Marguerit";  // 26 UTF-16 units, more bytes
    const Case cases[] = {
        {"blanks only", {{"firstname", "   "}}, "Please provide your First Name."},
        {"27 units", {{"firstname", e26 + "e"}}, "Your firstname must not be longer than 26 characters."},
        {"26 units", {{"firstname", e26}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        save(c.fields);
        // The name is checked before anything is sent, so an alert and a request exclude each
        // other here.
        EXPECT_EQ(requestsTo("UpdateProfile").size(), c.alert.empty() ? 1u : 0u);
        if (!c.alert.empty()) {
            EXPECT_NE(topAlert().find(c.alert), std::string::npos) << topAlert();
            // An open alert would be found again by the next case.
            closeTopAlert();
        }
    }
    // First and last name lose their outer blanks, while the organisation keeps them.
    save({{"firstname", "  Ann "}, {"lastname", " Lee "}, {"organizationname", " Town FC "}});
    const auto sent = requestsTo("UpdateProfile");
    ASSERT_EQ(sent.size(), 1u);
    // The whole body is compared, so a field that is added or left out fails too. The fields not
    // touched here still have the values saved by the fixture.
    EXPECT_EQ(Json::parse(sent[0]["body"].get<std::string>()),
              (Json{{"FirstName", "Ann"}, {"LastName", "Lee"}, {"OrganizationName", " Town FC "}, {"QualificationId", 2},
                    {"CoachingRole", "U14 Coach"}, {"CountryCode", "DE"}}));
    // The header's name is the first name and the initial of the last: "Ann" and "Lee" give "Ann
    // L".
    EXPECT_EQ(store().get("profileButton.name"), "Ann L");
    // The save returns before the new record is there, so the test waits until the store shows the
    // trimmed name.
    waitFor([&] { return store().get(ProfileForm::KEY_ACCOUNT)["UserInfo"]["firstName"] == "Ann"; });
    EXPECT_EQ(store().get(ProfileForm::KEY_ACCOUNT)["UserInfo"]["firstName"], "Ann") << "fetched again";
    EXPECT_EQ(topAlert(), "");
    // The same names again: neither the name nor the signed-in flag is put.
    save({{"firstname", "Ann"}, {"lastname", "Lee"}});
    // Not even a refresh may appear, which means that put is not called at all for an unchanged
    // name.
    EXPECT_EQ(takeStoreEvents("profileButton.name"), std::vector<std::string>{});
    // A sent profile drops the cached account and fetches it again after the mask has gone.
    waitFor([&] { return store().has(ProfileForm::KEY_ACCOUNT); });
    // A refusal in a 200 reply is a failure: nothing is stored.
    replyOnce("UpdateProfile", 200,
              {{"Success", false}, {"Notifications", Json::array({{{"Title", "Profile"}, {"Details", "Refused"}}})}});
    // The status is 200, so just the Success field tells this refusal from a saved profile.
    save({{"firstname", "Bea"}});
    EXPECT_NE(topAlert().find("Refused"), std::string::npos);
    closeTopAlert();
    // The name was typed into the form but not accepted, so the header keeps the old one.
    EXPECT_EQ(store().get("profileButton.name"), "Ann L");
    // The cached account is dropped after a success, not after a refusal.
    EXPECT_TRUE(store().has(ProfileForm::KEY_ACCOUNT));
    // Offline: nothing is sent.
    api::API::set_offline(true);
    save({{"firstname", "Cleo"}});
    EXPECT_TRUE(requestsTo("UpdateProfile").empty());
    EXPECT_NE(topAlert().find("Failed. Your internet connection seems to be down."), std::string::npos);
    closeTopAlert();
    api::API::set_offline(false);
    // Not signed in: nothing happens at all.
    store().put("isLoggedIn", false);
    save({{"firstname", "Dora"}});
    EXPECT_TRUE(requestsTo("UpdateProfile").empty());
    EXPECT_EQ(topAlert(), "");
    // A failed request alerts the service's messages; a refused token alerts nothing (the client deals with it).
    store().put("isLoggedIn", true);
    // The messages are nested in ModelState under a field name; the alert has to find them there.
    replyOnce("UpdateProfile", 500, {{"ModelState", {{"x", Json::array({"Broken."})}}}});
    save({{"firstname", "Eve"}});
    EXPECT_NE(topAlert().find("Broken."), std::string::npos) << topAlert();
    closeTopAlert();
    // Ends the session while the flag put next still says signed in. The form therefore sends the
    // request, and the service refuses the token.
    api::API::logout();
    store().put("isLoggedIn", true);
    save({{"firstname", "Fay"}});
    EXPECT_EQ(requestsTo("UpdateProfile").size(), 1u);
    // Even without an alert the mask must go, or the application would stay blocked.
    EXPECT_FALSE(maskShown());
    EXPECT_EQ(topAlert(), "");
}

// The table mixes files that open a crop dialog with files that are refused, and each round must
// leave the form ready for the next choice.
TEST_F(ProfileFormThreads, ChosenFilesAreCheckedBeforeTheyAreReadOrDecoded) {
    cacheEverything();
    const auto popup = openProfile();
    // The name has a permitted ending, so just the kind of file system entry can give it away.
    fs::create_directories(folder() + "/folder.png");
    const auto big = folder() + "/big.png";
    { std::ofstream(big) << "x"; }
    // One byte above the limit, the smallest size that must be refused.
    fs::resize_file(big, ProfileForm::MAX_PICTURE_FILE_BYTES + 1);  // sparse: nothing is written
    const auto decoded = utils::Base64::decodeToByteArray(pngText(4, 4, 0xFF000000)).value();
    // These are the bytes of a real PNG. Under the name x.bmp they show that the ending is checked
    // and not just the content.
    const std::string pngBytes(decoded.begin(), decoded.end());
    struct Case {
        const char* what;
        Picture which;
        std::string path;
        bool crops;
    };
    // The size claimed by the huge header would take 100000 x 100000 x 4 = 40,000,000,000 bytes as
    // a bitmap, so it must be refused before decoding.
    const Case cases[] = {
        {"a JPEG named in capitals", Picture::Photo, fixture("photo.JPG"), true},
        {"a GIF with transparency", Picture::Logo, fixture("transparent.gif"), true},
        {"a PNG", Picture::Logo, fixture("palette.png"), true},
        {"text named .png", Picture::Photo, writeFile("notes.png", "not a picture"), false},
        {"a picture named .bmp", Picture::Photo, writeFile("x.bmp", pngBytes), false},
        {"a header claiming 100000 x 100000", Picture::Logo, fixture("huge-header.png"), false},
        {"a file above 40 MB", Picture::Photo, big, false},
        {"a folder named .png", Picture::Photo, folder() + "/folder.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        choose(*popup, c.which, c.path);
        EXPECT_FALSE(maskShown());
        const auto top = popups().currentPopup();
        if (c.crops) {
            // A photo opens the square crop and a logo the other one. Checking the class catches a
            // swap of the two.
            const bool right = c.which == Picture::Photo ? std::dynamic_pointer_cast<Cropping11Popup>(top) != nullptr
                                                         : std::dynamic_pointer_cast<CroppingPopup>(top) != nullptr;
            EXPECT_TRUE(right);
            // The crop is cancelled, so this test never reaches an upload.
            press(top, CropPopupBase::CANCEL_ACTION);
            pump();
        } else {
            EXPECT_NE(topAlert().find("max file size should not exceed 3MB."), std::string::npos) << topAlert();
            closeTopAlert();
        }
        // Holds after a cancelled crop and after a refused file. A flag left set would make the
        // upload buttons ignore later clicks.
        EXPECT_FALSE(popup->form()->pictureBusy());
    }
    // The text is part of both upload routes, so one search covers photo and logo.
    EXPECT_TRUE(requestsTo("Upload").empty()) << "nothing uploaded";
}

TEST_F(ProfileFormThreads, ACroppedPhotoAndLogoAreUploadedAndReachTheStoreAndTheLogoCallbacks) {
    cacheEverything();
    const auto popup = openProfile();
    // The callback is tied to the lifetime of its owner, so this pointer must be kept until the
    // end of the test.
    auto owner = std::make_shared<int>(0);
    std::vector<int> logoWidths;
    // Registering already delivers the cached logo, which is 40 pixels wide. The list is therefore
    // cleared before the logo upload.
    utils::CustomImages::addOnLogoLoaded(owner, "logo", [&](std::shared_ptr<const platform::BitmapData> logo) {
        logoWidths.push_back(logo ? logo->width() : 0);
    });
    // Photo: the square crop, the "pic" part, the round icon and the empty text that makes others fetch it.
    choose(*popup, Picture::Photo, fixture("photo.JPG"));
    // Kept so that its PNG can be compared after the dialog has closed.
    const auto crop = std::dynamic_pointer_cast<Cropping11Popup>(popups().currentPopup());
    ASSERT_NE(crop, nullptr);
    press(crop, CropPopupBase::CROP_ACTION);
    // The flag stays set from the choice of the file until the upload has ended, so it marks the
    // end of the whole path.
    waitFor([&] { return !popup->form()->pictureBusy(); });
    const auto photoUploads = requestsTo("UploadProfilePhoto");
    ASSERT_EQ(photoUploads.size(), 1u);
    const auto& part = photoUploads[0]["parts"][0];
    EXPECT_EQ(part["name"], "pic");
    EXPECT_EQ(part["filename"], "profilephoto.png");
    EXPECT_EQ(part["contentType"], "image/png");
    const auto png = crop->get_croppedScaledBitmapDataByteArray();
    // Compared inside EXPECT_TRUE, so a failure does not print the picture's bytes.
    EXPECT_TRUE(part["data"].get<std::string>() == std::string(png.begin(), png.end())) << "the cropped PNG";
    // An empty entry still counts as present, so a profile popup does not ask for the photo again,
    // although the form already shows the new one.
    EXPECT_EQ(store().get(ProfileForm::KEY_PHOTO), "");
    EXPECT_NE(std::dynamic_pointer_cast<platform::Bitmap>(popup->form()->photo()->get_image()), nullptr);
    bool traced = false;
    for (const auto& line : traces()) {
        // The first 64 characters stand for the first 48 bytes of the PNG, which is enough to
        // notice the picture's text in a line.
        EXPECT_EQ(line.find(utils::Base64::encodeByteArray(png).substr(0, 64)), std::string::npos) << "no picture in the trace";
        // The trace may name the size alone, so the expected text is built from the byte count.
        traced = traced || line.find("onCroppingPhotoEvent(): " + std::to_string(png.size()) + " bytes") != std::string::npos;
    }
    EXPECT_TRUE(traced);
    // Logo: its own text goes into the store and every logo callback gets the new logo at once.
    logoWidths.clear();
    choose(*popup, Picture::Logo, fixture("transparent.gif"));
    const auto logoCrop = std::dynamic_pointer_cast<CroppingPopup>(popups().currentPopup());
    ASSERT_NE(logoCrop, nullptr);
    press(logoCrop, CropPopupBase::CROP_ACTION);
    waitFor([&] { return !popup->form()->pictureBusy(); });
    ASSERT_EQ(requestsTo("UploadLogoImage").size(), 1u);
    EXPECT_EQ(requestsTo("UploadLogoImage")[0]["parts"][0]["filename"], "brandlogo.png");
    // One call and no more, with the cropped logo's width. A second call would make the list
    // longer.
    EXPECT_EQ(logoWidths, std::vector<int>{1024});
    EXPECT_EQ(store().get(ProfileForm::KEY_LOGO),
              utils::Base64::encodeByteArray(logoCrop->get_croppedScaledBitmapDataByteArray()));
    // The shift leaves the alpha byte; 0 means fully transparent. The point is the last column of
    // the 1024-pixel logo.
    EXPECT_EQ(logoCrop->get_croppedScaledBitmapData()->getPixel32(1023, 1023) >> 24, 0u) << "transparency kept";
    // A refusal in a 200 reply is the failure path: the 1MB message, nothing stored.
    const auto before = store().get(ProfileForm::KEY_LOGO);
    // The status says success and the body says failure, so the form has to read the body.
    replyOnce("UploadLogoImage", 200, {{"Success", false}});
    choose(*popup, Picture::Logo, fixture("palette.png"));
    press(popups().currentPopup(), CropPopupBase::CROP_ACTION);
    waitFor([&] { return !popup->form()->pictureBusy(); });
    EXPECT_NE(topAlert().find("max file size should not exceed 1MB."), std::string::npos);
    closeTopAlert();
    // The earlier logo stays in the store, as a new one is put there only after the service has
    // accepted it.
    EXPECT_EQ(store().get(ProfileForm::KEY_LOGO), before);
    utils::CustomImages::removeOnLogoLoaded(owner.get(), "logo");
}

TEST_F(ProfileFormThreads, ADialogThatCannotOpenOrACropClosedByItsBoxLeavesTheButtonsWorking) {
    cacheEverything();
    const auto popup = openProfile();
    // The dialog reports an error instead of a file. This must end in an alert, with the mask gone
    // and the buttons free.
    platform::ScriptedDialogs::push(platform::dialog::Fail{"no display"});
    click(popup->form()->uploadButton(Picture::Photo));
    advance();
    pump();
    EXPECT_FALSE(maskShown());
    EXPECT_NE(topAlert().find("The file dialog could not be opened."), std::string::npos);
    closeTopAlert();
    EXPECT_FALSE(popup->form()->pictureBusy());
    choose(*popup, Picture::Logo, fixture("palette.png"));
    const auto crop = popups().currentPopup();
    ASSERT_NE(std::dynamic_pointer_cast<CroppingPopup>(crop), nullptr);
    // While the crop is open the buttons open no dialog.
    const auto asked = platform::ScriptedDialogs::requests().size();
    click(popup->form()->uploadButton(Picture::Photo));
    advance();
    // The number of dialogs asked for stays the same, which proves that the click was ignored
    // while a crop was open.
    EXPECT_EQ(platform::ScriptedDialogs::requests().size(), asked);
    popups().closePopup(crop);  // the close box's way
    pump();
    // Closing by the box raises no action, so the form has to notice the closing itself to become
    // free.
    EXPECT_FALSE(popup->form()->pictureBusy());
    // A new choice that reaches its crop dialog shows that the buttons really work again.
    choose(*popup, Picture::Photo, fixture("photo.JPG"));
    EXPECT_NE(std::dynamic_pointer_cast<Cropping11Popup>(popups().currentPopup()), nullptr);
}

TEST_F(ProfileFormThreads, LinksRefuseOfflineDeletionAsksFirstAndSignOutEndsTheProfile) {
    cacheEverything();
    auto popup = openProfile();
    api::API::set_offline(true);
    // All three links are refused in the same way, and the popup stays open behind the alert.
    for (const auto& link : {popup->form()->changeEmailLink(), popup->form()->changePasswordLink(),
                             popup->form()->deleteAccountLink()}) {
        click(link);
        EXPECT_NE(topAlert().find("Failed. Your internet connection seems to be down."), std::string::npos);
        closeTopAlert();
        EXPECT_TRUE(popup->isOpen());
    }
    api::API::set_offline(false);
    click(popup->form()->changeEmailLink());
    EXPECT_NE(top<popups::account::ChangeEmailPopup>(), nullptr);
    // Opening the e-mail popup closes the profile, which is why a new one is opened for the
    // questions below.
    EXPECT_FALSE(popup->isOpen());
    popups().closePopup();
    // The answers of the question: No sends nothing, a refusal keeps the coach, Yes deletes and signs out.
    popup = openProfile();
    // Captures popup by reference and so uses the one that was just reopened.
    const auto ask = [&] {
        click(popup->form()->deleteAccountLink());
        return top<popups::DeleteAccountAlert>();
    };
    auto question = ask();
    ASSERT_NE(question, nullptr);
    press(question, question->get_noAction());
    pump();
    EXPECT_TRUE(requestsTo("Account/Delete").empty());
    EXPECT_TRUE(popup->isOpen());
    // Answers one deletion with a refusal. The later Yes has no scripted reply and reaches the
    // fake service itself.
    replyOnce("Account/Delete", 200, {{"Success", false}});
    question = ask();
    press(question, question->get_yesAction());
    settle();
    EXPECT_NE(topAlert().find("Couldn't complete account delete request. Please contact support."), std::string::npos);
    closeTopAlert();
    // A refused deletion must not sign the coach out or close the profile.
    EXPECT_TRUE(store().getBool("isLoggedIn"));
    EXPECT_TRUE(popup->isOpen());
    question = ask();
    press(question, question->get_yesAction());
    settle();
    EXPECT_NE(topAlert().find("Your account has been successfully deleted."), std::string::npos);
    closeTopAlert();
    EXPECT_FALSE(popup->isOpen());
    // A completed deletion includes the sign-out.
    EXPECT_FALSE(store().getBool("isLoggedIn"));
}

TEST_F(ProfileFormThreads, SignOutWorksOfflineAndClearsTheProfileCache) {
    cacheEverything();
    const auto popup = openProfile();
    std::vector<std::string> events;
    popup->form()->addEventListener(popups::account::formsv2::ProfileFormEvent::LOGOUT,
                                    [&](platform::Event& e) { events.push_back(e.type()); });
    // Signing out must not depend on the service, so it is done here without a connection.
    api::API::set_offline(true);
    click(popup->form()->logoutLink());
    pump();
    EXPECT_EQ(events, std::vector<std::string>{"logout"});
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(store().getBool("isLoggedIn"));
    // All five entries belong to the coach who left, the account record among them. Any one left
    // behind would be shown to the next coach.
    for (const char* key : {ProfileForm::KEY_ACCOUNT, ProfileForm::KEY_COUNTRIES, ProfileForm::KEY_QUALIFICATIONS,
                            ProfileForm::KEY_PHOTO, ProfileForm::KEY_LOGO})
        EXPECT_FALSE(store().has(key)) << key;
}

TEST_F(ProfileFormThreads, RepliesAfterThePopupClosedWriteTheCacheButTouchNothingGone) {
    // An upload and four loading requests still under way while their popups close and go.
    const auto held = [&] { return fake().control("GET", "/faults/held").value("late", 0); };
    cacheEverything();
    auto popup = openProfile();
    choose(*popup, Picture::Logo, fixture("palette.png"));
    // The pattern covers the upload and the four loading requests, and times is 5, one for each of
    // them.
    fake().addFault({{"action", "hold"}, {"name", "late"}, {"path", "UploadLogoImage|GetCountries|CoachingQualifications|ProfileImage|LogoImage"},
                     {"times", 5}});
    press(popups().currentPopup(), CropPopupBase::CROP_ACTION);
    // The upload must be under way before its popup closes; otherwise the test would not cover a
    // late reply.
    waitFor([&] { return held() >= 1; });
    popups().closePopup(popup);
    // Without the cached entries the second popup has to send its four loading requests.
    forgetPictures();
    auto second = ProfilePopup::create();
    popups().showPopup(second);
    // Two are enough: with two transport workers the held upload takes one and the first loading
    // request the other, so the rest wait behind them.
    waitFor([&] { return held() >= 2; });
    popups().closePopup(second);
    // The weak pointers tell whether a request in flight keeps its popup alive.
    const std::weak_ptr<ProfilePopup> gone = popup, secondGone = second;
    popup.reset();
    second.reset();
    pump();
    // Checked while the requests are still held, so their callbacks cannot own the popup.
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(secondGone.expired());
    EXPECT_FALSE(maskShown());
    fake().control("POST", "/faults/release", {{"name", "late"}});
    // Waits for all four entries, since the replies may arrive in any order after the release.
    waitFor([&] {
        return store().has(ProfileForm::KEY_COUNTRIES) && store().has(ProfileForm::KEY_QUALIFICATIONS) &&
               store().has(ProfileForm::KEY_PHOTO) && store().has(ProfileForm::KEY_LOGO);
    });
    EXPECT_TRUE(store().has(ProfileForm::KEY_COUNTRIES)) << "loading still fills the cache";
    // Nobody is looking at the profile any more, so a late reply must neither alert nor open
    // anything.
    EXPECT_EQ(topAlert(), "");
    EXPECT_EQ(popups().currentPopup(), nullptr);
}

} // namespace

#include "RightPanel.h"
#include "common/Translations.h"
#include "common/ui/Shell.h"
#include "editor/header/Header.h"

namespace {

// For looking at: VELLORA_KEEP_IMAGES=1 writes /tmp/profile_*.png.
TEST_F(ProfileFormThreads, LargeSmallEnglishGerman) {
    // Makes pictures for a person and asserts nothing about them, so it is skipped unless the
    // variable is set.
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "only for looking at";
    const std::vector<std::tuple<std::string, int, int>> sizes{{"large", 1920, 1190}, {"small", 800, 500}};
    // Opens a new popup for each size, so its texts are created in the language that is active at
    // that moment.
    const auto shoot = [&](const std::string& language) {
        for (const auto& [size, w, h] : sizes) {
            const auto name = [&](const std::string& what) { return "profile_" + language + "_" + size + "_" + what; };
            const auto popup = openProfile();
            look(name("dialog"), w, h);
            choose(*popup, Picture::Photo, fixture("photo.JPG"));
            look(name("photocrop"), w, h);
            press(popups().currentPopup(), CropPopupBase::CROP_ACTION);
            waitFor([&] { return !popup->form()->pictureBusy(); });
            choose(*popup, Picture::Logo, fixture("transparent.gif"));
            look(name("logocrop"), w, h);
            press(popups().currentPopup(), CropPopupBase::CROP_ACTION);
            waitFor([&] { return !popup->form()->pictureBusy(); });
            look(name("uploaded"), w, h);
            popups().closePopup(popup);
            // The header with the round photo and the right panel with the new logo.
            const testsupport::ScopedHook logoAdd(
                RightPanel::LogoSource::add, [](const std::string& id, RightPanel::LogoSource::Callback callback) {
                    // The null owner means that the entry is known by its id alone; the remove
                    // hook must pass null as well to find it.
                    utils::CustomImages::addOnLogoLoaded(nullptr, id, [callback](std::shared_ptr<const platform::BitmapData> logo) {
                        // The cast is needed for the panel's callback type. The bitmap is shared
                        // with other receivers, so it must not be written to.
                        callback(std::const_pointer_cast<platform::BitmapData>(std::move(logo)));
                    });
                });
            // Both hooks are declared before the panel and so are destroyed after it, which keeps
            // them in place for as long as the panel exists.
            const testsupport::ScopedHook logoRemove(RightPanel::LogoSource::remove, [](const std::string& id) {
                utils::CustomImages::removeOnLogoLoaded(nullptr, id);
            });
            const auto layer = common::ui::Shell::layer(common::ui::Shell::overlay);
            const auto header = editor::header::Header::create();
            const auto panel = RightPanel::create(250, 600);
            panel->setX(800);
            panel->setY(60);
            layer->addChild(header);
            layer->addChild(panel);
            // The photo upload left an empty entry in the store, so the header has to ask the
            // service for the picture.
            waitFor([&] { return requestsTo("GetMyProfileImage").size() >= 1; });
            pump(30);
            look(name("header"), w, h);
            // Both are taken off the shared overlay layer, or they would appear in the pictures of
            // the next size.
            layer->removeChild(header);
            layer->removeChild(panel);
            header->dispose();
        }
    };
    cacheEverything();
    shoot("en");
    // The object has to live until the last German picture is taken. Keys are text ids, and the
    // values are the German texts shown for them.
    uitest::Translations german(
        "DE", {{"587", "Mein Profil"}, {"9836", "Vorname"}, {"9837", "Nachname"}, {"9838", "Trainerrolle"},
               {"9839", "Trainerrolle - z. B. Trainer der U14-Akademie"}, {"9840", "Name der Organisation"},
               {"9841", "Name der Organisation - z. B. Ihr Stadtverein FC"}, {"9842", "Trainerqualifikation"},
               {"9843", "Land"}, {"9845", "Profilfoto"}, {"9847", "Neu hochladen"}, {"9858", "Abmelden"},
               {"9859", "E-Mail-Adresse ändern"}, {"9860", "Passwort ändern"}, {"137", "Konto löschen"},
               {"25", "Speichern"}, {"73", "Abbrechen"}, {"9863", "Neues Profilfoto zuschneiden"},
               {"9864", "Zuschneiden und speichern"}, {"9865", "Markenlogo hochladen"}});
    shoot("de");
}

} // namespace
