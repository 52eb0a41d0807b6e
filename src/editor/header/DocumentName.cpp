/*
 * Shows the drill's name in the header and keeps it right through drill changes and language
 * switches. The last name is held outside the label, in shownName, so a label built later starts
 * with it. Both the drill event and the language callback end in set_caption, and destroy must run
 * before a label is dropped to end both registrations.
 */
#include "editor/header/DocumentName.h"

#include "constants/Typography.h"
#include "drill/DrillData.h"
#include "language/LanguageManager.h"
#include "platform/Listener.h"

#include <algorithm>
#include <optional>

namespace editor::header {

namespace {
constexpr const char* kDrillChanged = "drill_changed";
// The name of the drill loaded or saved last, kept across the labels a rebuild makes; none for a new drill.
std::optional<std::string> shownName;
}

// Set-up waits until a shared_ptr owns the label, because shared_from_this cannot be used inside
// the constructor.
std::shared_ptr<DocumentName> DocumentName::create(int width) {
    auto label = std::shared_ptr<DocumentName>(new DocumentName());
    label->init(width);
    return label;
}

void DocumentName::init(int width) {
    Label::init("untitled", constants::Typography::getDocumentName(), width, HEIGHT, BACKGROUND, 1, 0, false, "left",
                "middle");
    if (get_paddingLeft() != PADDING_LEFT) set_paddingLeft(PADDING_LEFT);
    // The padding lies inside the width the header gives: the name ends where the label does.
    textField->setWidth(std::max(0.0, width - PADDING_LEFT));
    drill::DrillData::get_events().addEventListener(kDrillChanged,
                                                    platform::listener(this, &DocumentName::onDrillChanged));
    _languageId = language::LanguageManager::instanceId();
    followLanguage();
}

void DocumentName::reset() {
    shownName.reset();
    followLanguage();
}

void DocumentName::followLanguage() {
    // Held weakly so that the registered callback does not keep a replaced label alive.
    std::weak_ptr<DocumentName> weak = std::static_pointer_cast<DocumentName>(shared_from_this());
    language::LanguageManager::ll(
        [weak] {
            if (const auto label = weak.lock())
                label->set_caption(shownName ? *shownName : language::LanguageManager::t("untitled", "140"));
        },
        true, _languageId);
}

void DocumentName::onDrillChanged() {
    // With no current drill, the caption and the remembered name stay as they are.
    if (const auto drill = drill::DrillData::current()) {
        shownName = drill->name;
        set_caption(drill->name);
    }
}

void DocumentName::destroy() {
    // Names the same handler and object as the registration in init.
    drill::DrillData::get_events().removeEventListener(kDrillChanged,
                                                       platform::listener(this, &DocumentName::onDrillChanged));
    language::LanguageManager::remove_ll(_languageId);
}

} // namespace editor::header
