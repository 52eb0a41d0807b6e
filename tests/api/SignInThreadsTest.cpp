/*
 * Runs the sign-in state of the API through its whole life against a fake service: password grant,
 * storing, relogin, refresh and sign-out. Tests on the main thread start a call and pump until its
 * callback has run; worker threads use the blocking variants, which return with the outcome. The
 * API's state is static and shared by these calls, so the tests also check what other requests do
 * while a refresh is in flight. What the service received, the recorded steps and the log serve as
 * evidence.
 */
#include "api/API.h"
#include "utils/SyncClock.h"
#include "utils/ThreadsUtil.h"

#include "support/ApiFixture.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using api::API;
using platform::Json;

namespace {

constexpr const char* kUser = "striker@example.com";
constexpr const char* kPassword = "St-rk&r pass+9";

class SignInThreads : public testsupport::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        fake().addAccount(kUser, kPassword);
    }

    // Signs in with the password grant; returns the callback's arguments.
    std::pair<bool, std::optional<std::string>> login(const std::string& password = kPassword) {
        // Stays empty until the callback runs, so it doubles as the condition to pump for.
        std::optional<std::pair<bool, std::optional<std::string>>> outcome;
        API::login(kUser, password, [&](bool ok, const std::optional<std::string>& message) { outcome = {ok, message}; });
        EXPECT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
        // The grant just sent is removed from the request log, so tests that sign in through this
        // helper see only what follows.
        fake().control("DELETE", "/requests");
        // If pumping gave up, the expectation above has already failed; the fallback avoids
        // reading an empty optional.
        return outcome.value_or(std::make_pair(false, std::nullopt));
    }
    // What the sign-in dialog stores after a sign-in.
    void storeSignIn() {
        settings->put("api.userName", kUser);
        // The two tokens go through putStoredToken, which picks their store; the name and times
        // are written straight to the settings. The dereferences need a completed sign-in.
        API::putStoredToken("api.accessToken", *API::get_accessToken());
        API::putStoredToken("api.refreshToken", *API::get_refreshToken());
        settings->put("api.accessTokenTime", API::get_accessTokenTime());
        settings->put("api.accessTokenExpiration", API::get_accessTokenExpiration());
        settings->put("api.refreshTokenTime", API::get_refreshTokenTime());
    }
    // Unlike login(), this keeps the request log. The extra pump lets work queued behind the
    // callback run before the test looks at the result.
    std::pair<bool, std::optional<std::string>> refresh() {
        std::optional<std::pair<bool, std::optional<std::string>>> outcome;
        API::refresh([&](bool ok, const std::optional<std::string>& message) { outcome = {ok, message}; });
        EXPECT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
        pump();
        return outcome.value_or(std::make_pair(false, std::nullopt));
    }
    // Gives one "METHOD target" string per request, such as "POST /Token", in the order the
    // service lists them.
    std::vector<std::string> targets() {
        std::vector<std::string> out;
        for (const auto& r : fake().requests()) out.push_back(r["method"].get<std::string>() + " " + r["target"].get<std::string>());
        return out;
    }
};

TEST_F(SignInThreads, LoginKeepsTheSignInInMemoryOnly) {
    // Calls the API directly because the login() helper would clear the request inspected below.
    API::login(kUser, kPassword, [](bool, const std::optional<std::string>&) {});
    pumpUntil([] { return API::get_loggedIn(); });
    ASSERT_TRUE(API::get_loggedIn());
    const auto grant = fake().requests()[0];
    // The form values must be percent-encoded: a bare "&" would end the password early, and a bare
    // "+" would be decoded as a space.
    EXPECT_EQ(grant["body"], "userName=striker%40example.com&grant_type=password&password=St-rk%26r%20pass%2B9");
    EXPECT_EQ(API::get_userName(), kUser);
    EXPECT_EQ(API::get_accessTokenExpiration(), 3600);
    // One grant issues both tokens, so both are stamped with the same time.
    EXPECT_EQ(API::get_accessTokenTime(), API::get_refreshTokenTime());
    EXPECT_FALSE(secrets->get("api.accessToken"));
    EXPECT_EQ(settings->get("api.userName"), Json());
    EXPECT_EQ(API::get_userId(), API::USERID_NOTLOGGEDIN);  // until the account is cached
}

