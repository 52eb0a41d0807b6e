#pragma once

#include "editor/pitch/PitchArea.h"
#include "popups/EditorAccess.h"

#include <memory>
#include <optional>
#include <string>

namespace export_test {

// What the export needs of the editor: a real canvas showing a drill.
struct StandInEditor : popups::EditorAccess {
    std::shared_ptr<editor::pitch::PitchArea> canvas = editor::pitch::PitchArea::create();
    std::shared_ptr<editor::pitch::PitchArea> openPitchArea() override { return canvas; }
    void populateDrillData(drill::DrillData&) override {}
    bool saveOnlyIfFileExists(std::shared_ptr<utils::FileSystemInterface>, std::optional<std::string>) override {
        return false;
    }
    bool hasUnsavedChanges() const override { return false; }
    void markChanged() override {}
};

} // namespace export_test
