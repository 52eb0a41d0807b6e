#pragma once

#include "platform/Json.h"

#include <functional>
#include <string>

namespace utils {

// What error reports and cloud-error notices use of other subsystems, each plugged in by its owner at start-up
// (tests plug in fakes). Every operation may be called from any thread.

class ErrorSettings {
public:
    virtual ~ErrorSettings() = default;
    // The settings value under the key; null when there is none.
    virtual platform::Json get(const std::string& key) = 0;
};

class ErrorTranslation {
public:
    virtual ~ErrorTranslation() = default;
    // The text in the current language for the decimal text key, else the English text.
    virtual std::string t(const std::string& english, const std::string& key) = 0;
};

class ErrorToasts {
public:
    virtual ~ErrorToasts() = default;
    // Queues an alert toast; returns at once.
    virtual void addAlert(const std::string& caption, const std::string& message) = 0;
};

class ErrorLogService {
public:
    using Handler = std::function<void(const platform::Json&)>;
    virtual ~ErrorLogService() = default;
    // A PUT of the record as JSON on "Logs/SubmitCrash": asynchronous on the main thread (handlers run later there),
    // synchronous on any other thread (handlers run before it returns). onSuccess gets the parsed reply, onError the
    // failed request's result.
    virtual void submitCrash(const platform::Json& record, Handler onSuccess, Handler onError) = 0;
    // The web-service client's error texts of a failed request's result or reply (null allowed), translated.
    virtual std::string getErrorMessages(const platform::Json& result) = 0;
    virtual std::string getErrorMessages2(const platform::Json& reply) = 0;
    virtual std::string getErrorMessages3(const platform::Json& result) = 0;
};

} // namespace utils
