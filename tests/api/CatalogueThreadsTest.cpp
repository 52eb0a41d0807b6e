/*
 * Checks the exact HTTP request that the API's catalogue entries put on the wire, not the replies.
 * SetUp logs in so that a token exists, then the test builds a table pairing one call with its
 * expected request line, headers, body and parts. For each row the loop clears the fake's request
 * log, makes the call on a worker thread and compares the single logged request with the row. Rows
 * share one login and one account, so the refresh and the deletion come at the end.
 */
#include "api/API.h"
#include "api/APIFormType.h"

#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <future>

using api::API;
using platform::Json;

namespace {

// The @ shows up in the refreshGrant row, where the form body must carry it as %40.
constexpr const char* kUser = "coach@example.com";
// The space, & and + each have a meaning of their own in form encoding, so a password sent that
// way must be escaped to arrive unchanged.
constexpr const char* kPassword = "pa ss&word+1";
const std::string kTimestamp = "1970-01-01T00:00:00.0000000Z";
// The same instant as it must appear in a query: each colon becomes %3A, while hyphens, the dot
// and the letters stay as they are. Keep it in step with kTimestamp.
const std::string kEncodedTimestamp = "1970-01-01T00%3A00%3A00.0000000Z";

// Builds a list holding one upload. The content is derived from the part name and is not compared
// later; the test checks only the name, file name and type of a part.
api::FileParts part(const char* name, const char* fileName, const char* type) {
    return {std::make_shared<api::APIFileUploadBase>(name, fileName, type, std::string("bytes of ") + name)};
}

// The order matters: drillxml goes first and image second, and the test compares the parts as an
// ordered list.
api::FileParts drillParts() {
    auto parts = part("drillxml", "Drill 1.drl", "application/octet-stream");
    parts.push_back(part("image", "Drill 1.png", "image/png")[0]);
    return parts;
}

// One row of the table, filled by position, so a new field belongs at the end with a default
// unless all the rows are edited.
struct Entry {
    std::string name;
    std::function<void()> call;       // made on a worker thread: by-thread verbs block there
    std::string requestLine;          // method and target (the path below the service's root)
    // Checked both ways: true demands the bearer token, false demands that no Authorization value
    // is sent.
    bool authorised;
    std::string contentType;          // "" when none is sent
    // An empty string switches the body comparison off, which is how the GET, DELETE and multipart
    // rows use it.
    std::string body;                 // the exact body, for JSON and forms
    std::vector<std::string> parts{};  // multipart: name|filename|type of each part, in order
};

class CatalogueThreads : public testsupport::ApiFixture {
protected:
    // GoogleTest calls only the most derived SetUp, so the base version has to be called
    // explicitly, and before fake() is used. The account must be added before the login that needs
    // it. If the ASSERT fails, the test body is skipped, so the table is never built without a
    // login having completed.
    void SetUp() override {
        ApiFixture::SetUp();
        fake().addAccount(kUser, kPassword);
        bool done = false;
        API::login(kUser, kPassword, [&](bool ok, const std::optional<std::string>&) {
            EXPECT_TRUE(ok);
            done = true;
        });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        // Drops the requests made by the login, so the test starts with an empty log.
        fake().control("DELETE", "/requests");
    }

