#pragma once

#include "editor/pitch/FieldCompositor.h"
#include "editor/pitch/FieldGeometry.h"
#include "editor/pitch/PitchSettings.h"
#include "platform/Bitmap.h"
#include "platform/Scheduler.h"
#include "platform/Sprite.h"

#include <memory>
#include <optional>
#include <string>

namespace editor::pitch {

// The field of a canvas: composed from the view's layer images as the settings ask and shown smoothed at
// 789 × 592. A setter that changes a value switches the markers at once and composes at the next pass, or
// sooner when the pixels are asked for, so several changes in a row cost one composition.
class PitchAreaField : public platform::Sprite {
    PLATFORM_CLASS(PitchAreaField)

    static constexpr const char* FOLDER = "assets/img/field/";
    static constexpr double SHOWN_WIDTH = 789;
    static constexpr double SHOWN_HEIGHT = 592;

    static std::shared_ptr<PitchAreaField> create(std::shared_ptr<PitchSettings> settings);
    // Starts composing the field of these settings on a worker thread, for a canvas made soon after (the start
    // composes the editor's while it waits for the language list); that canvas waits for it instead of composing.
    static void prepare(const PitchSettings& settings);
    ~PitchAreaField() override;

    // Chooses the view's entry now; the composition follows (see the class comment).
    void redraw();
    // Composes now when a change is waiting.
    void flush();

    const std::string& set_grassType(const std::string& value);
    const std::string& get_grassType() const { return settings_->grassType; }
    const std::string& set_backType(const std::string& value);
    const std::string& get_backType() const { return settings_->backType; }
    bool set_showLines(bool value);
    bool get_showLines() const { return settings_->showLines; }
    bool set_showGoals(bool value);
    bool get_showGoals() const { return settings_->showGoals; }
    int set_fieldId(int value);
    int get_fieldId() const { return settings_->fieldId; }

    // "p1" to "p4" of the current view; (0, 0) for any other name or when no view was found.
    platform::Point getPosition(const std::string& name) const;
    const PitchMarkers& markers() const { return entry_.markers; }
    // The composed image (composed first when a change is waiting).
    const std::shared_ptr<platform::BitmapData>& composedImage();
    // Whether the full-size pixels can be drawn now without being composed or waited for: false while a worker
    // composes them again, which a call starts when they were let go (PitchAreaFieldCache::releaseUnshown).
    bool pixelsAtHand();
    int bitmapWidth() const { return geometry_.width; }
    int bitmapHeight() const { return geometry_.height; }

protected:
    PitchAreaField() = default;
    void init(std::shared_ptr<PitchSettings> settings);

private:
    void readGeometry();
    void compose();

    std::shared_ptr<PitchSettings> settings_;
    FieldGeometry geometry_;
    FieldEntry entry_;
    bool hasEntry_ = false;
    bool pending_ = false;
    platform::CallLaterHandle scheduled_;
    std::shared_ptr<platform::BitmapData> image_;
    std::shared_ptr<platform::Bitmap> bitmap_;
};

} // namespace editor::pitch
