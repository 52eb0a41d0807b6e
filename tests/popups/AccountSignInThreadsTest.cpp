#include "AccountFixture.h"

#include "api/API.h"
#include "popups/account/LoginPopup.h"
#include "popups/alerts/Alert.h"
#include "store/Store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using popups::account::LoginPopup;
namespace fs = std::filesystem;

namespace {

class AccountSignInThreads : public accounttest::AccountFixture {
public:
    static store::Store& store() { return *store::Store::get_instance(); }
    std::string tracesText() {
        std::string text;
        for (const auto& line : traces()) text += line + "\n";
        return text;
    }
    std::string readUid() {
        std::ifstream in(libraryFile("uid"));
        std::string text;
        std::getline(in, text, '\0');
        return text;
    }
    // The previous coach's synchronisation state, and one document that must survive any sign-in.
    void putPreviousUserData() {
        for (const char* name : {"FileSystem-Drills.db", "FileSystem-Drills.db-wal", "FileSystem-Drills.db-shm",
                                 "FileSystem-Sessions.db", "FileSystem-Drills-Local.ser",
                                 "FileSystem-Sessions-Local.ser"})
            std::ofstream(libraryFile(name)) << "x";
        fs::create_directories(libraryFile("Drills"));
        std::ofstream(libraryFile("Drills/Rondo.drl")) << "<drill/>";
        for (const char* key : {"cloud.Drills.timestamp", "cloud.Sessions.timestamp", "filesystem.drills.cloud",
                                "last_file_path", "last_file_path_save"})
            store().put(key, 7);
    }
    bool previousUserDataLeft() {
        return fs::exists(libraryFile("FileSystem-Drills.db")) || fs::exists(libraryFile("FileSystem-Sessions.db")) ||
               fs::exists(libraryFile("FileSystem-Drills-Local.ser")) ||
               fs::exists(libraryFile("FileSystem-Sessions-Local.ser")) || store().has("cloud.Drills.timestamp") ||
               store().has("last_file_path") || store().has("last_file_path_save");
    }
    bool previousUserDataWhole() {
        for (const char* name : {"FileSystem-Drills.db", "FileSystem-Drills.db-wal", "FileSystem-Drills.db-shm",
                                 "FileSystem-Sessions.db", "FileSystem-Drills-Local.ser",
                                 "FileSystem-Sessions-Local.ser"})
            if (!fs::exists(libraryFile(name))) return false;
        return store().has("cloud.Drills.timestamp") && store().has("last_file_path") &&
               store().has("last_file_path_save");
    }
};

} // namespace

