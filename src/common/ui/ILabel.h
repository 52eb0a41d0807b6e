#pragma once

#include <string>

namespace common::ui {

// A caption that can be read and replaced, whatever kind of label shows it.
class ILabel {
public:
    virtual ~ILabel() = default;
    virtual std::string get_caption() const = 0;
    virtual std::string set_caption(const std::string& caption) = 0;
};

} // namespace common::ui
