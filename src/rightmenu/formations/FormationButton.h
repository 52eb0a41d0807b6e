#pragma once

#include "common/ui/components/Component.h"
#include "platform/Geometry.h"
#include "platform/TextField.h"

#include <memory>
#include <string>
#include <vector>

namespace rightmenu::formations {

// A rounded button with a formation's label; a click raises DRAW_FORMATION carrying `formationData` itself.
// It goes inert for good once it has left the stage.
class FormationButton : public ::common::ui::components::Component {
    PLATFORM_CLASS(FormationButton)

    using Formation = std::shared_ptr<const std::vector<platform::Point>>;

    static constexpr std::uint32_t BG_COLOR = 0x555555;
    static constexpr double CORNER = 8;

    static std::shared_ptr<FormationButton> create(double width, double height);

    std::string get_label() const { return _textField->text(); }
    std::string set_label(const std::string& value);
    void resize(Size width, Size height) override;

    Formation formationData;

protected:
    FormationButton(double width, double height) : Component(width, height) {}
    void init();

private:
    void onClick();
    void onRemovedFromStage();

    std::shared_ptr<platform::TextField> _textField;
};

} // namespace rightmenu::formations
