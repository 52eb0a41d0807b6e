#include "api/API.h"

#include "api/APIFormType.h"
#include "net/TransportIdentity.h"
#include "platform/Scheduler.h"
#include "platform/Trace.h"
#include "platform/net/TransportConfig.h"
#include "platform/net/Url.h"
#include "utils/SharedMutex.h"
#include "utils/SyncClock.h"
#include "utils/ThreadsUtil.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace api {

const namespace_::Account API::account;
const namespace_::Countries API::countries;
const namespace_::CoachingQualifications API::coachingQualifications;
const namespace_::Drills API::drills;
const namespace_::General API::general;
const namespace_::Sessions API::sessions;
const namespace_::Languages API::languages;
const namespace_::Folders API::folders;
const namespace_::Token API::token;
const namespace_::Logs API::logs;
const namespace_::Help API::help;

namespace {

using platform::Json;

constexpr const char* kUserNameKey = "api.userName";
constexpr const char* kAccessTokenKey = "api.accessToken";
constexpr const char* kAccessTokenTimeKey = "api.accessTokenTime";
constexpr const char* kAccessTokenExpirationKey = "api.accessTokenExpiration";
constexpr const char* kRefreshTokenKey = "api.refreshToken";
constexpr const char* kRefreshTokenTimeKey = "api.refreshTokenTime";
constexpr const char* kGrantFailed = "An unknown error occurred.";

struct SignIn {
    std::optional<std::string> userName;
    std::optional<std::string> accessToken;
    std::optional<std::string> refreshToken;
    std::int64_t accessTokenTime = -1;
    std::int64_t accessTokenExpiration = -1;
    std::int64_t refreshTokenTime = -1;
};

// How a refresh grant ended; `refused` when the service turned the grant down (400 or 401).
struct Outcome {
    bool ok = false;
    bool refused = false;
    std::optional<std::string> message;
};
using OutcomeCallback = std::function<void(const Outcome&)>;

struct Client {
    std::mutex mutex;   // guards signIn, services, apiUrl, deviceType, the two queues and memoryTokens
    SignIn signIn;
    ClientServices services;
    std::string apiUrl = API::DEFAULT_API_URL;
    std::string pdfHost = API::DEFAULT_PDF_HOST;
    int deviceType = API::DEVICETYPE_MACOSXPC;
    std::vector<API::WaitHandler> waitTokenHandlers;
    std::vector<OutcomeCallback> joinedRefreshes;  // asynchronous refreshes asked for while a grant was in flight
    std::map<std::string, std::string> memoryTokens;  // when the secret store fails: this run only
    bool secretStoreFailureLogged = false;
    std::atomic<bool> tokenIsOld{false};
    std::atomic<bool> cantRefreshToken{false};
    std::atomic<bool> offline{false};
    std::atomic<bool> reloggedIn{false};
    std::atomic<bool> grantInFlight{false};
    utils::SharedMutex apiMutex;
};

Client& client() {
    static Client c;
    return c;
}

// The pending sign-out to the sign-in dialog; main thread only.
platform::CallLaterHandle& logoutTimer() {
    static platform::CallLaterHandle handle;
    return handle;
}

SignIn signIn() {
    std::lock_guard lock(client().mutex);
    return client().signIn;
}

std::optional<std::string> textMember(const Json& value, const char* name) {
    const Json& m = platform::member(value, name);
    return m.is_string() ? std::optional<std::string>(m.get<std::string>()) : std::nullopt;
}

bool isTokenReply(const Json& reply) {
    return textMember(reply, "access_token") && textMember(reply, "refresh_token") &&
           platform::member(reply, "expires_in").is_number();
}

SettingsAccess* settings() { return API::services().settings.get(); }

Json setting(const std::string& key) { return settings() ? settings()->get(key) : Json(); }
void putSetting(const std::string& key, const Json& value) {
    if (settings()) settings()->put(key, value);
}
void removeSetting(const std::string& key) {
    if (settings()) settings()->remove(key);
}

void call(const std::function<void()>& step) {
    if (step) step();
}

// Runs fn on the main thread: now when already there, else posted (the caller does not wait).
void onMainThread(std::function<void()> fn) {
    if (utils::ThreadsUtil::get_isMainThread()) {
        fn();
        return;
    }
    platform::postToMainThread(std::move(fn));
}

Json grantForm(const std::string& userName, const std::string& refreshToken) {
    return Json{{"refresh_token", refreshToken}, {"userName", userName}, {"grant_type", "refresh_token"}};
}

Outcome judgeGrant(const APIRequest2& request) {
    if (!request.hasError() && isTokenReply(request.result)) return {true, false, std::nullopt};
    Outcome outcome;
    outcome.refused = request.httpStatus == 400 || request.httpStatus == 401;
    if (request.httpStatus != 0) {
        outcome.message = API::t(textMember(request.result, "error_description").value_or(kGrantFailed));
    }
    return outcome;
}

void runJoinedRefreshes(const Outcome& outcome) {
    std::vector<OutcomeCallback> joined;
    {
        std::lock_guard lock(client().mutex);
        joined.swap(client().joinedRefreshes);
    }
    if (joined.empty()) return;
    onMainThread([joined, outcome] {
        for (const auto& callback : joined) callback(outcome);
    });
}

// Steps 6 and 7 of a grant, on the thread where its reply arrived.
void finishGrant(const APIRequest2& request, bool applyInMemory, const OutcomeCallback& callback) {
    const Outcome outcome = judgeGrant(request);
    Client& c = client();
    if (outcome.ok) {
        platform::trace("forceRefresh(): refresh: success");
        API::applyNewToken(request.result, applyInMemory);
        c.grantInFlight = false;
        API::apiSharedUnlock();
        if (callback) callback(outcome);
        runJoinedRefreshes(outcome);
        API::runWaitTokenHandlers(true);
        return;
    }
    platform::trace("forceRefresh(): refresh: error");
    API::apiSharedUnlock();
    // Only a refused grant signs out; a service error or an unreachable service leaves the user signed in.
    if (outcome.refused) onMainThread([] { API::logout(); });
    c.cantRefreshToken = true;
    c.tokenIsOld = false;
    c.grantInFlight = false;
    if (callback) callback(outcome);
    runJoinedRefreshes(outcome);
    API::runWaitTokenHandlers(false);
}

// One grant at a time. Returns false when another is in flight; an asynchronous caller then waits for it.
bool claimGrant(const OutcomeCallback& joinWhenBusy) {
    std::lock_guard lock(client().mutex);
    bool expected = false;
    if (client().grantInFlight.compare_exchange_strong(expected, true)) return true;
    if (joinWhenBusy) client().joinedRefreshes.push_back(joinWhenBusy);
    return false;
}

void startGrant(const std::string& userName, const std::string& refreshToken, bool applyInMemory,
                OutcomeCallback callback, bool blocking) {
    client().tokenIsOld = true;
    platform::trace("forceRefresh()");
    if (!claimGrant(blocking ? OutcomeCallback() : callback)) {
        if (blocking && callback) callback(Outcome{});
        return;
    }
    API::apiSharedLock();
    platform::trace("forceRefresh(): refresh: init");
    auto request = API::token.one.prepareAPIRequest("POST", std::nullopt, grantForm(userName, refreshToken),
                                                   APIFormType::URL_ENCODED);
    if (blocking) {
        request->goBlocked();
        finishGrant(*request, applyInMemory, callback);
        return;
    }
    std::weak_ptr<APIRequest2> weak = request;
    auto finish = [weak, applyInMemory, callback](const Json&) {
        if (const auto r = weak.lock()) finishGrant(*r, applyInMemory, callback);
    };
    request->success(finish)->error(finish)->go();
}

OutcomeCallback adapt(const API::RefreshCallback& callback) {
    if (!callback) return {};
    return [callback](const Outcome& o) { callback(o.ok, o.message); };
}

void refreshWith(const OutcomeCallback& callback, bool blocking) {
    if (API::get_offline()) {
        if (callback) callback({false, false, API::t("Offline")});
        if (!blocking) API::runWaitTokenHandlers(false);
        return;
    }
    const SignIn state = signIn();
    if (API::get_loggedIn()) {
        startGrant(*state.userName, *state.refreshToken, true, callback, blocking);
        return;
    }
    if (callback) callback({false, false, API::t("Could not refresh token, not logged in")});
    if (!blocking) API::runWaitTokenHandlers(false);
    onMainThread([] { API::logout(); });
}

void refreshOrSignOut(const API::WaitHandler& handler, bool blocking) {
    refreshWith(
        [handler](const Outcome& o) {
            if (handler) handler(o.ok);
            if (!o.ok && o.refused) API::logoutToLoginPopup();
        },
        blocking);
}

std::string messageText(const Json& value, bool translate) {
    const auto text = platform::asString(value);
    if (!text) return {};
    return translate ? API::t(*text) : *text;
}

} // namespace

