/*
 * Lets a clickable label sit among form controls, with reads and writes of its value that leave no
 * trace, while the label has its own accessors.
 */
#pragma once

#include "common/ui/components/form/FormControl.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <string>

namespace common::ui::components {

// A line of clickable text: one mouse target with the hand cursor; it holds no value.
class TextLink : public form::FormControl {
    PLATFORM_CLASS(TextLink)

    static std::shared_ptr<TextLink> create(const std::string& label, double width, double height,
                                            double padding = 5);

    Value get_value() const override { return ""; }
    // Nothing is stored: after writing "x", get_value() still gives "".
    Value set_value(const Value& value) override { return value; }
    void dispose() override {}
    // Asked for by draw(), so an override sets the look when the field is made.
    virtual platform::TextFormat getTextFormat() const;
    const std::string& get_label() const { return label_; }
    std::string set_label(const std::string& label);

protected:
    TextLink() = default;
    void draw();

private:
    double width_ = 0, height_ = 0, padding_ = 5;
    std::shared_ptr<platform::TextField> text_;
    std::string label_;
};

} // namespace common::ui::components
