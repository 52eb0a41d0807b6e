#pragma once

#include "common/Resizable.h"
#include "common/ui/Box.h"
#include "common/ui/Row.h"
#include "common/ui/components/ButtonsMenu.h"
#include "common/ui/components/MenuButton.h"
#include "editor/bottom/PitchSettings.h"
#include "editor/bottom/TransparencySlider.h"
#include "editor/bottom/Zoom.h"
#include "editor/bottom/ZoomButton.h"

#include <memory>
#include <vector>

namespace editor::bottom {

// What the bar asks of the scene it sits in: opening and closing its drops and letting the pitch pan.
struct BottomOwner {
    virtual ~BottomOwner() = default;
    virtual void showDropZoom(const std::shared_ptr<Zoom>& zoom) = 0;
    virtual void removeDropZoom() = 0;
    virtual void allowPanning() = 0;
    virtual void showDropPitch(const std::shared_ptr<PitchSettings>& drop) = 0;
};

// The tool bar along the bottom of the pitch: the selection buttons at the left, the transparency slider in the
// middle, and at the right either the pitch row (zoom, pitch options, previous and next view) or the object row
// (scale, actions, switch). The buttons' MenuButtonEvents and the slider's SliderEvents bubble out of it; it does
// no editing itself. It owns the zoom and pitch-options drops and places them above their buttons.
class Bottom : public common::Resizable {
    PLATFORM_CLASS(Bottom)
public:
    static constexpr double HEIGHT = 38;
    static constexpr double BUTTON_WIDTH = 45;
    static constexpr double MIDDLE_WIDTH = 117;
    static constexpr double RIGHT_STACK_WIDTH = 180;
    static constexpr double ZOOM_BOX_WIDTH = 80;
    static constexpr std::uint32_t BAR_COLOR = 0x303030;
    // The zoom drop's left edge lies this far left of its button.
    static constexpr double ZOOM_DROP_OFFSET = 64;

    static std::shared_ptr<Bottom> create(std::weak_ptr<BottomOwner> owner);

    void resize(std::optional<double> width, std::optional<double> height) override;
    void onPitchObjectSelection(bool selected);
    // Look only: no event.
    void onMultiSelectByDrag(bool state);
    void setToRightPlayerMenu(bool switchEnabled, bool showPitchButtons);
    void setToRightPitchMenu();
    // Shows a zoom factor without opening the drop.
    void setZoom(double factor);
    void positionDrops();
    void languageUpdate();
    // Releases the language listener and the tooltips; the bar stays usable as a picture only.
    void dispose();

    bool shownZoomDrop() const { return _shownZoomDrop; }
    // Null for an id the bar does not have.
    std::shared_ptr<common::ui::components::MenuButton> button(const std::string& id) const;
    const std::shared_ptr<TransparencySlider>& transparencySlider() const { return _transparencySlider; }
    const std::shared_ptr<common::ui::Box>& rightStack() const { return _rightStack; }
    const std::shared_ptr<common::ui::components::ButtonsMenu>& rightMenuPlayer() const { return _rightMenuPlayer; }
    const std::shared_ptr<common::ui::components::ButtonsMenu>& rightMenuPitch() const { return _rightMenuPitch; }
    const std::shared_ptr<ZoomButton>& zoomButton() const { return _zoomButton; }
    const std::shared_ptr<Zoom>& zoom() const { return _zoom; }
    const std::shared_ptr<PitchSettings>& pitchSettings() const { return _pitchSettings; }
    const std::shared_ptr<common::ui::components::MenuButton>& pitchSettingsButton() const {
        return _pitchSettingsButton;
    }

protected:
    explicit Bottom(std::weak_ptr<BottomOwner> owner) : _owner(std::move(owner)) {}
    void init();

private:
    void buildLeftMenu();
    void buildRightMenus();
    std::shared_ptr<platform::DisplayObject> tipTarget(const std::string& id) const;
    void setZoomFloatingReadOut();
    void stopZoomListening();
    void onZoomButtonClick();
    void onPitchSettingsButtonClick();
    void onSliderChange(platform::Event& event);
    void onSliderAccept(platform::Event& event);
    void onSliderCancel(platform::Event& event);
    void languageChangeHandler();

    std::weak_ptr<BottomOwner> _owner;
    std::shared_ptr<common::ui::components::MenuButton> _multigroupButton, _bringForwardButton, _sendBackButton,
        _copyButton, _pasteButton, _undoButton, _deleteButton, _lockButton, _unlockButton;
    std::shared_ptr<TransparencySlider> _transparencySlider;
    std::shared_ptr<common::ui::components::MenuButton> _previousPitchButton, _nextPitchButton, _scaleDownButton,
        _scaleUpButton, _previousActionButton, _nextActionButton, _switchButton;
    std::shared_ptr<common::ui::Box> _rightStack;
    bool _shownZoomDrop = false;
    std::shared_ptr<common::ui::components::MenuButton> _pitchSettingsButton;
    std::shared_ptr<common::ui::components::ButtonsMenu> _leftMenu, _middleMenu, _rightMenuPlayer, _rightMenuPitch;
    std::shared_ptr<PitchSettings> _pitchSettings;
    std::shared_ptr<ZoomButton> _zoomButton;
    std::shared_ptr<Zoom> _zoom;
    std::shared_ptr<common::ui::Row> _row;
    bool _disposed = false;
};

} // namespace editor::bottom