// --- services and settings

void API::setServices(ClientServices services) {
    const auto stored = [&services](const char* key, const char* fallback) {
        const Json value = services.settings ? services.settings->get(key) : Json();
        return value.is_string() ? value.get<std::string>() : std::string(fallback);
    };
    const std::string url = stored(API_URL_KEY, DEFAULT_API_URL);
    std::string pdfHost = stored(PDF_HOST_KEY, DEFAULT_PDF_HOST);
    if (pdfHost.rfind("https://", 0) != 0 || !platform::net::parseUrl(pdfHost)) {
        platform::trace("The PDF host must be an https:// address: " + pdfHost);
        pdfHost = DEFAULT_PDF_HOST;
    }
    while (pdfHost.size() > 8 && pdfHost.back() == '/') pdfHost.pop_back();
    const int deviceType = services.settings
                               ? platform::asInt(services.settings->get(DEVICE_TYPE_KEY), DEVICETYPE_MACOSXPC)
                               : DEVICETYPE_MACOSXPC;
    auto transport = platform::net::transportConfig();
    transport.caBundlePath = stored(CA_BUNDLE_KEY, platform::net::TransportConfig().caBundlePath.c_str());
    platform::net::setTransportConfig(transport);
    net::TransportIdentity::set({services.appVersion, deviceType});
    {
        std::lock_guard lock(client().mutex);
        client().services = std::move(services);
        client().deviceType = deviceType;
        client().pdfHost = pdfHost;
    }
    try {
        set_API_URL(url);
    } catch (const std::invalid_argument& e) {
        platform::trace(e.what());  // the built-in address stays
    }
}

