#pragma once

#include "platform/Event.h"
#include "platform/Json.h"

namespace store {

// What changed in the settings store: `mutation` is {"key": key, "data": the value put}.
class StoreEvent : public platform::Event {
public:
    static constexpr const char* MUTATION = "mutation";
    static constexpr const char* REFRESH = "refresh";

    StoreEvent(std::string type, platform::Json mutation) : Event(std::move(type)), mutation(std::move(mutation)) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<StoreEvent>(*this); }
    std::string toString() const override { return formatToString("StoreEvent"); }

    platform::Json mutation;
};

} // namespace store