    // Headers are stored as [name, value] pairs. The name must match in exact case and the first
    // match wins. A missing header gives "", which callers cannot tell from an empty one; the
    // checks on Authorization and Accept treat the two alike.
    static std::string header(const Json& request, const std::string& name) {
        for (const auto& h : request["headers"]) {
            if (h[0] == name) return h[1];
        }
        return "";
    }
};

TEST_F(CatalogueThreads, EveryEntryReachesItsRoute) {
    // Targets and bodies are compared as text, so escaping and key order count. The query value
    // "k/1 2" must arrive as k%2F1%202, yet the path argument "17/3" keeps its slash. JSON keys
    // stay in the order written, as in NewParentId before DrillId. The refreshGrant row reads the
    // refresh token while the table is being built, so its expected body holds the token from
    // SetUp's login; a row that renewed the token earlier could make that text stale.
    std::vector<Entry> entries = {
        {"forgetPassword", [] { API::account.forgetPassword.post(std::nullopt, Json{{"Email", "a@b.c"}}); },
         "POST /api/Account/ForgetPassword", false, "application/json", R"({"Email":"a@b.c"})"},
        {"register", [] { API::account.register_.post(std::nullopt, Json{{"countrycode", "GB"}, {"FirstName", "A"},
            {"LocalIpv4", "127.0.0.1"}, {"LastName", "B"}, {"UserName", "u"}, {"Email", "e"},
            {"OptinToNewsletter", false}, {"Password", "Reg1ster-pass"}, {"Response", "xxx"}}); },
         "POST /api/Account/Register", false, "application/json",
         R"({"countrycode":"GB","FirstName":"A","LocalIpv4":"127.0.0.1","LastName":"B","UserName":"u","Email":"e","OptinToNewsletter":false,"Password":"Reg1ster-pass","Response":"xxx"})"},
        {"changePassword", [] { API::account.changePassword.post(std::nullopt, Json{{"NewPassword", "N3w-pass-word"}, {"OldPassword", "0ld-pass-word"}}); },
         "POST /api/Account/ChangePassword", true, "application/json", R"({"NewPassword":"N3w-pass-word","OldPassword":"0ld-pass-word"})"},
        {"changeEmail", [] { API::account.changeEmail.post(std::nullopt, Json{{"NewEmail", "n"}, {"CurrentEmail", "c"}}); },
         "POST /api/Account/ChangeEmail", true, "application/json", R"({"NewEmail":"n","CurrentEmail":"c"})"},
        {"userInfo", [] { API::account.userInfo.get(); }, "GET /api/Account/GetUserInfo", true, "application/json", ""},
        {"update", [] { API::account.update.post(std::nullopt, Json{{"FirstName", "A"}, {"LastName", "B"},
            {"OrganizationName", "O"}, {"QualificationId", 3}, {"CoachingRole", "R"}, {"CountryCode", "GB"}}); },
         "POST /api/Account/UpdateProfile", true, "application/json",
         R"({"FirstName":"A","LastName":"B","OrganizationName":"O","QualificationId":3,"CoachingRole":"R","CountryCode":"GB"})"},
        {"uploadPhoto", [] { API::account.uploadPhoto.post(std::nullopt, nullptr, api::APIFormType::MULTIPART_FORMDATA,
                                                           part("pic", "profilephoto.png", "image/png")); },
         "POST /api/Account/UploadProfilePhoto", true, "multipart/form-data", "", {"pic|profilephoto.png|image/png"}},
        {"getMyPhoto", [] { API::account.getMyPhoto.get(); }, "GET /api/Account/GetMyProfileImage", true, "application/json", ""},
        {"uploadLogo", [] { API::account.uploadLogo.post(std::nullopt, nullptr, api::APIFormType::MULTIPART_FORMDATA,
                                                         part("pic", "brandlogo.png", "image/png")); },
         "POST /api/Account/UploadLogoImage", true, "multipart/form-data", "", {"pic|brandlogo.png|image/png"}},
        {"getLogo", [] { API::account.getLogo.get(); }, "GET /api/Account/GetLogoImage", true, "application/json", ""},
        {"countries", [] { API::countries.list.get(); }, "GET /api/Account/GetCountries", false, "application/json", ""},
        {"qualifications", [] { API::coachingQualifications.list.get(); }, "GET /api/Account/CoachingQualifications",
         false, "application/json", ""},
        {"createDrill", [] { API::drills.createDrill.postBlocked(std::nullopt, nullptr, api::APIFormType::MULTIPART_FORMDATA,
                                                                 drillParts(), Json{{"folderId", 5}}); },
         "POST /api/drills?folderId=5", true, "multipart/form-data", "",
         {"drillxml|Drill 1.drl|application/octet-stream", "image|Drill 1.png|image/png"}},
        {"updateDrill", [] { API::drills.updateDrill.putBlocked(std::string("17/3"), nullptr,
                                                                api::APIFormType::MULTIPART_FORMDATA, drillParts()); },
         "PUT /api/drills/17/3", true, "multipart/form-data", "",
         {"drillxml|Drill 1.drl|application/octet-stream", "image|Drill 1.png|image/png"}},
        {"deleteDrill", [] { API::drills.deleteDrill.deleteBlocked(std::string("17")); }, "DELETE /api/drills/17", true,
         "application/json", ""},
        {"getDrillXML", [] { API::drills.getDrillXML.getBlocked(std::string("17")); }, "GET /api/drills/17/getXml", true,
         "application/json", ""},
        {"moveDrill", [] { API::drills.moveDrill.postBlocked(std::nullopt, Json{{"NewParentId", 4}, {"DrillId", 17}}); },
         "POST /api/drills/Move", true, "application/json", R"({"NewParentId":4,"DrillId":17})"},
        {"getXmlByFileKey", [] { API::drills.getXmlByFileKey.get(std::nullopt, nullptr, Json{{"fileKey", "k/1 2"}, {"productId", 1}}); },
         "GET /api/drills/GetXmlByFileKey?fileKey=k%2F1%202&productId=1", true, "application/json", ""},
        {"getDrillThumbnailByFileKey", [] { API::drills.getDrillThumbnailByFileKey.get(std::nullopt, nullptr,
                                                                                        Json{{"fileKey", "k"}, {"productId", 1}}); },
         "GET /api/drills/GetDrillThumbnailByFileKey?fileKey=k&productId=1", true, "application/json", ""},
        {"drillsAfterTime", [] { API::drills.getAllAfterTime.get(std::nullopt, nullptr, Json{{"timestamp", kTimestamp}}); },
         "GET /api/drills/GetAllAfterTime?timestamp=" + kEncodedTimestamp, true, "application/json", ""},
        {"getServerTime", [] { API::general.getServerTime.getBlocked(); }, "GET /api/General/GetServerTime", true,
         "application/json", ""},
        {"createSession", [] { API::sessions.createSession.postBlocked(std::nullopt, nullptr, api::APIFormType::MULTIPART_FORMDATA,
                                                                       part("sessionxml", "S.ses", "application/octet-stream"),
                                                                       Json{{"folderId", 6}}); },
         "POST /api/session?folderId=6", true, "multipart/form-data", "", {"sessionxml|S.ses|application/octet-stream"}},
        {"updateSession", [] { API::sessions.updateSession.postBlocked(std::string("9"), nullptr, api::APIFormType::MULTIPART_FORMDATA,
                                                                       part("sessionxml", "S.ses", "application/octet-stream")); },
         "POST /api/session/9", true, "multipart/form-data", "", {"sessionxml|S.ses|application/octet-stream"}},
        {"deleteSession", [] { API::sessions.deleteSession.deleteBlocked(std::string("9")); }, "DELETE /api/session/9", true,
         "application/json", ""},
        {"getSessionXML", [] { API::sessions.getSessionXML.getBlocked(std::string("9")); }, "GET /api/session/9/getXml",
         true, "application/json", ""},
        {"moveSession", [] { API::sessions.moveSession.postBlocked(std::nullopt, Json{{"NewParentId", 4}, {"SessionId", 9}}); },
         "POST /api/session/Move", true, "application/json", R"({"NewParentId":4,"SessionId":9})"},
        {"sessionsAfterTime", [] { API::sessions.getAllAfterTime.getBlocked(std::nullopt, nullptr, Json{{"timestamp", kTimestamp}}); },
         "GET /api/session/GetAllAfterTime?timestamp=" + kEncodedTimestamp, true, "application/json", ""},
        {"languages", [] { API::languages.list.get(std::nullopt, Json{{"includeTranslations", false}}); },
         "GET /api/languages?includeTranslations=false", false, "application/json", ""},
        {"language", [] { API::languages.one.get(std::string("5")); }, "GET /api/languages/5", false, "application/json", ""},
        {"createFolder", [] { API::folders.createFolder.postBlocked(std::nullopt, Json{{"Name", "F \"1\""}, {"ParentFolderId", 2}}); },
         "POST /api/fs", true, "application/json", R"({"Name":"F \"1\"","ParentFolderId":2})"},
        {"getFolders", [] { API::folders.getFolders.getBlocked(); }, "GET /api/fs/GetAllFolders", true, "application/json", ""},
        {"getFolderContent", [] { API::folders.getFolderContent.get(std::string("12")); }, "GET /api/fs/12", true,
         "application/json", ""},
        {"deleteFolder", [] { API::folders.deleteFolder.deleteBlocked(std::string("12")); }, "DELETE /api/fs/12", true,
         "application/json", ""},
        {"renameFolder", [] { API::folders.renameFolder.patchBlocked(std::nullopt, Json{{"FolderId", 12}, {"RenameTo", "G"}}); },
         "PATCH /api/fs", true, "application/json", R"({"FolderId":12,"RenameTo":"G"})"},
        {"moveFolder", [] { API::folders.moveFolder.postBlocked(std::nullopt, Json{{"FolderId", 12}, {"NewParentId", 3}}); },
         "POST /api/fs/Move", true, "application/json", R"({"FolderId":12,"NewParentId":3})"},
        {"moveRenameFolder", [] { API::folders.moveRenameFolder.postBlocked(std::nullopt, Json{{"FolderId", 12},
                                                                                            {"NewParentId", 3}, {"RenameTo", "H"}}); },
         "POST /api/fs//MoveAndRename", true, "application/json", R"({"FolderId":12,"NewParentId":3,"RenameTo":"H"})"},
        {"foldersAfterTime", [] { API::folders.getFoldersAfterTime.get(std::nullopt, nullptr, Json{{"timestamp", kTimestamp}}); },
         "GET /api/fs/GetAllAfterTime?timestamp=" + kEncodedTimestamp, true, "application/json", ""},
        {"readyMadeFolders", [] { API::folders.getReadyMadeFolders.get(); }, "GET /api/fs/GetReadyMadeFolders", true,
         "application/json", ""},
        {"submitCrash", [] { API::logs.submitCrash.put(std::nullopt, Json{{"UserEmail", "u"}, {"LogMessage", "m"},
                                                                           {"LogLevel", 4}, {"Timestamp", "t"}}); },
         "PUT /api/Logs/SubmitCrash", true, "application/json", R"({"UserEmail":"u","LogMessage":"m","LogLevel":4,"Timestamp":"t"})"},
        {"getFaqs", [] { API::help.getFaqs.get(std::string("en")); }, "GET /api/help/GetFaqs/en", true, "application/json", ""},
        {"sendSupportEmail", [] {
             // The data object is passed as the body but travels as a form field of its own after
             // the attachment. It has neither file name nor content type, hence the expected
             // "data||" in second place.
             API::help.sendSupportEmail.post(std::nullopt, Json{{"data", Json{{"Username", "u"}, {"OsVersion", "Linux"},
                 {"Name", "N"}, {"MessageBody", "Hi"}, {"FromEmailAddress", "f@e"}}}},
                 api::APIFormType::MULTIPART_FORMDATA, part("attachment", "shot.png", "image/png")); },
         "POST /api/help/SendSupportEmail", true, "multipart/form-data", "",
         {"attachment|shot.png|image/png", "data||"}},
        {"refreshGrant", [] { API::refreshBlocked(); }, "POST /Token", false, "application/x-www-form-urlencoded",
         "refresh_token=" + *API::get_refreshToken() + "&userName=coach%40example.com&grant_type=refresh_token"},
        // Last: the fake then forgets the account.
        {"deleteAccount", [] { API::account.deleteAccount.delete_(); }, "DELETE /api/Account/Delete", true,
         "application/json", ""},
    };
    for (const auto& entry : entries) {
        // Cleared for each row, so the count below covers this call alone.
        fake().control("DELETE", "/requests");
        // The temporary future is waited on at once, so the call has returned before the log is
        // read. Results are discarded, since only the request matters here.
        std::async(std::launch::async, entry.call).get();
        const auto requests = fake().requests();
        // Must stop the test when it fails: requests[0] is read next. A count of 2 would also mean
        // that the call triggered an extra request, such as a repeat or a token refresh.
        ASSERT_EQ(requests.size(), 1u) << entry.name;
        const Json& r = requests[0];
        const std::string raw = r["raw"];
        // Takes the text before the first line break, for example "DELETE /api/drills/17
        // HTTP/1.1", which checks method, target and protocol version in one comparison.
        EXPECT_EQ(raw.substr(0, raw.find("\r\n")), entry.requestLine + " HTTP/1.1") << entry.name;
        EXPECT_EQ(!header(r, "Authorization").empty(), entry.authorised) << entry.name;
        if (entry.authorised) {
            // The access token is read afresh for each row, not once before the loop, so the
            // deleteAccount row, which follows refreshGrant, is compared with whatever token is
            // current by then.
            EXPECT_EQ(header(r, "Authorization"), "Bearer " + *API::get_accessToken()) << entry.name;
        }
        // Only the leading characters are compared, because a multipart header goes on with its
        // boundary. For "multipart/form-data" that means the first 19 characters.
        EXPECT_EQ(header(r, "Content-Type").substr(0, entry.contentType.size()), entry.contentType) << entry.name;
        // Accept is expected with JSON requests only; multipart and form rows must go out without
        // a value for it.
        EXPECT_EQ(header(r, "Accept"), entry.contentType == "application/json" ? "application/json" : "") << entry.name;
        // This header and the next are expected on all rows, including those sent without a token.
        EXPECT_EQ(header(r, "device-type-id"), "2") << entry.name;
        EXPECT_EQ(header(r, "app-version"), "4.4.1") << entry.name;
        if (!entry.body.empty()) {
            EXPECT_EQ(r["body"], entry.body) << entry.name;
        }
        if (entry.contentType == "multipart/form-data") {
            std::vector<std::string> parts;
            // Flattens a part to name|filename|type with "" for a missing field, so the photo
            // becomes "pic|profilephoto.png|image/png". Comparing whole vectors then catches a
            // missing, extra or reordered part.
            for (const auto& p : r["parts"]) {
                parts.push_back(p.value("name", "") + "|" + p.value("filename", "") + "|" + p.value("contentType", ""));
            }
            EXPECT_EQ(parts, entry.parts) << entry.name;
        }
        // Gives the test thread a turn at work queued for it before the next row starts.
        pump();
    }
}

} // namespace
