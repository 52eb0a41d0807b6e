#pragma once

#include "platform/Event.h"

#include <memory>
#include <string>

namespace popups::account::formsv2 {

// What the profile form tells its popup: its lists and pictures are loaded (or failed), or the coach signed out.
class ProfileFormEvent : public platform::Event {
public:
    static constexpr const char* LOADING_FINISHED = "loading_finished";
    static constexpr const char* LOGOUT = "logout";

    explicit ProfileFormEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<ProfileFormEvent>(*this); }
};

} // namespace popups::account::formsv2
