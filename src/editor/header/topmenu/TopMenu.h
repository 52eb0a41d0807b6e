#pragma once

#include "common/ui/Row.h"
#include "common/ui/components/MenuButton.h"
#include "editor/header/topmenu/NotesButtonHightlight.h"

#include <memory>
#include <string>
#include <vector>

namespace editor::header::topmenu {

// The header's ten icon buttons (new, open, save, save as, pitch view, notes, session planner, export, settings,
// help) with their tooltips. A click bubbles out as "menu_button_click" with the button's id. Save starts
// disabled; the notes highlight lies over the notes button.
class TopMenu : public common::ui::Row {
    PLATFORM_CLASS(TopMenu)
public:
    static constexpr double HEIGHT = 40;

    static std::shared_ptr<TopMenu> create();
    void languageUpdate();
    // Drops the catalogue listener and the tooltips.
    void dispose();

    // Null for an id the menu does not have.
    std::shared_ptr<common::ui::components::MenuButton> button(const std::string& id) const;
    const std::vector<std::shared_ptr<common::ui::components::MenuButton>>& buttons() const { return _buttons; }
    const std::shared_ptr<common::ui::components::MenuButton>& saveButton() const { return _buttons[2]; }
    const std::shared_ptr<common::ui::components::MenuButton>& notesButton() const { return _buttons[5]; }
    const std::shared_ptr<common::ui::components::MenuButton>& exportButton() const { return _buttons[7]; }
    const std::shared_ptr<NotesButtonHightlight>& highlight() const { return _highlight; }

protected:
    TopMenu() = default;
    void init();

private:
    void languageChangeHandler();

    std::vector<std::shared_ptr<common::ui::components::MenuButton>> _buttons;
    std::shared_ptr<NotesButtonHightlight> _highlight;
};

} // namespace editor::header::topmenu
