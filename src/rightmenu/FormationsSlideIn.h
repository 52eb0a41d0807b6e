/*
 * Declares a panel section whose parts exist only after init(), which is why the constructor is
 * protected and objects come from create(). The labels, the point lists and the buttons are three
 * arrays of four that share one index.
 */
#pragma once

#include "platform/TextField.h"
#include "rightmenu/common/SlideIn.h"
#include "rightmenu/formations/FormationButton.h"
#include "rightmenu/players/PlayerOptionsGroup.h"

#include <array>
#include <memory>
#include <string>

namespace rightmenu {

// The formations section: four formation buttons, the "SUBS" label and the substitutes' look editor.
class FormationsSlideIn : public common::SlideIn {
    PLATFORM_CLASS(FormationsSlideIn)

    static constexpr double FORMATION_BUTTON_HEIGHT = 45;
    static constexpr double FORMATION_BUTTON_PADDING = 10;
    static constexpr double SIDE_PADDING = 20;

    static std::shared_ptr<FormationsSlideIn> create(double width, double height);

    void resize(Size width, Size height) override;
    // Removes the "SUBS" label's language callback.
    void dispose();
    // The index is not checked and must be 0 to 3, in the order of FORMATIONS_LABELS.
    const std::shared_ptr<formations::FormationButton>& formation(std::size_t index) const {
        return _formations[index];
    }
    const std::shared_ptr<platform::TextField>& subsTextField() const { return _subsTextField; }

    std::array<std::string, 4> FORMATIONS_LABELS;
    // Entry i is the same point list that button i carries as its formationData.
    std::array<formations::FormationButton::Formation, 4> FORMATIONS;
    std::shared_ptr<players::PlayerOptionsGroup> _playerOptionsGroup;

protected:
    FormationsSlideIn(double width, double height) : SlideIn(width, height) {}
    void init();

private:
    std::array<std::shared_ptr<formations::FormationButton>, 4> _formations;
    std::shared_ptr<platform::TextField> _subsTextField;
    // Id under which init() registers the label's language callback; dispose() removes the
    // callback by it.
    std::string _languageId;
};

} // namespace rightmenu