std::string API::get_pdfHost() {
    std::lock_guard lock(client().mutex);
    return client().pdfHost;
}

ClientServices API::services() {
    std::lock_guard lock(client().mutex);
    return client().services;
}

std::string API::get_API_URL() {
    std::lock_guard lock(client().mutex);
    return client().apiUrl;
}

void API::set_API_URL(const std::string& url) {
    const auto parsed = platform::net::parseUrl(url);
    if (url.rfind("https://", 0) != 0 || !parsed || url.back() != '/') {
        throw std::invalid_argument("The web service address must be an https:// address ending in \"/\": " + url);
    }
    std::lock_guard lock(client().mutex);
    client().apiUrl = url;
}

int API::getDeviceTypeId() {
    std::lock_guard lock(client().mutex);
    return client().deviceType;
}

std::string API::t(const std::string& english, const std::optional<std::string>& key) {
    const auto translate = services().translate;
    return translate ? translate(english, key) : english;
}

// --- state

std::int64_t API::get_localTimestamp() { return utils::SyncClock::get().nowSeconds(); }

std::optional<std::string> API::get_userName() { return signIn().userName; }
std::optional<std::string> API::get_accessToken() { return signIn().accessToken; }
std::optional<std::string> API::get_refreshToken() { return signIn().refreshToken; }
std::int64_t API::get_accessTokenTime() { return signIn().accessTokenTime; }
std::int64_t API::get_accessTokenExpiration() { return signIn().accessTokenExpiration; }
std::int64_t API::get_refreshTokenTime() { return signIn().refreshTokenTime; }
bool API::get_tokenIsOld() { return client().tokenIsOld; }
bool API::get_offline() { return client().offline; }
bool API::set_offline(bool value) { return client().offline = value; }
bool API::get_reloggedIn() { return client().reloggedIn; }
bool API::set_reloggedIn(bool value) { return client().reloggedIn = value; }

