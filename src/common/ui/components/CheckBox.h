#pragma once

#include "common/ui/components/form/FormControl.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <memory>
#include <optional>
#include <string>

namespace common::ui::components {

// A yes-or-no form control: a rounded box with a mark, an optional one-line label and an invisible hit area
// around both. A click toggles it (while enabled) and raises "change"; setting the value raises nothing.
class CheckBox : public form::FormControl {
    PLATFORM_CLASS(CheckBox)

    static constexpr int TYPE_BLACK = 0;
    static constexpr int TYPE_WHITE = 1;
    static constexpr double PADDING = 5;

    static std::shared_ptr<CheckBox> create(std::optional<std::string> label, double width = 0, double height = 0,
                                            bool checked = false, int type = TYPE_BLACK,
                                            std::optional<platform::TextFormat> textFormat = {},
                                            bool autoDispose = true);

    Value get_value() const override { return _checkerShape->visible(); }
    // Ignored while disabled; null counts as false.
    Value set_value(const Value& value) override;
    void dispose() override;
    std::string set_label(const std::string& label);
    bool get_enabled() const { return enabled; }
    bool set_enabled(bool value);
    void toggle() { set_value(!get_value().get<bool>()); }
    virtual double getCheckBoxWidth() const { return 16; }
    virtual double getCheckBoxHeight() const { return 16; }
    virtual platform::TextFormat getTextFormat() const;
    void draw(double width, double height, bool hasLabel, int type, std::optional<platform::TextFormat> textFormat);
    void drawBg(double y, double width);
    void addEventListeners();
    void clickHandler();
    void overHandler();
    void outHandler();

    bool enabled = true;
    std::shared_ptr<platform::Shape> _border;
    std::shared_ptr<platform::Shape> _checkerShape;
    std::shared_ptr<platform::Shape> _checkerHoverShape;
    double _height = 0;
    std::shared_ptr<platform::TextField> _text;

protected:
    CheckBox() = default;
    void init(std::optional<std::string> label, double width, double height, bool checked, int type,
              std::optional<platform::TextFormat> textFormat, bool autoDispose);

private:
    bool labelSizesItself_ = false;
};

} // namespace common::ui::components