// A token's age is told by the engine's clock, so that a test moving that clock on ages the token with it.
TEST_F(SignInThreads, ASignInIsTimedByTheEnginesClock) {
    // The clock is moved 30 days ahead (30 * 86400 seconds), so a time taken from the system clock
    // would fall far below the lower bound.
    const auto clock = std::make_shared<utils::SimulatedSyncClock>();
    const auto installed = testsupport::ScopedHook::viaSetter(&utils::SyncClock::install, clock);
    clock->advance(30 * 86400);
    const std::int64_t before = utils::SyncClock::get().nowSeconds();
    ASSERT_TRUE(login().first);
    // Checked as a range, since the clock may move on between the two readings.
    EXPECT_GE(API::get_accessTokenTime(), before);
    EXPECT_LE(API::get_accessTokenTime(), utils::SyncClock::get().nowSeconds());
    EXPECT_EQ(API::get_localTimestamp(), utils::SyncClock::get().nowSeconds());
}

TEST_F(SignInThreads, ARefusedLoginGivesTheServiceText) {
    ASSERT_TRUE(login().first);
    EXPECT_EQ(login("wrong"), std::make_pair(false, std::optional<std::string>("The user name or password is incorrect.")));
    EXPECT_FALSE(API::get_loggedIn());  // signed out before the grant
    // This refusal carries no description, so the generic text has to take its place.
    fake().addFault({{"action", "reply"}, {"status", 400}, {"body", "{}"}, {"path", "Token"}});
    EXPECT_EQ(login(), std::make_pair(false, std::optional<std::string>("An unknown error occurred.")));
    // Each of the three logins, the successful one included, first cancels the preload and then
    // closes the file systems, hence three equal pairs.
    EXPECT_EQ(recordedSteps(), (std::vector<std::string>{"cancelPreload", "closeFileSystems", "cancelPreload",
                                                         "closeFileSystems", "cancelPreload", "closeFileSystems"}));
}

TEST_F(SignInThreads, LogoutRemovesEverythingInOrder) {
    ASSERT_TRUE(login().first);
    storeSignIn();
    // Remembers how many settings calls came before, so that the comparison sees only those logout
    // makes.
    const auto before = settings->calls().size();
    API::logout();
    // Taken into one local so that both iterators below belong to the same container.
    const auto calls = settings->calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + before, calls.end()),
              (std::vector<std::string>{"remove profile.cache.countries", "remove profile.cache.qualifications",
                                        "remove profile.cache.photo", "remove profile.cache.logo",
                                        "remove profile.cache.userAccount", "remove api.userName",
                                        "remove api.accessTokenTime", "remove api.accessTokenExpiration",
                                        "remove api.refreshTokenTime", "remove profileButton.name", "put isLoggedIn"}));
    EXPECT_FALSE(API::get_loggedIn());
    EXPECT_EQ(API::get_accessTokenTime(), -1);
    EXPECT_FALSE(secrets->get("api.accessToken"));
    EXPECT_FALSE(secrets->get("api.refreshToken"));
    EXPECT_EQ(settings->get("isLoggedIn"), false);
    // The log ends with the marker alone: no account, no token.
    const std::string log = apiLog();
    ASSERT_TRUE(log.ends_with("\n" + std::string(API::SIGN_OUT_LOG_LINE) + "\n")) << log;
    EXPECT_EQ(std::string(API::SIGN_OUT_LOG_LINE).find('@'), std::string::npos);
}

TEST_F(SignInThreads, ReloginRestoresAndCachesTheAccount) {
    ASSERT_TRUE(login().first);
    storeSignIn();
    // Forgets the sign-in held in memory, so relogin has only the stored values to start from.
    API::resetForTests();
    API::setServices(services);
    API::relogin();
    ASSERT_TRUE(pumpUntil([] { return API::get_reloggedIn(); }));
    EXPECT_TRUE(API::get_loggedIn());
    EXPECT_EQ(settings->get("isLoggedIn"), true);
    EXPECT_EQ(settings->get("profile.cache.userAccount")["Success"], true);
    // The id is known here because relogin also fetched and cached the account; after a plain
    // login it was still the not-logged-in value.
    EXPECT_GT(API::get_userId(), 1000);
}