bool API::get_loggedIn() {
    const SignIn s = signIn();
    return s.userName && s.accessToken && s.refreshToken;
}

bool API::isLoggedIn() { return get_loggedIn() && !get_offline(); }

void API::waitToken(WaitHandler handler) {
    const auto user = get_userName();
    if (get_offline() || client().cantRefreshToken || !get_loggedIn() || !user || user->empty()) {
        handler(false);
        return;
    }
    {
        std::lock_guard lock(client().mutex);
        if (client().tokenIsOld) {
            client().waitTokenHandlers.push_back(std::move(handler));
            return;
        }
    }
    handler(true);
}

void API::runWaitTokenHandlers(bool value) {
    onMainThread([value] {
        for (;;) {
            std::vector<WaitHandler> handlers;
            {
                std::lock_guard lock(client().mutex);
                handlers.swap(client().waitTokenHandlers);
            }
            if (handlers.empty()) return;
            for (const auto& handler : handlers) handler(value);
        }
    });
}

void API::apiSharedLock() { client().apiMutex.lockShared(); }
void API::apiSharedUnlock() { client().apiMutex.unlockShared(); }

// --- sign-in

int API::get_userId() {
    if (!get_loggedIn()) return USERID_NOTLOGGEDIN;
    const Json account = setting("profile.cache.userAccount");
    const Json& info = platform::member(account, "UserInfo");
    if (!info.is_object()) return USERID_NOTLOGGEDIN;
    return platform::asInt(platform::member(info, "id"), 0);
}

void API::login(const std::string& userName, const std::string& password, LoginCallback callback) {
    logout();
    const Json form{{"userName", userName}, {"grant_type", "password"}, {"password", password}};
    token.one.post(std::nullopt, form, APIFormType::URL_ENCODED)
        ->success([userName, callback](const Json& reply) {
            if (!isTokenReply(reply)) {
                callback(false, t(kGrantFailed));
                return;
            }
            const std::int64_t now = get_localTimestamp();
            {
                std::lock_guard lock(client().mutex);
                client().signIn = {userName, textMember(reply, "access_token"), textMember(reply, "refresh_token"),
                                   now, platform::asInt64(reply["expires_in"]), now};
            }
            client().cantRefreshToken = false;
            client().tokenIsOld = false;
            callback(true, std::nullopt);
        })
        ->error([callback](const Json& result) {
            callback(false, t(textMember(result, "error_description").value_or(kGrantFailed)));
        });
}

void API::relogin() {
    const Json storedUser = setting(kUserNameKey);
    SignIn stored;
    if (storedUser.is_string()) stored.userName = storedUser.get<std::string>();
    stored.accessToken = getStoredToken(kAccessTokenKey);
    stored.refreshToken = getStoredToken(kRefreshTokenKey);
    stored.accessTokenTime = platform::asInt64(setting(kAccessTokenTimeKey), 0);
    stored.accessTokenExpiration = platform::asInt64(setting(kAccessTokenExpirationKey), 0);
    stored.refreshTokenTime = platform::asInt64(setting(kRefreshTokenTimeKey), 0);
    const bool complete = stored.userName && stored.accessToken && stored.refreshToken;
    {
        std::lock_guard lock(client().mutex);
        client().signIn = stored;
    }
    if (!complete) {
        set_reloggedIn(false);
        logout();
        return;
    }
    account.userInfo.get()
        ->success([](const Json& reply) {
            if (platform::member(reply, "Success") == Json(true)) putSetting("profile.cache.userAccount", reply);
            reloginInternal();
        })
        ->error([](const Json&) { reloginInternal(); });
}

