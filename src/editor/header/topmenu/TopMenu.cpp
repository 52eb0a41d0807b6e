/*
 * Builds the menu from one table that holds each button's id, icon, width, tooltip and initial
 * state. init creates the buttons, hands them to the row, places the highlight and then subscribes
 * to language changes. Each change runs languageUpdate again, which sets the tooltips from the
 * same table, so a button and its table entry must keep the same index. dispose undoes the
 * subscription and the tooltips.
 */
#include "editor/header/topmenu/TopMenu.h"

#include "language/LanguageManager.h"
#include "managers/ToolTipManager.h"
#include "platform/Listener.h"

#include <algorithm>

namespace editor::header::topmenu {

namespace {

struct Entry {
    const char* id;
    const char* icon;
    double width;
    const char* tip;
    const char* key;
    bool disabled;
};

// The order is the order on screen, and saveButton, notesButton and exportButton pick indices 2, 5
// and 7. Inserting or moving an entry means adjusting those accessors too.
constexpr Entry kEntries[] = {
    {"new", "assets:icon_new", 56, "New", "23", false},
    {"open", "assets:icon_open", 56, "Open", "24", false},
    {"save", "assets:icon_save", 64, "Save", "25", true},
    {"save_as", "assets:icon_saveas", 56, "Save As", "26", false},
    {"pitch", "assets:icon_pitch", 64, "Pitch Angles - 3D / 2D", "32", false},
    {"notes", "assets:icon_notes", 58, "Training / Match Notes", "34", false},
    {"session_planner", "assets:icon_sessionplanner", 52, "Session Planner", "35", false},
    {"export", "assets:icon_export", 56, "Export Options", "609", false},
    {"settings", "assets:icon_settings", 56, "Settings", "210", false},
    {"help", "assets:icon_help", 52, "Help", "211", false},
};
constexpr std::size_t kCount = std::size(kEntries);

} // namespace

std::shared_ptr<TopMenu> TopMenu::create() {
    auto menu = std::shared_ptr<TopMenu>(new TopMenu());
    menu->init();
    return menu;
}

void TopMenu::init() {
    _highlight = NotesButtonHightlight::create();
    _buttons.resize(kCount);
    // Creation runs from the last entry to the first, but each button is stored at its table
    // index, so the row still receives them in table order.
    for (std::size_t i = kCount; i-- > 0;) {
        const auto& e = kEntries[i];
        _buttons[i] = common::ui::components::MenuButton::create(e.width, HEIGHT, e.id, e.icon, e.disabled);
    }
    const Items items(_buttons.begin(), _buttons.end());
    Ordered::init(&items, {}, {}, 0, 1, 0, {}, {}, 0);
    // The x is copied once, after the row has taken its buttons, and is not updated later. Adding
    // the highlight after them puts it on top of the notes button.
    _highlight->setX(notesButton()->x());
    _highlight->set_visible(false);
    addChild(_highlight);
    language::LanguageManager::getInstance()->addEventListener(
        language::LanguageManager::CHANGE, platform::listener(this, &TopMenu::languageChangeHandler));
    languageUpdate();
}

std::shared_ptr<common::ui::components::MenuButton> TopMenu::button(const std::string& id) const {
    const auto it = std::find_if(_buttons.begin(), _buttons.end(), [&](const auto& b) { return b->_id == id; });
    return it == _buttons.end() ? nullptr : *it;
}

void TopMenu::languageUpdate() {
    auto* tips = managers::ToolTipManager::getInstance();
    for (std::size_t i = 0; i < kCount; ++i)
        tips->add(_buttons[i], language::LanguageManager::t(kEntries[i].tip, kEntries[i].key));
}

void TopMenu::languageChangeHandler() { languageUpdate(); }

void TopMenu::dispose() {
    language::LanguageManager::getInstance()->removeEventListener(
        language::LanguageManager::CHANGE, platform::listener(this, &TopMenu::languageChangeHandler));
    auto* tips = managers::ToolTipManager::getInstance();
    for (const auto& b : _buttons) tips->remove(b);
    // Hiding the highlight also removes its frame listener.
    _highlight->set_visible(false);
}

} // namespace editor::header::topmenu
