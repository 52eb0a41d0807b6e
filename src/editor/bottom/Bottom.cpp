/*
 * Builds the editor's bottom bar and links its buttons, zoom slider and pitch settings to an
 * owner. init lays out a left, a middle and a right group, where the right one swaps between two
 * prepared menus. The zoom and settings drops are not children of the bar: they are positioned
 * against their buttons and handed to the owner to show. The flag _shownZoomDrop and the three
 * slider listeners change together, and dispose undoes the registrations made with the language
 * and tooltip managers.
 */
#include "editor/bottom/Bottom.h"

#include "common/ui/events/MenuButtonEvent.h"
#include "common/ui/events/SliderEvent.h"
#include "language/LanguageManager.h"
#include "managers/ToolTipManager.h"
#include "platform/Listener.h"
#include "platform/Trace.h"

#include <optional>
#include <string>

namespace editor::bottom {

namespace {

using common::ui::events::MenuButtonEvent;
using common::ui::events::SliderEvent;

// A button's tooltip: English text and its key; four have no key and stay English.
struct Tip {
    const char* id;
    const char* text;
    std::optional<std::string_view> key;
};

constexpr const char* kTransparencyTip = "transparency";

// Each id must be one tipTarget can resolve, or the tooltip manager is handed a null target.
const Tip kTips[] = {
    {"multigroup", "Toggle Multi-Group Objects", "38"},
    {"bringForward", "Bring to front", "39"},
    {"sendBack", "Send to back", "40"},
    {"copy", "Copy", "41"},
    {"paste", "Paste", "42"},
    {"undo", "Undo", "43"},
    {"delete", "Delete", "31"},
    {"lock", "Lock", "599"},
    {"unlock", "Unlock", "600"},
    {kTransparencyTip, "Transparency", "207"},
    {ZoomButton::ID, "Zoom", "580"},
    {"settings", "Pitch Options", "584"},
    {"prev", "Previous Pitch", "607"},
    {"next", "Next Pitch", "608"},
    {"scaleDown", "Scale Down", std::nullopt},
    {"scaleUp", "Scale Up", std::nullopt},
    {"prevAction", "Prev Action", "603"},
    {"nextAction", "Next Action", std::nullopt},
    {"switch", "Switch", std::nullopt},
};

} // namespace

// The owner is held weakly: handlers lock it at each use and leave out the calls to it once it is
// gone.
std::shared_ptr<Bottom> Bottom::create(std::weak_ptr<BottomOwner> owner) {
    auto bar = std::shared_ptr<Bottom>(new Bottom(std::move(owner)));
    bar->init();
    return bar;
}

// The order matters: the menus must exist before the build methods fill them, buildRightMenus
// creates the settings button that gets a listener below, and languageUpdate comes last because
// its tooltip lookup dereferences each button.
void Bottom::init() {
    using common::ui::components::ButtonsMenu;
    _zoom = Zoom::create();
    _zoomButton = ZoomButton::create();
    _pitchSettings = PitchSettings::create();
    _rightMenuPitch = ButtonsMenu::create(BUTTON_WIDTH, HEIGHT, BAR_COLOR);
    _rightMenuPlayer = ButtonsMenu::create(BUTTON_WIDTH, HEIGHT, BAR_COLOR);
    _middleMenu = ButtonsMenu::create(MIDDLE_WIDTH, HEIGHT, BAR_COLOR);
    _leftMenu = ButtonsMenu::create(BUTTON_WIDTH, HEIGHT, BAR_COLOR);
    _shownZoomDrop = false;
    _rightStack = common::ui::Box::create(nullptr, RIGHT_STACK_WIDTH, HEIGHT);
    _transparencySlider = TransparencySlider::create();
    buildLeftMenu();
    _middleMenu->addItem(_transparencySlider);
    // The slider starts disabled at 1; onPitchObjectSelection enables it.
    _transparencySlider->slider()->set_disabled(true);
    _transparencySlider->slider()->set_value(1);
    buildRightMenus();
    _rightStack->set_content(_rightMenuPlayer);
    const common::ui::Ordered::Items groups{_leftMenu, _middleMenu, _rightStack};
    _row = common::ui::Row::create(&groups, {}, {}, BAR_COLOR);
    _row->set_horizontalAlignment("left");
    _row->mainAxisAlign = "spaceBetween";
    addChild(_row);
    _zoomButton->addEventListener(MenuButtonEvent::CLICK, platform::listener(this, &Bottom::onZoomButtonClick));
    _pitchSettingsButton->addEventListener(MenuButtonEvent::CLICK,
                                           platform::listener(this, &Bottom::onPitchSettingsButtonClick));
    language::LanguageManager::getInstance()->addEventListener(
        language::LanguageManager::CHANGE, platform::listener(this, &Bottom::languageChangeHandler));
    languageUpdate();
}

void Bottom::buildLeftMenu() {
    _multigroupButton = _leftMenu->addButton("multigroup", "assets:icon_multigroup", false, true);
    _bringForwardButton = _leftMenu->addButton("bringForward", "assets:icon_bringforward", true);
    _sendBackButton = _leftMenu->addButton("sendBack", "assets:icon_sendbackward", true);
    _copyButton = _leftMenu->addButton("copy", "assets:icon_copy", true);
    _pasteButton = _leftMenu->addButton("paste", "assets:icon_paste", true);
    _undoButton = _leftMenu->addButton("undo", "assets:icon_undo", true);
    _deleteButton = _leftMenu->addButton("delete", "assets:icon_delete", true);
    _lockButton = _leftMenu->addButton("lock", "assets:icon_lock", true);
    _unlockButton = _leftMenu->addButton("unlock", "assets:icon_unlock", true);
}

// _rightMenuPlayer holds zoom, pitch settings and pitch navigation, while _rightMenuPitch holds
// scaling, action navigation and switch. Go by these contents, not by the names, when choosing a
// menu.
void Bottom::buildRightMenus() {
    _rightMenuPlayer->addItem(common::ui::Box::create(_zoomButton, ZOOM_BOX_WIDTH, HEIGHT));
    _pitchSettingsButton = _rightMenuPlayer->addButton("settings", "assets:icon_pitchsettings");
    _previousPitchButton = _rightMenuPlayer->addButton("prev", "assets:icon_pitchprev");
    _nextPitchButton = _rightMenuPlayer->addButton("next", "assets:icon_pitchnext");
    _scaleDownButton = _rightMenuPitch->addButton("scaleDown", "assets:icon_scaledown");
    _scaleUpButton = _rightMenuPitch->addButton("scaleUp", "assets:icon_scaleup");
    _previousActionButton = _rightMenuPitch->addButton("prevAction", "assets:icon_actionprev");
    _nextActionButton = _rightMenuPitch->addButton("nextAction", "assets:icon_actionnext");
    _switchButton = _rightMenuPitch->addButton("switch", "assets:icon_switch");
}

// A linear search over the buttons, null for an unknown id. Each pointer in the list is
// dereferenced without a test, so it may be called only after the menus are built.
std::shared_ptr<common::ui::components::MenuButton> Bottom::button(const std::string& id) const {
    for (const auto& b : {_multigroupButton, _bringForwardButton, _sendBackButton, _copyButton, _pasteButton,
                          _undoButton, _deleteButton, _lockButton, _unlockButton, _pitchSettingsButton,
                          _previousPitchButton, _nextPitchButton, _scaleDownButton, _scaleUpButton,
                          _previousActionButton, _nextActionButton, _switchButton, _zoomButton->button()})
        if (b->_id == id) return b;
    return nullptr;
}

// The transparency slider is no MenuButton, so button() cannot find it and it is answered here.
std::shared_ptr<platform::DisplayObject> Bottom::tipTarget(const std::string& id) const {
    if (id == kTransparencyTip) return _transparencySlider;
    return button(id);
}

// The height passed in is ignored, as the bar keeps its fixed height. The drops are moved too
// because their buttons may have shifted.
void Bottom::resize(std::optional<double> width, std::optional<double>) {
    _row->resize(width, HEIGHT);
    positionDrops();
}

// Lock and unlock both follow the selection, whatever the lock state of the object. Paste, undo
// and multigroup do not depend on it and are left alone.
void Bottom::onPitchObjectSelection(bool selected) {
    for (const auto& b : {_bringForwardButton, _copyButton, _deleteButton, _lockButton, _sendBackButton})
        b->set_disabled(!selected);
    _transparencySlider->slider()->set_disabled(!selected);
    _unlockButton->set_disabled(!selected);
}

void Bottom::onMultiSelectByDrag(bool state) { _multigroupButton->set_toggled(state); }

// With showPitchButtons the stack shows the zoom and pitch navigation menu, otherwise the scaling
// and action menu. The switch button sits in the latter, so its state is visible only there.
void Bottom::setToRightPlayerMenu(bool switchEnabled, bool showPitchButtons) {
    _switchButton->set_disabled(!switchEnabled);
    _rightStack->set_content(showPitchButtons ? _rightMenuPlayer : _rightMenuPitch);
}

void Bottom::setToRightPitchMenu() { _rightStack->set_content(_rightMenuPlayer); }

// Moves the slider before saving, so the saved position is the new one. The slider works on its
// own scale, hence the conversion from the factor.
void Bottom::setZoom(double factor) {
    _zoom->slider->set_value(Zoom::sliderValueOf(factor));
    _zoomButton->setValue(factor);
    _zoom->saveSliderPosition();
}

// Works in the parent's coordinates and puts both drops directly above their buttons. The settings
// drop is centred: a button at x 500 with width 60 and a drop of width 300 give 500 - (300 - 60) /
// 2 = 380, so both have their middle at 530.
void Bottom::positionDrops() {
    const auto* space = parent();
    const auto b = _zoomButton->getBounds(space);
    _zoom->setX(b.x - ZOOM_DROP_OFFSET);
    _zoom->setY(b.y - _zoom->height());
    const auto c = _pitchSettingsButton->getBounds(space);
    _pitchSettings->setY(c.y - _pitchSettings->height());
    _pitchSettings->setX(c.x - (_pitchSettings->width() - c.width) / 2);
}

// Toggles the drop. Closing it here removes the listeners without touching the zoom value; opening
// it places the drop, saves the slider position and adds the listeners that stopZoomListening
// later takes off.
void Bottom::onZoomButtonClick() {
    const auto owner = _owner.lock();
    if (_shownZoomDrop) {
        if (owner) owner->removeDropZoom();
        stopZoomListening();
        _shownZoomDrop = false;
        return;
    }
    positionDrops();
    _zoom->saveSliderPosition();
    if (owner) {
        owner->allowPanning();
        owner->showDropZoom(_zoom);
    }
    _zoom->addEventListener(SliderEvent::ZOOM_CHANGE, platform::listener(this, &Bottom::onSliderChange));
    _zoom->addEventListener(SliderEvent::SLIDER_ACCEPT, platform::listener(this, &Bottom::onSliderAccept));
    _zoom->addEventListener(SliderEvent::SLIDER_REJECT, platform::listener(this, &Bottom::onSliderCancel));
    // Brings the slider's readout up to date at once, before the first change event.
    setZoomFloatingReadOut();
    _shownZoomDrop = true;
}

// Keeps no shown flag, unlike the zoom button: each click places the drop again and asks the owner
// to show it.
void Bottom::onPitchSettingsButtonClick() {
    positionDrops();
    if (const auto owner = _owner.lock()) owner->showDropPitch(_pitchSettings);
}

// Goes from slider position to zoom factor to percentage, so the readout follows the same
// conversion as the zoom itself.
void Bottom::setZoomFloatingReadOut() {
    _zoom->slider->setNormalizedValue(Zoom::percentOf(Zoom::factorOf(_zoom->getSliderValue())));
}

void Bottom::onSliderChange(platform::Event& event) {
    // The cast is unchecked, so this handler may be registered only for events that are
    // SliderEvents. The value is used directly as a zoom factor, whereas onSliderAccept converts
    // the slider's position.
    const double factor = static_cast<SliderEvent&>(event).sliderValue;
    platform::trace(": zoom: " + std::to_string(factor));
    setZoomFloatingReadOut();
    _zoomButton->setValue(factor);
}

// Ends the zoom session: the button takes the final factor, and clearing the flag makes the next
// click open the drop again. The owner is not asked to remove the drop here.
void Bottom::onSliderAccept(platform::Event& event) {
    platform::trace(": done: " + std::to_string(static_cast<SliderEvent&>(event).sliderValue));
    _zoomButton->setValue(Zoom::factorOf(_zoom->getSliderValue()));
    stopZoomListening();
    _shownZoomDrop = false;
}

// Rejecting ends the session the same way, with the button showing whatever position the slider
// has when the event arrives.
void Bottom::onSliderCancel(platform::Event& event) { onSliderAccept(event); }

// Each event and method pair must match one added in onZoomButtonClick; a listener added there
// needs its removal here.
void Bottom::stopZoomListening() {
    _zoom->removeEventListener(SliderEvent::ZOOM_CHANGE, platform::listener(this, &Bottom::onSliderChange));
    _zoom->removeEventListener(SliderEvent::SLIDER_ACCEPT, platform::listener(this, &Bottom::onSliderAccept));
    _zoom->removeEventListener(SliderEvent::SLIDER_REJECT, platform::listener(this, &Bottom::onSliderCancel));
}

void Bottom::languageChangeHandler() { languageUpdate(); }

// Runs at start and after each language change, setting every tooltip again in the current
// language.
void Bottom::languageUpdate() {
    auto* tips = managers::ToolTipManager::getInstance();
    for (const auto& tip : kTips) tips->add(tipTarget(tip.id), language::LanguageManager::t(tip.text, tip.key));
}

void Bottom::dispose() {
    // The flag makes a second call harmless.
    if (_disposed) return;
    _disposed = true;
    language::LanguageManager::getInstance()->removeEventListener(
        language::LanguageManager::CHANGE, platform::listener(this, &Bottom::languageChangeHandler));
    // Tooltips are looked up through the same table and targets as when they were added, while the
    // buttons and slider are still undisposed.
    auto* tips = managers::ToolTipManager::getInstance();
    for (const auto& tip : kTips)
        tips->remove(tipTarget(tip.id));
    // Covers a bar disposed while its zoom drop is open.
    stopZoomListening();
    _zoomButton->removeEventListener(MenuButtonEvent::CLICK, platform::listener(this, &Bottom::onZoomButtonClick));
    _pitchSettingsButton->removeEventListener(MenuButtonEvent::CLICK,
                                              platform::listener(this, &Bottom::onPitchSettingsButtonClick));
    _transparencySlider->dispose();
    _pitchSettings->dispose();
    _zoom->dispose();
}

} // namespace editor::bottom
