#pragma once

#include "platform/Sprite.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace common::ui::components::form {

// The base of every input that can stand in a form: one dynamic value and one placeholder through overridable
// operations, and (unless told otherwise) `dispose` once when it first leaves the stage.
class FormControl : public platform::Sprite {
    PLATFORM_CLASS(FormControl)

    using Value = nlohmann::ordered_json;

    static std::shared_ptr<FormControl> create(bool autoDispose = true);

    virtual Value get_value() const { return 0; }
    virtual Value set_value(const Value&) { return 0; }
    virtual std::string get_placeholder() const { return ""; }
    virtual std::string set_placeholder(const std::string& placeholder) { return placeholder; }
    virtual void dispose() {}
    void removedFromStageHandler();

protected:
    FormControl() = default;
    void init(bool autoDispose);
};

} // namespace common::ui::components::form
