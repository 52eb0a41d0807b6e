#pragma once

#include "platform/Event.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace rightmenu::session {

// A drill picked in the sessions list; `sessionListItemData` is its row record ("path", "label").
class SessionListEvent : public platform::Event {
public:
    static constexpr const char* ITEM_SELECTED = "item-selected";

    SessionListEvent(std::string type, nlohmann::ordered_json sessionListItemData)
        : Event(std::move(type), true, true), sessionListItemData(std::move(sessionListItemData)) {}
    std::unique_ptr<platform::Event> clone() const override { return std::make_unique<SessionListEvent>(*this); }

    nlohmann::ordered_json sessionListItemData;
};

} // namespace rightmenu::session
