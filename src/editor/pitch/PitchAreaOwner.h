#pragma once

namespace editor::pitch {

// The editor that shows a canvas: told how the selection stands, asked whether the pitch keys may act now.
// Canvases without an owner (off screen) skip the reports, and their keys always act.
class PitchAreaOwner {
public:
    virtual ~PitchAreaOwner() = default;
    virtual void onMultiSelectByDrag(bool hasSelection) = 0;
    virtual void onMultiGroupState(bool on) = 0;
    // False while a dialog is open over the editor.
    virtual bool pitchKeysAllowed() const = 0;
};

} // namespace editor::pitch
