#pragma once

#include "platform/Json.h"
#include "utils/ErrorServices.h"
#include "utils/Trace.h"

#include <memory>
#include <optional>
#include <string>

namespace utils {

// Error reports to the web service's log entity and cloud-error notices for background work. Any thread.
class Error {
public:
    static constexpr const char* unknownErrorText = "An unknown error has occurred.";

    // Traces "error details", then sends a LogRecord {UserEmail, LogMessage, LogLevel 4, Timestamp}.
    static void reportError(const std::string& error, const std::optional<std::string>& details,
                            const PositionRecord& pos);
    // Traces "error details" and, unless silent, shows it in a "Cloud Error" toast.
    static void notifyCloudError(const std::string& error, bool silent, const std::optional<std::string>& details,
                                 const PositionRecord& pos);
    // The unknown-error text (translated or English) becomes a report; anything else a notice without the details.
    static void notifyCloudErrorOrReport(const std::string& error, bool silent,
                                         const std::optional<std::string>& details, const PositionRecord& pos);
    // The same from a failed request's result (null allowed): its error text, `Unauthoirsed` as the silent flag,
    // `Request` as the details.
    static void notifyCloudErrorMessage2(const platform::Json& result, const PositionRecord& pos);
    static void notifyCloudErrorMessage3(const platform::Json& result, const PositionRecord& pos);
    static void notifyCloudErrorOrReportMessage2(const platform::Json& result, const PositionRecord& pos);
    static void notifyCloudErrorOrReportMessage3(const platform::Json& result, const PositionRecord& pos);

    // The installed translation of a keyed text; the English text when none is installed.
    static std::string translated(const std::string& english, const std::string& key);
    // Queues an alert toast through the installed toasts; nothing when none is installed.
    static void addAlert(const std::string& caption, const std::string& message);

    // The record sent for an error text, built now on this thread.
    static platform::Json logRecord(const std::string& error);
    // Sends the record of a crash: the OS line, then the crash kit's report text (which holds the stack).
    static void reportCrash(const std::string& report, const PositionRecord& pos);
    static platform::Json crashRecord(const std::string& report);

    static void setSettings(std::shared_ptr<ErrorSettings> settings);
    static void setTranslation(std::shared_ptr<ErrorTranslation> translation);
    static void setToasts(std::shared_ptr<ErrorToasts> toasts);
    static void setLogService(std::shared_ptr<ErrorLogService> service);
};

} // namespace utils
