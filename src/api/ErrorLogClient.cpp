/*
 * Carries the error reporting service over to the API class: a crash record goes out as a PUT, and
 * the error texts come from the API functions of the same names.
 */
#include "api/ErrorLogClient.h"

#include "api/API.h"

namespace api {

void ErrorLogClient::submitCrash(const platform::Json& record, Handler onSuccess, Handler onError) {
    API::logs.submitCrash.put(std::nullopt, record)
        ->success([onSuccess](const Json& reply) {
            // Either handler may be empty; that outcome is then dropped without a call.
            if (onSuccess) onSuccess(reply);
        })
        ->error([onError](const Json& result) {
            if (onError) onError(result);
        });
}

std::string ErrorLogClient::getErrorMessages(const platform::Json& result) { return API::getErrorMessages(result); }

std::string ErrorLogClient::getErrorMessages2(const platform::Json& reply) { return API::getErrorMessages2(reply); }

std::string ErrorLogClient::getErrorMessages3(const platform::Json& result) { return API::getErrorMessages3(result); }

} // namespace api
