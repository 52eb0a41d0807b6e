#pragma once

#include "platform/DisplayObject.h"
#include "platform/TextFormat.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace common::ui::components::form {

class FormControl;

// The positional argument list a form group builds its control from. Each entry is nothing, a number, a
// Boolean, a text, a JSON value, a display object or a text format; a missing or mistyped entry takes the
// control's default.
class ControlArgs {
public:
    using Arg = std::variant<std::monostate, double, bool, std::string, nlohmann::ordered_json,
                             std::shared_ptr<platform::DisplayObject>, platform::TextFormat>;

    ControlArgs() = default;
    ControlArgs(std::initializer_list<Arg> args) : args_(args) {}
    explicit ControlArgs(std::vector<Arg> args) : args_(std::move(args)) {}

    std::size_t size() const { return args_.size(); }
    std::optional<double> number(std::size_t i) const { return get<double>(i); }
    double number(std::size_t i, double fallback) const { return number(i).value_or(fallback); }
    std::optional<bool> flag(std::size_t i) const { return get<bool>(i); }
    std::optional<std::string> text(std::size_t i) const { return get<std::string>(i); }
    std::optional<nlohmann::ordered_json> json(std::size_t i) const { return get<nlohmann::ordered_json>(i); }
    std::shared_ptr<platform::DisplayObject> object(std::size_t i) const {
        return get<std::shared_ptr<platform::DisplayObject>>(i).value_or(nullptr);
    }
    std::optional<platform::TextFormat> format(std::size_t i) const { return get<platform::TextFormat>(i); }

private:
    template <class T> std::optional<T> get(std::size_t i) const {
        if (i >= args_.size()) return std::nullopt;
        if (const T* v = std::get_if<T>(&args_[i])) return *v;
        return std::nullopt;
    }
    std::vector<Arg> args_;
};

// A control class as a form group is given it: builds the control from an argument list.
using ControlFactory = std::function<std::shared_ptr<FormControl>(const ControlArgs&)>;

} // namespace common::ui::components::form
