#pragma once

#include "platform/Event.h"

#include <memory>

namespace components::editor::base {

class PitchObject;

// An object on the pitch became selected, or the pitch dropped its selection (then without an object).
class PitchObjectEvent : public platform::Event {
public:
    static constexpr const char* SELECT = "pitch_object_select";
    static constexpr const char* DESELECT = "pitch_object_deselect";

    PitchObjectEvent(std::string type, std::shared_ptr<PitchObject> pitchObject)
        : Event(std::move(type), true, true), pitchObject(std::move(pitchObject)) {}
    std::unique_ptr<platform::Event> clone() const override { return std::make_unique<PitchObjectEvent>(*this); }

    std::shared_ptr<PitchObject> pitchObject;
};

} // namespace components::editor::base