TEST_F(SignInThreads, ReloginWithoutARefreshTokenSignsOut) {
    // A user name and an access token are present but no refresh token. That alone must end in a
    // sign-out, without asking the service anything.
    settings->put("api.userName", kUser);
    secrets->put("api.accessToken", "at-left-over");
    API::relogin();
    EXPECT_FALSE(API::get_reloggedIn());
    EXPECT_FALSE(API::get_loggedIn());
    EXPECT_EQ(settings->get("isLoggedIn"), false);
    EXPECT_TRUE(fake().requests().empty());
}

TEST_F(SignInThreads, ReloginWhileUnreachableStillCompletes) {
    ASSERT_TRUE(login().first);
    storeSignIn();
    // The connection is cut before any reply. Having no answer is not a refusal, so the relogin is
    // marked complete and the user stays signed in, but offline.
    fake().addFault({{"action", "dropBeforeStatus"}});
    API::relogin();
    ASSERT_TRUE(pumpUntil([] { return API::get_reloggedIn(); }));
    EXPECT_EQ(settings->get("isLoggedIn"), true);
    EXPECT_TRUE(API::get_offline());
}

TEST_F(SignInThreads, TokensLeftInTheSettingsFileMoveToTheSecretStore) {
    settings->put("api.accessToken", "at-from-an-earlier-version");
    settings->put("api.refreshToken", "rt-from-an-earlier-version");
    // Reading a token is what moves it: the value is returned, put in the secret store and removed
    // from the settings.
    EXPECT_EQ(API::getStoredToken("api.accessToken"), "at-from-an-earlier-version");
    EXPECT_EQ(API::getStoredToken("api.refreshToken"), "rt-from-an-earlier-version");
    EXPECT_EQ(storeJson().find("earlier-version"), std::string::npos);
    EXPECT_EQ(secrets->get("api.refreshToken"), "rt-from-an-earlier-version");
    // The second read finds the token although the settings no longer hold it.
    EXPECT_EQ(API::getStoredToken("api.refreshToken"), "rt-from-an-earlier-version");
}

TEST_F(SignInThreads, AFailingSecretStoreKeepsTokensInMemoryForTheRun) {
    services.secrets = std::make_shared<testsupport::FailingSecretStore>();
    // The API must be given the changed services again for the failing store to take effect.
    API::setServices(services);
    ASSERT_TRUE(login().first);
    storeSignIn();
    ASSERT_TRUE(refresh().first);  // applies and stores the new pair
    EXPECT_EQ(API::getStoredToken("api.refreshToken"), API::get_refreshToken());
    // The settings file must not become a substitute for the secret store.
    EXPECT_EQ(storeJson().find(*API::get_refreshToken()), std::string::npos);
    int notices = 0;
    for (const auto& line : traces()) notices += line.find("secret store is not available") != std::string::npos;
    // Several tokens are stored in this test, two by storeSignIn() and the new pair by the
    // refresh, yet the notice is traced once.
    EXPECT_EQ(notices, 1);
}

TEST_F(SignInThreads, ARefusedGrantSignsOutAndAsksForTheSignIn) {
    ASSERT_TRUE(login().first);
    // A 400 with "invalid_grant" is the service's definite refusal of the refresh token, which
    // separates this case from the temporary failures in the next test.
    fake().addFault({{"action", "reply"}, {"status", 400}, {"path", "Token"},
                     {"body", R"({"error":"invalid_grant","error_description":"Expired."})"}});
    std::optional<bool> handled;
    API::refreshTokenOrLogout([&](bool ok) { handled = ok; });
    ASSERT_TRUE(pumpUntil([&] { return handled.has_value(); }));
    // Gives a second dialog, were one queued, the chance to appear before they are counted.
    pump(5);
    EXPECT_FALSE(*handled);
    EXPECT_FALSE(API::get_loggedIn());
    const auto steps = recordedSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "showLoginPopup"), 1);
}

