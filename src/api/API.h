#pragma once

#include "api/ClientServices.h"
#include "api/namespace/Account.h"
#include "api/namespace/CoachingQualifications.h"
#include "api/namespace/Countries.h"
#include "api/namespace/Drills.h"
#include "api/namespace/Folders.h"
#include "api/namespace/General.h"
#include "api/namespace/Help.h"
#include "api/namespace/Languages.h"
#include "api/namespace/Logs.h"
#include "api/namespace/Sessions.h"
#include "api/namespace/Token.h"
#include "platform/Json.h"
#include "utils/DateUtils.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace api {

// The application's one web-service client: its base address, the sign-in state with the tokens, the offline
// flag, the token refresh with the requests that wait for it, the request lock and the endpoint groups. Static
// members only. The state is read on any thread; sign-in, sign-out and asynchronous refreshes run on the main
// thread, and whatever a worker finishes for the main thread is posted to it (a worker never waits for it).
class API {
public:
    static constexpr int DEVICETYPE_WINDOWSPC = 1;
    static constexpr int DEVICETYPE_MACOSXPC = 2;
    static constexpr int DEVICETYPE_IPAD = 3;
    static constexpr int DEVICETYPE_TABLET = 4;
    static constexpr int DEVICETYPE_WEB = 5;
    static constexpr int USERID_NOTLOGGEDIN = -1;
    static constexpr int REFRESH_CHECK_INTERVAL = 60000;
    // Settings with built-in defaults.
    static constexpr const char* API_URL_KEY = "api.url";
    static constexpr const char* DEVICE_TYPE_KEY = "api.deviceTypeId";
    static constexpr const char* DEFAULT_API_URL = "https://api.vellora.app/api/";
    static constexpr const char* PDF_HOST_KEY = "pdf.host";
    static constexpr const char* DEFAULT_PDF_HOST = "https://pdf.vellora.app";
    static constexpr const char* CA_BUNDLE_KEY = "net.caBundle";

    using WaitHandler = std::function<void(bool)>;
    using RefreshCallback = std::function<void(bool ok, const std::optional<std::string>& message)>;
    using LoginCallback = std::function<void(bool ok, const std::optional<std::string>& message)>;

    // Registers the neighbours and reads the client's settings (base address, PDF host, CA bundle, device type),
    // keeping the built-in value of any setting that is not usable. Call at start.
    static void setServices(ClientServices services);
    static ClientServices services();

    // Base address and device type.
    static std::string get_API_URL();
    // Throws std::invalid_argument unless the address is https:// and ends in "/".
    static void set_API_URL(const std::string& url);
    static int getDeviceTypeId();
    // The PDF service's https:// address (no trailing "/").
    static std::string get_pdfHost();

    // 15.110: state.
    static std::int64_t get_localTimestamp();
    static std::optional<std::string> get_userName();
    static std::optional<std::string> get_accessToken();
    static std::optional<std::string> get_refreshToken();
    static std::int64_t get_accessTokenTime();
    static std::int64_t get_accessTokenExpiration();
    static std::int64_t get_refreshTokenTime();
    static bool get_tokenIsOld();
    static bool get_loggedIn();
    static bool get_offline();
    static bool set_offline(bool value);
    static bool get_reloggedIn();
    static bool set_reloggedIn(bool value);
    static bool isLoggedIn();
    static void waitToken(WaitHandler handler);
    // Runs the queued handlers on the main thread in arrival order (posted there from a worker).
    static void runWaitTokenHandlers(bool value);
    static void apiSharedLock();
    static void apiSharedUnlock();

    // 15.105: sign-in.
    static int get_userId();
    static void login(const std::string& userName, const std::string& password, LoginCallback callback);
    static void relogin();
    static void reloginInternal();
    // Signs out. Also writes SIGN_OUT_LOG_LINE to api.log, so that a log sent later can leave out the requests
    // of accounts used before.
    static void logout();
    static constexpr const char* SIGN_OUT_LOG_LINE = "[API] ---- signed out ----";
    static void removeProfileCache();
    // Any thread: signs out and shows the sign-in dialog 1 ms later on the main thread; calls in quick succession
    // make one.
    static void logoutToLoginPopup();
    static void logoutToLoginPopupNow();
    static void applyNewToken(const platform::Json& reply, bool applyInMemory = false);
    // A service date text ("T" read as a blank, offsets ignored); throws "Invalid date format : " + text.
    static utils::Date convertStringToDate(const std::string& text);
    static std::optional<std::string> getStoredToken(const std::string& key);
    static void putStoredToken(const std::string& key, const std::string& value);
    static void removeStoredToken(const std::string& key);

    // 15.106: refresh. One grant at a time: a refresh asked for while one is in flight posts nothing; an
    // asynchronous one waits for that grant's outcome, a blocking one fails at once.
    // Due from tokenTime + floor(0.75 * expiration) on, in seconds.
    static bool isAccessTokenDue(std::int64_t tokenTime, std::int64_t expiration, std::int64_t now);
    static void forceRefresh(const std::string& userName, const std::string& refreshToken, bool applyInMemory,
                             RefreshCallback callback);
    static void forceRefreshBlocked(const std::string& userName, const std::string& refreshToken, bool applyInMemory,
                                    RefreshCallback callback);
    static void refresh(RefreshCallback callback = {});
    static void refreshBlocked(RefreshCallback callback = {});
    static void refreshTokenOrLogout(WaitHandler handler = {});
    static void refreshTokenOrLogoutBlocked(WaitHandler handler = {});

    // 15.107: error texts.
    static std::string getErrorMessages(const platform::Json& result, bool translate = true);
    static std::string getErrorMessages2(const platform::Json& result, bool translate = true);
    static std::string getErrorMessages3(const platform::Json& result, bool translate = true);
    static std::string unknownErrorMessage(bool translate = true);

    // A text through language::LanguageManager::t (English when no catalogue is registered).
    static std::string t(const std::string& english, const std::optional<std::string>& key = std::nullopt);

    // Back to the start state (tests).
    static void resetForTests();

    static const namespace_::Account account;
    static const namespace_::Countries countries;
    static const namespace_::CoachingQualifications coachingQualifications;
    static const namespace_::Drills drills;
    static const namespace_::General general;
    static const namespace_::Sessions sessions;
    static const namespace_::Languages languages;
    static const namespace_::Folders folders;
    static const namespace_::Token token;
    static const namespace_::Logs logs;
    static const namespace_::Help help;

    API() = delete;
};

} // namespace api
