/*
 * Carries the status code, headers and URL of an HTTP response as an event.
 */
#pragma once

#include "platform/Event.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {

class HttpStatusEvent : public Event {
public:
    static constexpr const char* HTTP_STATUS = "httpStatus";
    static constexpr const char* HTTP_RESPONSE_STATUS = "httpResponseStatus";

    explicit HttpStatusEvent(std::string type, int status = 0, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), status(status) {}

    // Copies the whole object, including headers and responseUrl, which the constructor leaves
    // empty for the creator to fill in.
    std::unique_ptr<Event> clone() const override { return std::make_unique<HttpStatusEvent>(*this); }
    std::string toString() const override { return formatToString("HttpStatusEvent", "status=" + std::to_string(status)); }

    // Stays 0 when no code is passed.
    int status;
    // In the order received.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string responseUrl;
};

} // namespace platform