TEST_F(SignInThreads, AServiceErrorOrNoReplyKeepsTheUserSignedIn) {
    // A busy service, a success reply without tokens and a cut connection: none of them says that
    // the refresh token is invalid, so none may sign the user out.
    for (const Json& fault : {Json{{"action", "reply"}, {"status", 503}, {"body", "busy"}, {"path", "Token"}},
                              Json{{"action", "reply"}, {"status", 200}, {"body", "{}"}, {"path", "Token"}},
                              Json{{"action", "dropBeforeStatus"}, {"path", "Token"}}}) {
        // Each round needs a fresh sign-in, because the one before leaves the token state refused.
        ASSERT_TRUE(login().first);
        fake().addFault(fault);
        std::optional<bool> handled;
        API::refreshTokenOrLogout([&](bool ok) { handled = ok; });
        ASSERT_TRUE(pumpUntil([&] { return handled.has_value(); }));
        pump(5);
        EXPECT_FALSE(*handled) << fault.dump();
        EXPECT_TRUE(API::get_loggedIn()) << fault.dump();
        // Refused state: asynchronous authorised requests fail at once until a refresh succeeds.
        bool usable = true;
        API::waitToken([&](bool ok) { usable = ok; });
        EXPECT_FALSE(usable);
        const auto steps = recordedSteps();
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "showLoginPopup"), 0);
        // The cut connection may have left the API offline; the flag is cleared so that it cannot
        // carry over.
        API::set_offline(false);
    }
}

TEST_F(SignInThreads, TwoRefreshesPostOneGrant) {
    ASSERT_TRUE(login().first);
    // Holds the reply back for 200 ms, so the later calls find the grant still in flight.
    fake().addFault({{"action", "delay"}, {"ms", 200}, {"path", "Token"}});
    std::vector<bool> outcomes;
    API::refresh([&](bool ok, const std::optional<std::string>&) { outcomes.push_back(ok); });
    API::refresh([&](bool ok, const std::optional<std::string>&) { outcomes.push_back(ok); });
    // A blocking refresh on a worker while the grant is in flight fails at once and posts nothing.
    std::optional<bool> blocking;
    std::async(std::launch::async, [&] {
        API::refreshBlocked([&](bool ok, const std::optional<std::string>&) { blocking = ok; });
    }).get();
    EXPECT_EQ(blocking, false);
    ASSERT_TRUE(pumpUntil([&] { return outcomes.size() == 2; }));
    // Both callers get the result of the single grant; the second call joins the first instead of
    // starting its own.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
    EXPECT_EQ(targets(), std::vector<std::string>{"POST /Token"});
    EXPECT_TRUE(API::get_loggedIn());
}

TEST_F(SignInThreads, WaitingRequestsAreSentInOrderAfterTheRefresh) {
    ASSERT_TRUE(login().first);
    fake().addFault({{"action", "delay"}, {"ms", 200}, {"path", "Token"}});
    API::refresh();
    std::vector<std::string> handled;
    for (const char* id : {"1", "2", "3"}) {
        const auto done = [&handled, id](const Json&) {
            EXPECT_TRUE(utils::ThreadsUtil::get_isMainThread());
            handled.push_back(id);
        };
        // The same handler serves success and failure: only the completion and its thread matter
        // here, not the reply's content.
        API::folders.getFolderContent.get(std::string(id))->success(done)->error(done);
    }
    EXPECT_TRUE(handled.empty());
    ASSERT_TRUE(pumpUntil([&] { return handled.size() == 3; }));
    // Sent in the order they waited (two workers may then finish them in any order).
    const std::string log = apiLog();
    // Gives the position in the log where the request for this id was started, or npos if it is
    // missing.
    const auto at = [&](const std::string& id) { return log.find("GET " + fake().apiUrl() + "fs/" + id + ": : initiated"); };
    EXPECT_LT(log.find("POST " + fake().baseUrl() + "/Token: : finished"), at("1"));
    EXPECT_LT(at("1"), at("2"));
    EXPECT_LT(at("2"), at("3"));
    // The strict comparisons above put the other positions below this one, so finding the third
    // entry proves that the earlier ones exist too.
    EXPECT_NE(at("3"), std::string::npos);
}