void API::reloginInternal() {
    set_reloggedIn(true);
    putSetting("isLoggedIn", true);
}

void API::logout() {
    const ClientServices s = services();
    if (s.appendApiLog) {
        try {
            s.appendApiLog(std::string(SIGN_OUT_LOG_LINE) + "\n");
        } catch (const std::exception& e) {
            platform::trace(std::string("logout(): the log line could not be written: ") + e.what());
        }
    }
    call(s.cancelPreload);
    call(s.closeFileSystems);
    removeProfileCache();
    {
        std::lock_guard lock(client().mutex);
        client().signIn = SignIn{};
    }
    removeSetting(kUserNameKey);
    removeStoredToken(kAccessTokenKey);
    removeSetting(kAccessTokenTimeKey);
    removeSetting(kAccessTokenExpirationKey);
    removeStoredToken(kRefreshTokenKey);
    removeSetting(kRefreshTokenTimeKey);
    removeSetting("profileButton.name");
    putSetting("isLoggedIn", false);
}

void API::removeProfileCache() {
    for (const char* key : {"profile.cache.countries", "profile.cache.qualifications", "profile.cache.photo",
                            "profile.cache.logo", "profile.cache.userAccount"}) {
        removeSetting(key);
    }
}

void API::logoutToLoginPopup() {
    onMainThread([] {
        // A later call replaces the pending one, so calls in quick succession sign out once.
        logoutTimer().cancel();
        logoutTimer() = platform::callLater(1, [] { logoutToLoginPopupNow(); });
    });
}

void API::logoutToLoginPopupNow() {
    logoutTimer() = {};
    const ClientServices s = services();
    call(s.closeTopPopup);
    logout();
    call(s.showLoginPopup);
}

void API::applyNewToken(const Json& reply, bool applyInMemory) {
    const std::int64_t now = get_localTimestamp();
    const auto access = textMember(reply, "access_token");
    const auto refreshToken = textMember(reply, "refresh_token");
    const std::int64_t expiration = platform::asInt64(platform::member(reply, "expires_in"));
    if (applyInMemory) {
        std::lock_guard lock(client().mutex);
        client().signIn.accessToken = access;
        client().signIn.accessTokenTime = now;
        client().signIn.accessTokenExpiration = expiration;
        client().signIn.refreshToken = refreshToken;
        client().signIn.refreshTokenTime = now;
    }
    putStoredToken(kAccessTokenKey, access.value_or(std::string()));
    putSetting(kAccessTokenTimeKey, now);
    putSetting(kAccessTokenExpirationKey, expiration);
    putStoredToken(kRefreshTokenKey, refreshToken.value_or(std::string()));
    putSetting(kRefreshTokenTimeKey, now);
    client().cantRefreshToken = false;
    client().tokenIsOld = false;
}

utils::Date API::convertStringToDate(const std::string& text) {
    std::string prepared = text;
    for (char& c : prepared) {
        if (c == 'T') c = ' ';
    }
    prepared = prepared.substr(0, 19);
    if (prepared.size() != 19 && prepared.size() != 10 && prepared.size() != 8) {
        throw std::invalid_argument("Invalid date format : " + prepared);
    }
    return utils::DateUtils::parseRFC3339(prepared);
}

// --- token storage

std::optional<std::string> API::getStoredToken(const std::string& key) {
    const auto secrets = services().secrets;
    if (secrets) {
        if (auto value = secrets->get(key)) return value;
    }
    {
        std::lock_guard lock(client().mutex);
        if (const auto held = client().memoryTokens.find(key); held != client().memoryTokens.end()) return held->second;
    }
    // A token an earlier version left in the settings file moves to the secret store.
    const Json left = setting(key);
    if (!left.is_string()) return std::nullopt;
    putStoredToken(key, left.get<std::string>());
    removeSetting(key);
    return left.get<std::string>();
}

