#pragma once

#include "drill/Fielded.h"
#include "editor/pitch/PitchArea.h"

#include <memory>
#include <string>

namespace editor::clipboard {

// What a paste needs of the editor scene: its add operations (each commits one add command), its reaction to
// a selected object, and its canvas.
class ClipboardScene {
public:
    using Item = pitch::PitchArea::Item;
    using Record = std::shared_ptr<drill::Fielded>;

    virtual ~ClipboardScene() = default;
    virtual Item addPlayerToPitch(const Record& record, bool goalkeeper, bool substitute) = 0;
    virtual Item addEquipmentToPitch(const std::string& kind, const Record& record) = 0;
    virtual Item addToolToPitch(const std::string& type, const Record& record, bool interaction) = 0;
    virtual void onIndividualObjectSelection(const Item& object) = 0;
    virtual pitch::PitchArea& pitchArea() = 0;
};

} // namespace editor::clipboard