TEST_F(SignInThreads, AFailedBlockingRefreshSignsOutOnTheMainThreadWithoutWaiting) {
    ASSERT_TRUE(login().first);
    // Closing the stores waits for the synchronisation workers, the refreshing worker among them: were the sign-out
    // run on that worker, it would wait for itself.
    std::atomic<bool> workerDone{false};
    std::atomic<bool> closedWhileWorkerRan{false};
    services.closeFileSystems = [&] {
        // Waits at most 2000 times 5 ms, about ten seconds, for the worker to finish. Run on the
        // worker itself, the loop could not see workerDone set and would end with
        // closedWhileWorkerRan true instead of hanging the test.
        for (int i = 0; i < 2000 && !workerDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        closedWhileWorkerRan = !workerDone;
    };
    API::setServices(services);
    fake().addFault({{"action", "reply"}, {"status", 401}, {"path", "Token"}, {"body", "{}"}, {"ms", 300}});
    auto worker = std::async(std::launch::async, [&] {
        std::optional<bool> ok;
        API::refreshTokenOrLogoutBlocked([&](bool value) { ok = value; });
        workerDone = true;
        return ok;
    });
    // Waits until the worker's refresh has marked the token as old, so that the next request falls
    // within it and has to wait.
    pumpUntil([] { return API::get_tokenIsOld(); });
    std::vector<std::string> waited;
    API::folders.getFolders.get()->error([&](const Json& r) { waited.push_back(r["Message"]); });
    // The main thread blocks here without pumping, so the worker can finish only if its call does
    // not depend on the main loop.
    ASSERT_EQ(worker.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(worker.get(), false);
    ASSERT_TRUE(pumpUntil([&] { return !waited.empty() && !API::get_loggedIn(); }));
    pump(5);
    EXPECT_FALSE(closedWhileWorkerRan);
    // The waiting request is answered locally with the denial; the target list below shows that it
    // was not sent.
    EXPECT_EQ(waited, std::vector<std::string>{"Authorization has been denied for this request"});
    const auto steps = recordedSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "showLoginPopup"), 1);
    EXPECT_EQ(targets(), std::vector<std::string>{"POST /Token"});
}

TEST_F(SignInThreads, ABlockingRequestDuringARefreshFailsAtOnce) {
    ASSERT_TRUE(login().first);
    fake().addFault({{"action", "delay"}, {"ms", 300}, {"path", "Token"}});
    API::refresh();
    // The worker's get() returns a request that already holds its result, since a blocking request
    // does not queue behind the refresh.
    const auto request = std::async(std::launch::async, [] { return API::folders.getFolders.get(); }).get();
    EXPECT_EQ(request->result, (Json{{"Message", "Authorization has been denied for this request"}, {"Unauthoirsed", true}}));
    // Lets the delayed refresh finish before the requests are counted; only its grant may have
    // been posted.
    pumpUntil([] { return !API::get_tokenIsOld(); });
    EXPECT_EQ(targets(), std::vector<std::string>{"POST /Token"});
}

} // namespace

namespace {

TEST_F(SignInThreads, SignOutToTheSignInDialogHappensOnceForCallsInQuickSuccession) {
    ASSERT_TRUE(login().first);
    API::logoutToLoginPopup();
    // The second call comes from a worker while the first is still pending, so both threads have
    // to share one scheduled sign-out.
    std::async(std::launch::async, [] { API::logoutToLoginPopup(); }).get();
    EXPECT_TRUE(API::get_loggedIn());  // not before the main thread's timer fires
    pumpUntil([] { return !API::get_loggedIn(); });
    // Keeps the loop running after the sign-out, so that a second one would show up in the counts.
    pump(10);
    const auto steps = recordedSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "showLoginPopup"), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "closeTopPopup"), 1);
}

} // namespace