void API::putStoredToken(const std::string& key, const std::string& value) {
    const auto secrets = services().secrets;
    if (secrets && secrets->put(key, value)) return;
    std::lock_guard lock(client().mutex);
    client().memoryTokens[key] = value;
    if (!client().secretStoreFailureLogged) {
        client().secretStoreFailureLogged = true;
        platform::trace("The secret store is not available: the sign-in lasts for this run only");
    }
}

void API::removeStoredToken(const std::string& key) {
    if (const auto secrets = services().secrets) secrets->remove(key);
    {
        std::lock_guard lock(client().mutex);
        client().memoryTokens.erase(key);
    }
    if (!setting(key).is_null()) removeSetting(key);
}

// --- refresh

bool API::isAccessTokenDue(std::int64_t tokenTime, std::int64_t expiration, std::int64_t now) {
    return now >= tokenTime + std::int64_t(std::floor(0.75 * double(expiration)));
}

void API::forceRefresh(const std::string& userName, const std::string& refreshToken, bool applyInMemory,
                       RefreshCallback callback) {
    startGrant(userName, refreshToken, applyInMemory, adapt(callback), false);
}

void API::forceRefreshBlocked(const std::string& userName, const std::string& refreshToken, bool applyInMemory,
                              RefreshCallback callback) {
    startGrant(userName, refreshToken, applyInMemory, adapt(callback), true);
}

void API::refresh(RefreshCallback callback) { refreshWith(adapt(callback), false); }
void API::refreshBlocked(RefreshCallback callback) { refreshWith(adapt(callback), true); }
void API::refreshTokenOrLogout(WaitHandler handler) { refreshOrSignOut(handler, false); }
void API::refreshTokenOrLogoutBlocked(WaitHandler handler) { refreshOrSignOut(handler, true); }

// --- error texts

std::string API::getErrorMessages(const Json& result, bool translate) {
    std::string text;
    const Json& state = platform::member(result, "ModelState");
    if (state.is_object()) {
        for (const auto& [field, messages] : state.items()) {
            if (!messages.is_array()) continue;
            for (const auto& message : messages) {
                if (const auto line = messageText(message, translate); !line.empty() || message.is_string()) {
                    text += line + "\n";
                }
            }
        }
    }
    return text.empty() ? unknownErrorMessage(translate) : text;
}

std::string API::getErrorMessages2(const Json& result, bool translate) {
    std::string text;
    const Json& notifications = platform::member(result, "Notifications");
    if (notifications.is_array()) {
        for (const auto& entry : notifications) {
            std::string line = messageText(platform::member(entry, "Title"), translate);
            const Json& details = platform::member(entry, "Details");
            if (!details.is_null()) {
                if (!line.empty()) line += ": ";
                line += messageText(details, translate);
            }
            if (!line.empty()) text += line + "\n";
        }
    }
    return text.empty() ? unknownErrorMessage(translate) : text;
}

std::string API::getErrorMessages3(const Json& result, bool translate) {
    const std::string text = messageText(platform::member(result, "Message"), translate);
    return text.empty() ? unknownErrorMessage(translate) : text;
}

std::string API::unknownErrorMessage(bool translate) {
    static const std::string english = "An unknown error has occurred.";
    return translate ? t(english, "10033") : english;
}

void API::resetForTests() {
    Client& c = client();
    {
        std::lock_guard lock(c.mutex);
        c.signIn = SignIn{};
        c.waitTokenHandlers.clear();
        c.joinedRefreshes.clear();
        c.memoryTokens.clear();
        c.secretStoreFailureLogged = false;
    }
    c.tokenIsOld = c.cantRefreshToken = c.offline = c.reloggedIn = c.grantInFlight = false;
    logoutTimer().cancel();
}

} // namespace api
