#pragma once

#include "common/keyboard/XFocusManager.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "platform/BitmapData.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace drill {
class DrillData;
}
namespace editor::pitch {
class PitchArea;
}
namespace platform {
class FileDialog;
}

namespace popups {
class Popup;
class PopupEvent;
}

namespace popups::export_::exportjpeg {

class ExportJPEGOptions;
class ExportJPEGPagePreview;

// The content and controller of the JPEG export. Builds itself one step per frame behind the wait mask: reads the
// drill of its path into a drill and an off-screen canvas of its own (never the program's current drill), or takes
// the editor's canvas for no path; then lays out the options column and the page preview and binds Escape and
// Enter to Cancel and Save. Save renders the chosen area at twice the output size, halves it, encodes it as a
// JPEG and offers it in the system's save dialog as "untitled.jpg", closing its dialog meanwhile. A drill that
// cannot be read ends the build: the mask goes, the dialog closes and the coach is told.
class ExportJPEGContainer : public common::ui::Row {
    PLATFORM_CLASS(ExportJPEGContainer)

    enum class InitStep : std::int32_t { START = 0, LOAD = 1, WAIT = 2, CONT = 3, COMPLETE = 4, ENDED = 5 };

    static constexpr double PADDING = 40;
    static constexpr const char* DEFAULT_FILE_NAME = "untitled.jpg";
    static constexpr int JPEG_QUALITY = 100;

    using DrillCallback = std::function<void(std::shared_ptr<drill::DrillData>)>;

    static std::shared_ptr<ExportJPEGContainer> create(const std::string& path, int width, int height,
                                                       std::uint32_t backgroundColor = 0x717171);

    void setup();
    // Starts reading the drill; the callback runs once, with the drill, or with null for the open drill. A read
    // that fails ends the build instead.
    void loadDrillData(DrillCallback callback);
    // A fresh drill of that name from the document's first element; null without one. Never made current.
    static std::shared_ptr<drill::DrillData> loadXml(const pugi::xml_node& document, const std::string& name);
    // The drill read from the path, else the program's current drill.
    std::shared_ptr<drill::DrillData> getDrillData() const;
    // The drill's pitch into a new width × height bitmap, kept by the canvas as its last render. Throws when there
    // is no drill to render.
    std::shared_ptr<platform::BitmapData> renderPitchBitmap(double width, double height, bool smoothing, bool black);
    // A strip of that render, each pixel as there, into a bitmap of the strip's size; endPitchStrips after the last.
    void renderPitchStrip(platform::BitmapData& into, int width, int height, int left, int top, bool smoothing,
                          bool black);
    void endPitchStrips();
    // What a save draws: the area of the double-size page render, that render's size, the image's size, the
    // caption's scale and size.
    struct SavePlan {
        platform::Rectangle area;
        int renderWidth = 0, renderHeight = 0, outWidth = 0, outHeight = 0;
        double factor = 0;
        int fontSize = 0;
    };
    SavePlan savePlan() const;
    void addExportJPEGPagePreview();
    void dispose();

    InitStep initStep() const { return _initStep; }
    const std::string& path() const { return _path; }
    const std::shared_ptr<ExportJPEGOptions>& options() const { return _exportJPEGOptions; }
    const std::shared_ptr<ExportJPEGPagePreview>& preview() const { return _exportJPEGPagePreview; }
    const std::shared_ptr<editor::pitch::PitchArea>& offscreenCanvas() const { return _pitchArea; }

protected:
    ExportJPEGContainer() = default;
    void init(const std::string& path, int width, int height, std::uint32_t backgroundColor);

private:
    void initLoop();
    void stepLoaded(const std::shared_ptr<drill::DrillData>& drill);
    void layout();
    void complete();
    void readDrillText(const std::optional<std::string>& text, const std::string& name, const DrillCallback& callback);
    // Ends the build after a failed read: mask down, this dialog closed, the coach told (when a message is given).
    void abandon(const std::optional<std::string>& message);
    void hideMask();
    void onPopupButtonAction(popups::PopupEvent& event);
    void save();
    void onRemovedFromStage();
    std::shared_ptr<popups::Popup> ownPopup() const;
    void closeOwnPopup();
    std::shared_ptr<editor::pitch::PitchArea> canvas() const;

    double _panelWidth = 0;
    double _panelHeight = 0;
    std::string _path;
    std::shared_ptr<ExportJPEGOptions> _exportJPEGOptions;
    std::shared_ptr<ExportJPEGPagePreview> _exportJPEGPagePreview;
    std::shared_ptr<drill::DrillData> _drillData;
    std::shared_ptr<editor::pitch::PitchArea> _pitchArea;
    std::unique_ptr<common::keyboard::XFocusManager> _focusManager;
    InitStep _initStep = InitStep::START;
    bool _loadStarted = false;
    bool _maskUp = false;
    bool _disposed = false;
    std::shared_ptr<common::ui::Spacer> _gap;
    std::shared_ptr<common::ui::Spacer> _previewGap;
};

} // namespace popups::export_::exportjpeg