TEST_F(AccountSignInThreads, InputsAndRepliesGiveTheAlertTheRequestsAndTheOutcome) {
    const std::string token = "POST /Token", account = "GET /api/Account/GetUserInfo";
    const nlohmann::json refused = {{"Success", false},
                                    {"Notifications", {{{"Title", "Login"}, {"Details", "The account is locked."}}}}};
    struct Case {
        std::string name, email, password;
        std::vector<nlohmann::json> faults;
        std::string alert;
        std::vector<std::string> requests;
        std::optional<bool> completion;
    };
    const std::vector<Case> cases = {
        {"blank e-mail", " \t ", kPassword, {}, "Login|Please provide your Email address.|", {}, false},
        {"malformed e-mail", "striker@", kPassword, {}, "Login|Provided Email is not valid.|", {}, false},
        {"empty password", kCoach, "", {}, "Login|Please provide your Password.|", {}, false},
        {"blank password is sent", kCoach, " ", {}, "Login|The user name or password is incorrect.|", {token}, false},
        {"token refused without a description", kCoach, kPassword,
         {{{"action", "reply"}, {"path", "^/Token"}, {"status", 400}, {"body", "{}"}}},
         "Login|An unknown error occurred.|", {token}, false},
        {"account reply refused", kCoach, kPassword,
         {{{"action", "reply"}, {"path", "GetUserInfo"}, {"status", 200}, {"body", refused.dump()}}},
         "Login|Login: The account is locked.\n|", {token, account}, std::nullopt},
        {"account reply without UserInfo", kCoach, kPassword,
         {{{"action", "reply"}, {"path", "GetUserInfo"}, {"status", 200}, {"body", R"({"Success":true})"}}},
         "Login|An unknown error occurred.|", {token, account}, false},
        {"account reply without an id", kCoach, kPassword,
         {{{"action", "reply"}, {"path", "GetUserInfo"}, {"status", 200},
           {"body", R"({"Success":true,"UserInfo":{"firstName":"Ada","id":"7"}})"}}},
         "Login|An unknown error occurred.|", {token, account}, false},
        {"account request failed", kCoach, kPassword,
         {{{"action", "reply"}, {"path", "GetUserInfo"}, {"status", 500},
           {"body", R"({"ModelState":{"":["The service is resting."]}})"}}},
         "Login|The service is resting.\n|", {token, account}, false},
        {"account request refused after a failed refresh", kCoach, kPassword,
         {{{"action", "reply"}, {"path", "GetUserInfo"}, {"status", 401}, {"body", "{}"}},
          {{"action", "reply"}, {"path", "^/Token"}, {"index", 2}, {"status", 400}, {"body", "{}"}}},
         "", {token, account, token}, false},
        {"no account reply", kCoach, kPassword, {{{"action", "dropBeforeStatus"}, {"path", "GetUserInfo"}}},
         "Login|An unknown error has occurred.|", {token, account}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearRequests();
        for (const auto& fault : c.faults) fake().addFault(fault);
        EXPECT_EQ(signIn(c.email, c.password), c.completion);
        EXPECT_EQ(topAlert(), c.alert);
        EXPECT_EQ(targets(), c.requests);
        EXPECT_FALSE(api::API::get_loggedIn());
        EXPECT_FALSE(store().getBool("isLoggedIn"));
        EXPECT_FALSE(fs::exists(libraryFile("uid")));
        EXPECT_FALSE(store().has("api.userName"));
        EXPECT_FALSE(secrets->get("api.accessToken"));
        closeTopAlert();
        fake().control("DELETE", "/faults");
    }
}

TEST_F(AccountSignInThreads, ASignInStoresTheStateInOrderAndTheTokensOnlyInTheSecretStore) {
    fake().control("POST", "/accounts", {{"userName", "keeper@example.com"}, {"password", "Gl0ves-on"}});
    ASSERT_EQ(signIn("  " + std::string(kCoach) + "\n", kPassword), true);
    EXPECT_EQ(topAlert(), "");
    EXPECT_EQ(fake().requests()[0]["body"], "userName=striker%40example.com&grant_type=password&password=St-rk%26r%20pass%2B9");
    EXPECT_EQ(readUid(), std::to_string(coachId));
    EXPECT_EQ(store().get("api.userName"), kCoach);
    EXPECT_EQ(store().get("isLoggedIn"), true);
    EXPECT_EQ(store().get("profile.cache.userAccount")["UserInfo"]["id"], coachId);
    EXPECT_EQ(store().get("api.accessTokenExpiration"), 3600);
    EXPECT_EQ(secrets->get("api.accessToken"), api::API::get_accessToken());
    EXPECT_EQ(secrets->get("api.refreshToken"), api::API::get_refreshToken());
    EXPECT_EQ(storeFile().find(*api::API::get_accessToken()), std::string::npos);
    // A header name without a last name carries no trailing blank.
    EXPECT_EQ(store().get("profileButton.name"), "");
    EXPECT_FALSE(LoginPopup::loginRunning());
}

TEST_F(AccountSignInThreads, TheUidFileDecidesWhetherThePreviousCoachsDataIsWiped) {
    struct Case {
        std::string name;
        std::function<void(AccountSignInThreads&)> put;
        bool wiped;
        std::string uidAfter;  // "" : no readable file
    };
    const std::string id = std::to_string(coachId);
    const auto file = [](std::string text) {
        return [text](AccountSignInThreads& t) { std::ofstream(t.libraryFile("uid")) << text; };
    };
    const std::vector<Case> cases = {
        {"absent", [](AccountSignInThreads&) {}, false, id},
        {"same id", file(id), false, id},
        {"same id padded", file(" \t" + id + "\n"), false, id},
        {"another id", file(std::to_string(coachId + 1)), true, id},
        {"signed out marker", file("-1"), false, id},
        {"letters", file("abc"), true, id},
        {"a folder in its place", [](AccountSignInThreads& t) { fs::create_directories(t.libraryFile("uid")); }, true, ""},
        {"a dangling link", [](AccountSignInThreads& t) {
             fs::create_symlink(t.libraryFile("gone"), t.libraryFile("uid"));
         }, true, id},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(libraryFile("uid"));
        putPreviousUserData();
        c.put(*this);
        ASSERT_EQ(signIn(kCoach, kPassword), true) << topAlert() << tracesText();
        EXPECT_EQ(previousUserDataWhole(), !c.wiped);
        if (c.wiped) {
            EXPECT_FALSE(previousUserDataLeft());
        }
        EXPECT_TRUE(fs::exists(libraryFile("Drills/Rondo.drl")));
        EXPECT_EQ(readUid(), c.uidAfter);
        EXPECT_EQ(store().get("isLoggedIn"), true);
        api::API::logout();
    }
}

TEST_F(AccountSignInThreads, ASecondSignInWhileOneRunsSendsNothing) {
    fake().addFault({{"action", "hold"}, {"path", "^/Token"}, {"name", "grant"}});
    std::vector<bool> outcomes;
    LoginPopup::login(kCoach, kPassword, [&](bool ok) { outcomes.push_back(ok); });
    LoginPopup::login(kCoach, kPassword, [&](bool ok) { outcomes.push_back(ok); });
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    fake().control("POST", "/faults/release", {{"name", "grant"}});
    ASSERT_TRUE(pumpUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
    EXPECT_EQ(targets(), (std::vector<std::string>{"POST /Token", "GET /api/Account/GetUserInfo"}));
}
