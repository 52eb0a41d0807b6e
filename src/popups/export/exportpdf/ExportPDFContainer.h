#pragma once

#include "common/keyboard/XFocusManager.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace drill {
class DrillData;
}

namespace popups {
class Popup;
class PopupEvent;
}

namespace popups::export_ {
class DrillDataSource;
}

namespace popups::export_::exportpdf {

class ExportPDFOptions;
class ExportPDFPagePreview;

// The content and controller of the drill "Save to PDF" dialog. Builds itself one step per frame behind the wait
// mask: the drill through its data source, then the options column, a gap and the page preview (training or
// match, rebuilt on every choice). SAVE TO PDF opens the wait dialog that makes the PDF while signed in and
// online, else the login-required alert; the dialog stays open beneath either. A drill that cannot be read ends
// the build: the mask goes, the dialog closes and the coach is told.
class ExportPDFContainer : public common::ui::Row {
    PLATFORM_CLASS(ExportPDFContainer)

    enum class InitStep : std::int32_t { START = 0, LOAD = 1, WAIT = 2, CONT = 3, COMPLETE = 4, ENDED = 5 };

    static constexpr double PADDING = 40;
    static constexpr int NOTE_INPUT_MODE = 2;

    static std::shared_ptr<ExportPDFContainer> create(const std::string& path, int width, int height,
                                                      std::uint32_t backgroundColor = 0x717171);

    void setup();
    void addExportPDFPagePreview(bool training);
    void createPDFPopup();
    void dispose();

    InitStep initStep() const { return initStep_; }
    double drillWidth() const { return _drillWidth; }
    double drillHeight() const { return _drillHeight; }
    const std::shared_ptr<ExportPDFOptions>& options() const { return _exportPDFOptions; }
    const std::shared_ptr<ExportPDFPagePreview>& preview() const { return _exportPDFPagePreview; }
    const std::shared_ptr<DrillDataSource>& drillDataSource() const { return _mDrillDataSource; }
    const std::shared_ptr<common::ui::Spacer>& gap() const { return _gap; }

protected:
    ExportPDFContainer() = default;
    void init(const std::string& path, int width, int height, std::uint32_t backgroundColor);

private:
    void initLoop();
    void onLoaded();
    void layout();
    void complete();
    // Ends the build: mask down, this dialog closed, the coach told (when a message is given).
    void abandon(const std::optional<std::string>& message);
    void hideMask();
    void onPopupButtonAction(popups::PopupEvent& event);
    void save();
    void swapPreview(bool training);
    void onRemovedFromStage();
    std::shared_ptr<popups::Popup> ownPopup() const;

    double _panelWidth = 0;
    double _panelHeight = 0;
    double _drillWidth = 0;
    double _drillHeight = 0;
    std::shared_ptr<ExportPDFOptions> _exportPDFOptions;
    std::shared_ptr<ExportPDFPagePreview> _exportPDFPagePreview;
    std::shared_ptr<DrillDataSource> _mDrillDataSource;
    std::unique_ptr<common::keyboard::XFocusManager> _focusManager;
    InitStep initStep_ = InitStep::START;
    std::shared_ptr<common::ui::Spacer> _gap;
    bool _loadStarted = false;
    bool _maskUp = false;
    bool _disposed = false;
};

} // namespace popups::export_::exportpdf
