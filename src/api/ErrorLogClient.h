#pragma once

#include "utils/ErrorServices.h"

namespace api {

// The web-service side of error reports: "Logs/SubmitCrash" and the error texts, for utils::Error.
class ErrorLogClient : public utils::ErrorLogService {
public:
    void submitCrash(const platform::Json& record, Handler onSuccess, Handler onError) override;
    std::string getErrorMessages(const platform::Json& result) override;
    std::string getErrorMessages2(const platform::Json& reply) override;
    std::string getErrorMessages3(const platform::Json& result) override;
};

} // namespace api
