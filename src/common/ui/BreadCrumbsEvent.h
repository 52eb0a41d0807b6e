#pragma once

#include "platform/Event.h"

#include <string>

namespace common::ui {

// A click on one segment of a path bar, with that segment's path; does not bubble.
class BreadCrumbsEvent : public platform::Event {
public:
    static constexpr const char* CLICK = "CLICK";
    BreadCrumbsEvent(std::string type, std::string filePath) : Event(std::move(type)), filePath(std::move(filePath)) {}
    std::string filePath;
};

} // namespace common::ui
