#pragma once

#include "common/ui/components/DropDownList.h"
#include "common/ui/components/form/ControlArgs.h"
#include "common/ui/components/form/FormControl.h"

#include <memory>
#include <optional>

namespace common::ui::components::form {

// A drop-down list as a form control: the value is the highlighted record's `data` (nothing without one). The
// host container is handed to the list when the control first reaches the stage. Sends no events of its own.
class DropDownListFormControl : public FormControl {
    PLATFORM_CLASS(DropDownListFormControl)

    static std::shared_ptr<DropDownListFormControl>
    create(double width, double height = 40, std::shared_ptr<platform::DisplayObjectContainer> host = nullptr,
           nlohmann::ordered_json records = nlohmann::ordered_json::array(),
           std::optional<platform::TextFormat> format = std::nullopt);
    // Width, height, host container, records, text format.
    static std::shared_ptr<FormControl> fromArgs(const ControlArgs& args);

    Value get_value() const override;
    // Chooses the first record whose data equals the value (numbers by value); none leaves the choice alone.
    Value set_value(const Value& value) override;

    const nlohmann::ordered_json& get_dataSource() const { return dropDownList_->get_dataSource(); }
    const nlohmann::ordered_json& set_dataSource(nlohmann::ordered_json records);
    const std::shared_ptr<DropDownList>& dropDownList() const { return dropDownList_; }

protected:
    DropDownListFormControl() = default;
    void init(double width, double height, std::shared_ptr<platform::DisplayObjectContainer> host,
              nlohmann::ordered_json records, std::optional<platform::TextFormat> format);

private:
    void addedToStageHandler();

    // Weak: a dialog that hosts its own form's list would otherwise keep itself alive.
    std::weak_ptr<platform::DisplayObjectContainer> hostComponent_;
    std::shared_ptr<DropDownList> dropDownList_;
};

} // namespace common::ui::components::form
