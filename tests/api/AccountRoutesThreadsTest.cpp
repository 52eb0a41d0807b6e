/*
 * Exercises the account, reference-list, language and help calls against the fixture's fake server
 * and judges them by the replies a caller reads. Blocking calls go through a short-lived worker
 * thread, while login stays on the test thread and pumps until its callback has run. The first
 * test is one continuous story in which the steps build on the account state left by earlier ones,
 * so its blocks cannot be reordered freely. The second test never logs in.
 */
#include "api/API.h"
#include "api/APIFormType.h"

#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <future>

using api::API;
using platform::Json;

namespace {

// Registration sends this as both user name and e-mail, and the expected "already taken" message
// below spells the address out, so the two must change together.
constexpr const char* kUser = "keeper@example.com";
constexpr const char* kPassword = "Gl0ves-and-boots";

// The fake's account, reference-list and help routes answer with the shapes their callers read.
class AccountRoutesThreads : public testsupport::ApiFixture {
protected:
    // std::launch::async forces a new thread; the default policy could defer f and run it on the
    // test thread inside get(). Because get() waits for the result, lambdas may capture locals by
    // reference, and an exception thrown in f resurfaces here.
    template <typename F> auto onWorker(F f) { return std::async(std::launch::async, f).get(); }

    // Runs on the test thread, unlike the blocking calls: the callback only records the outcome,
    // and pumpUntil keeps going until done is set. A refused login is an ordinary false result,
    // which the last step of the account test relies on.
    bool login(const std::string& user, const std::string& password) {
        bool done = false, ok = false;
        API::login(user, password, [&](bool success, const auto&) {
            ok = success;
            done = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        return ok;
    }
    // Returns the JSON by value, so it outlives the temporary response it is taken from.
    Json userInfo() { return onWorker([] { return API::account.userInfo.getBlocked(); })->result; }
};

TEST_F(AccountRoutesThreads, AnAccountFromRegistrationToDeletion) {
    const Json registration = {{"countrycode", "DE"}, {"FirstName", "Ada"}, {"LocalIpv4", "127.0.0.1"},
                               {"LastName", "Keeper"}, {"UserName", kUser}, {"Email", kUser},
                               {"OptinToNewsletter", false}, {"Password", kPassword}, {"Response", "xxx"}};
    ASSERT_EQ(onWorker([&] { return API::account.register_.postBlocked(std::nullopt, registration); })->result["Success"], true);
    // The identical registration is sent twice, so the second must fail on the duplicate address.
    const auto again = onWorker([&] { return API::account.register_.postBlocked(std::nullopt, registration); });
    EXPECT_TRUE(again->hasError());
    EXPECT_EQ(API::getErrorMessages(again->result, false), "Email 'keeper@example.com' is already taken.\n");

    ASSERT_TRUE(login(kUser, kPassword));
    Json info = userInfo();
    EXPECT_EQ(info["Success"], true);
    EXPECT_EQ(info["UserInfo"]["email"], kUser);
    EXPECT_EQ(info["UserInfo"]["firstName"], "Ada");
    EXPECT_EQ(info["UserInfo"]["countrycode"], "DE");
    EXPECT_TRUE(info["UserInfo"]["id"].is_number_integer());

    // The reply uses other key names than the request: QualificationId 2 comes back as
    // coachingQualificationId 2, and OrganizationName as organisationName.
    const Json profile = {{"FirstName", "Ada"}, {"LastName", "Lovelace"}, {"OrganizationName", "FC Engine"},
                          {"QualificationId", 2}, {"CoachingRole", "Head coach"}, {"CountryCode", "GB"}};
    ASSERT_EQ(onWorker([&] { return API::account.update.postBlocked(std::nullopt, profile); })->result["Success"], true);
    info = userInfo()["UserInfo"];
    EXPECT_EQ(info["lastName"], "Lovelace");
    EXPECT_EQ(info["organisationName"], "FC Engine");
    EXPECT_EQ(info["coachingQualificationId"], 2);
    EXPECT_EQ(info["coachingRole"], "Head coach");
    EXPECT_EQ(info["countrycode"], "GB");

    // Must precede the upload, since it pins the reply for an account without a photo: JSON null,
    // not an empty string.
    EXPECT_TRUE(onWorker([] { return API::account.getMyPhoto.getBlocked(); })->result.is_null());
    const api::FileParts photo{std::make_shared<api::APIFileUploadBase>("pic", "profilephoto.png", "image/png", "PNG!")};
    ASSERT_EQ(onWorker([&] { return API::account.uploadPhoto.postBlocked(std::nullopt, nullptr,
                                                                         api::APIFormType::MULTIPART_FORMDATA, photo); })
                  ->result["Success"], true);
    // The photo comes back as Base64 text: the four bytes "PNG!" encode to "UE5HIQ==".
    EXPECT_EQ(onWorker([] { return API::account.getMyPhoto.getBlocked(); })->result, "UE5HIQ==");
    // Still null after the photo upload, which shows that photo and logo are kept apart although
    // both uploads name their part "pic".
    EXPECT_TRUE(onWorker([] { return API::account.getLogo.getBlocked(); })->result.is_null());

    struct Change {
        Json body;
        bool accepted;
    };
    // The refused change comes first; the second is accepted with the original password, proving
    // that the refusal left it in force.
    const Change passwords[] = {{{{"NewPassword", "n3w-Pass"}, {"OldPassword", "wrong"}}, false},
                                {{{"NewPassword", "n3w-Pass"}, {"OldPassword", kPassword}}, true}};
    for (const auto& c : passwords) {
        EXPECT_EQ(onWorker([&] { return API::account.changePassword.postBlocked(std::nullopt, c.body); })->result["Success"],
                  c.accepted) << c.body.dump();
    }
    const auto wrongEmail = onWorker([] {
        return API::account.changeEmail.postBlocked(std::nullopt, Json{{"NewEmail", "x@y.z"}, {"CurrentEmail", "other@y.z"}});
    });
    EXPECT_EQ(API::getErrorMessages2(wrongEmail->result, false), "Change E-Mail: The current e-mail address does not match.\n");
    ASSERT_EQ(onWorker([] { return API::account.changeEmail.postBlocked(std::nullopt, Json{{"NewEmail", "goalie@example.com"},
                                                                                            {"CurrentEmail", kUser}}); })
                  ->result["Success"], true);
    EXPECT_EQ(userInfo()["UserInfo"]["email"], "goalie@example.com");
    // Asked before and after the deletion with the same address, so the change from true to false
    // can only come from the account being gone.
    EXPECT_EQ(onWorker([] { return API::account.forgetPassword.postBlocked(std::nullopt, Json{{"Email", "goalie@example.com"}}); })
                  ->result["Success"], true);

    ASSERT_EQ(onWorker([] { return API::account.deleteAccount.deleteBlocked(); })->result["Success"], true);
    EXPECT_EQ(onWorker([] { return API::account.forgetPassword.postBlocked(std::nullopt, Json{{"Email", "goalie@example.com"}}); })
                  ->result["Success"], false);
    EXPECT_FALSE(login("goalie@example.com", "n3w-Pass"));
}

TEST_F(AccountRoutesThreads, ReferenceListsLanguagesAndHelp) {
    const Json countries = onWorker([] { return API::countries.list.getBlocked(); })->result;
    // An assertion rather than an expectation, because the next line indexes element 0.
    ASSERT_TRUE(countries.is_array() && !countries.empty());
    EXPECT_TRUE(countries[0]["code"].is_string() && countries[0]["countrydisplay"].is_string());
    const Json levels = onWorker([] { return API::coachingQualifications.list.getBlocked(); })->result;
    ASSERT_TRUE(levels.is_array() && !levels.empty());
    for (const char* key : {"coachingQualification_Id", "coachingQualification_Display", "displayOrder"}) {
        EXPECT_TRUE(levels[0].contains(key)) << key;
    }

    const Json list = onWorker([] { return API::languages.list.getBlocked(std::nullopt, Json{{"includeTranslations", false}}); })->result;
    // Two records are needed because the lookup by id below uses list[1].
    ASSERT_GE(list.size(), 2u);
    for (const auto& record : list) {
        EXPECT_FALSE(record.contains("Translations"));
        for (const char* key : {"Code", "Id", "Name", "LastUpdatedOn"}) EXPECT_TRUE(record.contains(key)) << key;
    }
    // dump() turns a numeric id into the bare text the path needs, for instance 7 into "7"; a
    // string id would gain quotation marks.
    const std::string id = list[1]["Id"].dump();
    const Json one = onWorker([&] { return API::languages.one.getBlocked(id); })->result;
    EXPECT_EQ(one["Code"], list[1]["Code"]);
    ASSERT_FALSE(one["Translations"].empty());
    EXPECT_TRUE(one["Translations"][0]["Key"].is_number() && one["Translations"][0]["Value"].is_string());
    // From here the list served starts with the posted record, so the next request must show FR
    // first.
    fake().control("POST", "/languages", Json::array({{{"Id", 7}, {"Code", "FR"}, {"Name", "Français"},
                                                        {"LastUpdatedOn", "2025-01-01T00:00:00"}, {"Translations", Json::array()}}}));
    EXPECT_EQ(onWorker([] { return API::languages.list.getBlocked(std::nullopt, Json{{"includeTranslations", false}}); })
                  ->result[0]["Code"], "FR");
    EXPECT_EQ(onWorker([] { return API::languages.one.getBlocked(std::string("99")); })->httpStatus, 404);

    const Json faqs = onWorker([] { return API::help.getFaqs.getBlocked(std::string("EN")); })->result;
    EXPECT_EQ(faqs["Success"], true);
    ASSERT_EQ(faqs["Faqs"].size(), 2u);
    EXPECT_TRUE(faqs["Faqs"][0]["Question"].is_string() && faqs["Faqs"][0]["DisplayOrder"].is_number());

    struct Mail {
        Json data;
        bool accepted;
    };
    // The two mails differ only in MessageBody, so an empty message is the sole reason for the
    // refusal.
    const Mail mails[] = {
        {{{"OsVersion", "Linux"}, {"Name", "N"}, {"MessageBody", "Hi"}, {"FromEmailAddress", "f@e.org"}}, true},
        {{{"OsVersion", "Linux"}, {"Name", "N"}, {"MessageBody", ""}, {"FromEmailAddress", "f@e.org"}}, false},
    };
    for (const auto& m : mails) {
        const auto reply = onWorker([&] {
            return API::help.sendSupportEmail.postBlocked(std::nullopt, Json{{"data", m.data}},
                                                          api::APIFormType::MULTIPART_FORMDATA, api::FileParts{});
        });
        // A refusal may arrive as an error or as a reply without Success; the && reads Success
        // only when there is no error.
        EXPECT_EQ(!reply->hasError() && reply->result["Success"] == true, m.accepted) << m.data.dump();
    }
}

} // namespace
