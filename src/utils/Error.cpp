/*
 * Sends error and crash records to the log service and shows cloud-error notices, using services
 * that are installed at run time in one global guarded by a mutex. Operations copy the service
 * pointers under the lock and call the services without it. A missing service is tolerated: texts
 * stay English, toasts are dropped and a report leaves only trace lines. Notices built from a
 * request's result first get their error text from the log service, then take the same path as
 * direct ones.
 */
#include "utils/Error.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/SystemInfo.h"

#include <cmath>
#include <ctime>
#include <mutex>

namespace utils {
namespace {

struct Services {
    std::shared_ptr<ErrorSettings> settings;
    std::shared_ptr<ErrorTranslation> translation;
    std::shared_ptr<ErrorToasts> toasts;
    std::shared_ptr<ErrorLogService> logService;
};

std::mutex g_servicesMutex;
Services g_services;

// Returns a copy, so the services stay alive for the caller even if a setter replaces them
// meanwhile. Calling them after the lock is released also lets a service call back into Error; the
// mutex is not recursive, so that would otherwise deadlock.
Services services() {
    std::lock_guard lock(g_servicesMutex);
    return g_services;
}

// The member pointer picks the slot to replace. Installing null empties it and brings back the
// behaviour without that service.
template <class T>
void install(std::shared_ptr<T> Services::*slot, std::shared_ptr<T> service) {
    std::lock_guard lock(g_servicesMutex);
    g_services.*slot = std::move(service);
}

std::string translate(const Services& s, const std::string& english, const std::string& key) {
    return s.translation ? s.translation->t(english, key) : english;
}

std::string withDetails(const std::string& error, const std::optional<std::string>& details) {
    return details ? error + " " + *details : error;
}

// Without a UserInfo the record carries "(guess user)"; with one that has no email it carries JSON
// null; an email that is not a string is sent as its JSON text.
platform::Json userEmail(const Services& s) {
    const platform::Json account = s.settings ? s.settings->get("profile.cache.userAccount") : platform::Json();
    const platform::Json& info = platform::member(account, "UserInfo");
    if (info.is_null()) return "(guess user)";
    const platform::Json& email = platform::member(info, "email");
    if (email.is_null()) return nullptr;
    if (const auto text = platform::asString(email)) return *text;
    return platform::writeJson(email);
}

// Local time as "YYYY-MM-DD HH:MM:SS".
std::string timestamp() {
    const auto now = static_cast<std::time_t>(std::floor(platform::Clock::nowMs() / 1000));
    std::tm local{};
    // localtime_r fills the caller's own buffer, where localtime would share a static one between
    // reporting threads.
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

// The trace line is written even for a silent notice or when no toasts are installed; silent holds
// back the toast alone.
void showNotice(const Services& s, const std::string& error, bool silent, const PositionRecord& pos) {
    trace(pos, error);
    if (!silent && s.toasts) s.toasts->addAlert(translate(s, "Cloud Error", "20025"), error);
}

using ErrorText = std::string (ErrorLogService::*)(const platform::Json&);
using Notice = void (*)(const std::string&, bool, const std::optional<std::string>&, const PositionRecord&);

// A failed request's result (null allowed) as a notice: its error text, `Unauthoirsed` as the silent flag and
// `Request` as the details.
void noticeFromResult(const platform::Json& result, ErrorText errorText, Notice notice, const PositionRecord& pos) {
    const Services s = services();
    // Without a log service nothing can read the result, so the unknown-error text stands in. The
    // report variant recognises that text and turns the notice into a report.
    const std::string error =
        s.logService ? (*s.logService.*errorText)(result) : translate(s, Error::unknownErrorText, "10033");
    notice(error, platform::isTruthy(platform::member(result, "Unauthoirsed")),
           platform::asString(platform::member(result, "Request")), pos);
}

// A PUT on "Logs/SubmitCrash"; a refused or failed one leaves a trace line at pos.
void submit(const platform::Json& record, const PositionRecord& pos) {
    const auto service = services().logService;
    if (!service) {
        trace(pos, ": submitCrash: ", "no web-service client");
        return;
    }
    // Both callbacks hold their own copies of the service and the position, so they stay valid if
    // they run after this function has returned or another service is installed. The first handles
    // a reply, which may still lack Success; the second handles a failed request.
    service->submitCrash(
        record,
        [service, pos](const platform::Json& reply) {
            if (platform::isTruthy(platform::member(reply, "Success"))) return;
            trace(pos, ": submitCrash: ", service->getErrorMessages2(reply));
        },
        [service, pos](const platform::Json& result) {
            trace(pos, ": submitCrash: ", service->getErrorMessages(result));
        });
}

} // namespace

platform::Json Error::logRecord(const std::string& error) {
    platform::Json record;
    record["UserEmail"] = userEmail(services());
    record["LogMessage"] = platform::SystemInfo::osVersionText() + "\n" + error + "\n" + platform::captureStackText(1);
    record["LogLevel"] = 4;
    record["Timestamp"] = timestamp();
    return record;
}

void Error::reportError(const std::string& error, const std::optional<std::string>& details,
                        const PositionRecord& pos) {
    const std::string text = withDetails(error, details);
    trace(pos, text);
    // A failed send is traced at reportError itself, which tells it apart from the error traced
    // above at the caller's position.
    submit(logRecord(text), here("utils.Error", "reportError"));
}

// Takes no stack here, unlike logRecord: it would show the code that sends the report, not the
// code that crashed.
platform::Json Error::crashRecord(const std::string& report) {
    platform::Json record;
    record["UserEmail"] = userEmail(services());
    record["LogMessage"] = platform::SystemInfo::osVersionText() + "\n" + report;
    record["LogLevel"] = 4;
    record["Timestamp"] = timestamp();
    return record;
}

// The report is not traced; pos serves just the lines that submit writes when sending fails.
void Error::reportCrash(const std::string& report, const PositionRecord& pos) {
    submit(crashRecord(report), pos);
}

void Error::notifyCloudError(const std::string& error, bool silent, const std::optional<std::string>& details,
                             const PositionRecord& pos) {
    // The details are joined on before the call, so both the trace line and the toast carry them.
    showNotice(services(), withDetails(error, details), silent, pos);
}

void Error::notifyCloudErrorOrReport(const std::string& error, bool silent, const std::optional<std::string>& details,
                                     const PositionRecord& pos) {
    const Services s = services();
    // The text may arrive translated or as the English constant, so both are compared. The match
    // is exact: an unknown-error text with anything added to it is shown as a notice.
    if (error == translate(s, unknownErrorText, "10033") || error == unknownErrorText) {
        reportError(error, details, pos);
        return;
    }
    showNotice(s, error, silent, pos);
}

// This and the next three differ in two choices: which service method reads the result, and
// whether an unknown error may become a report.
void Error::notifyCloudErrorMessage2(const platform::Json& result, const PositionRecord& pos) {
    noticeFromResult(result, &ErrorLogService::getErrorMessages2, &notifyCloudError, pos);
}

void Error::notifyCloudErrorMessage3(const platform::Json& result, const PositionRecord& pos) {
    noticeFromResult(result, &ErrorLogService::getErrorMessages3, &notifyCloudError, pos);
}

void Error::notifyCloudErrorOrReportMessage2(const platform::Json& result, const PositionRecord& pos) {
    noticeFromResult(result, &ErrorLogService::getErrorMessages2, &notifyCloudErrorOrReport, pos);
}

void Error::notifyCloudErrorOrReportMessage3(const platform::Json& result, const PositionRecord& pos) {
    noticeFromResult(result, &ErrorLogService::getErrorMessages3, &notifyCloudErrorOrReport, pos);
}

void Error::setSettings(std::shared_ptr<ErrorSettings> settings) {
    install(&Services::settings, std::move(settings));
}

void Error::setTranslation(std::shared_ptr<ErrorTranslation> translation) {
    install(&Services::translation, std::move(translation));
}

std::string Error::translated(const std::string& english, const std::string& key) {
    return translate(services(), english, key);
}

// Shows both texts as given; a caller that wants them translated does so first.
void Error::addAlert(const std::string& caption, const std::string& message) {
    const Services s = services();
    if (s.toasts) s.toasts->addAlert(caption, message);
}

void Error::setToasts(std::shared_ptr<ErrorToasts> toasts) {
    install(&Services::toasts, std::move(toasts));
}

// Submissions already under way keep the service they started with; later ones use the new one.
void Error::setLogService(std::shared_ptr<ErrorLogService> service) {
    install(&Services::logService, std::move(service));
}

} // namespace utils
