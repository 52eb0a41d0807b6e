// The editor scene: construction, layout, history and clipboard, keys, rendering, right-panel routing and the
// bottom bar with its drops.
#include "Editor.h"

#include "Main.h"
#include "RightPanel.h"
#include "common/ui/ColorPicker.h"
#include "common/ui/components/MenuButton.h"
#include "common/ui/events/ImageButtonEvent.h"
#include "common/ui/events/MenuButtonEvent.h"
#include "common/ui/events/SliderEvent.h"
#include "common/ui/events/ToggleIconButtonEvent.h"
#include "components/editor/base/PitchObject.h"
#include "components/editor/base/PitchObjectEvent.h"
#include "components/editor/base/ToolObject.h"
#include "components/editor/players/Goalkeeper.h"
#include "components/editor/players/Player.h"
#include "editor/bottom/TransparencySlider.h"
#include "editor/bottom/Zoom.h"
#include "editor/clipboard/Clipboard.h"
#include "editor/commands/MultiplexCommand.h"
#include "editor/commands/SetPitchObjectTransparencyCommand.h"
#include "editor/commands/events/CommandEvent.h"
#include "editor/editor/data/ObjectData.h"
#include "editor/editor/data/ToolData.h"
#include "editor/header/ExportDrop.h"
#include "editor/header/Header.h"
#include "editor/header/topmenu/TopMenu.h"
#include "editor/pitch/FieldCompositor.h"
#include "editor/pitch/PitchObjectItem.h"
#include "events/RightPanelEvent.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "platform/SvgLayer.h"
#include "platform/TextField.h"
#include "popups/Popup.h"
#include "popups/pitchAngles/PitchAngleItem.h"
#include "popups/pitchAngles/PitchAngles.h"
#include "popups/sessionPlanner/SavedSessions.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "rightmenu/EquipmentSlideIn.h"
#include "rightmenu/FormationsSlideIn.h"
#include "rightmenu/PlayersSlideIn.h"
#include "rightmenu/SessionSlideIn.h"
#include "rightmenu/ToolsSlideIn.h"
#include "rightmenu/players/PlayerOptionsGroup.h"
#include "rightmenu/tools/TextAlign.h"
#include "rightmenu/tools/TextOptions.h"
#include "utils/Trace.h"

#include <array>
#include <cmath>

namespace {

using components::editor::base::PitchObject;
using editor::editor::data::ObjectData;
using editor::pitch::PitchObjectItem;
using MenuButtonEvent = common::ui::events::MenuButtonEvent;
using SliderEvent = common::ui::events::SliderEvent;
using RightPanelEvent = events::RightPanelEvent;

constexpr int KEY_C = 67, KEY_V = 86, KEY_Z = 90;
constexpr double DISMISS_LAYER_SIZE = 10;

const std::array<const char*, 18> kRightPanelTypes{
    RightPanelEvent::ADD_OBJECT_TO_PITCH,        RightPanelEvent::CHANGE_PLAYER_STRIPES,
    RightPanelEvent::SHOW_HIDE_PLAYER_NAME,      RightPanelEvent::SHOW_HIDE_PLAYER_SHADOW,
    RightPanelEvent::CHANGE_PLAYER_NAME,         RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_IN,
    RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_OUT, RightPanelEvent::CHANGE_PLAYER_GENDER,
    RightPanelEvent::CHANGE_OBJECT_COLOR,        RightPanelEvent::CHANGE_PEN_ARROW_STROKE,
    RightPanelEvent::CHANGE_PEN_LINE_STROKE,     RightPanelEvent::CHANGE_TEXT_SIZE,
    RightPanelEvent::CHANGE_TEXT_ALIGN,          RightPanelEvent::CHANGE_TEXT_BOLD_STYLE,
    RightPanelEvent::CHANGE_TEXT_ITALIC_STYLE,   RightPanelEvent::CHANGE_TEXT_UNDERLINE_STYLE,
    RightPanelEvent::DRAW_LINE,                  RightPanelEvent::DRAW_FORMATION,
};

const std::array<const char*, 4> kBottomReleaseTypes{MenuButtonEvent::MOUSE_UP, MenuButtonEvent::MOUSE_OUT,
                                                     MenuButtonEvent::RELEASE_OUTSIDE, MenuButtonEvent::ROLL_OUT};

std::shared_ptr<PitchObject> objectOf(const editor::pitch::PitchArea::Item& item) {
    const auto adapter = std::dynamic_pointer_cast<PitchObjectItem>(item);
    return adapter ? adapter->object() : nullptr;
}

utils::PositionRecord here(const char* function) { return utils::here("Editor", function); }

// A payload of the wrong kind is a fault of its raiser: logged, and the event changes nothing.
template <class T> std::optional<T> payload(const RightPanelEvent& event) {
    if (!event.data.has_value()) return T{};
    if (const T* value = std::any_cast<T>(&event.data)) return *value;
    utils::trace(here("rightMenuCommand"), "ignored: unexpected payload of " + event.type());
    return std::nullopt;
}

std::optional<double> numberPayload(const RightPanelEvent& event) {
    if (!event.data.has_value()) return 0.0;
    if (const double* d = std::any_cast<double>(&event.data)) return *d;
    if (const int* i = std::any_cast<int>(&event.data)) return double(*i);
    utils::trace(here("rightMenuCommand"), "ignored: unexpected payload of " + event.type());
    return std::nullopt;
}

} // namespace

std::shared_ptr<Editor> Editor::create(int, int height) {
    std::shared_ptr<Editor> editor(new Editor());
    editor->init(height);
    return editor;
}

Editor::~Editor() = default;

void Editor::init(int height) {
    pitchArea_ = editor::pitch::PitchArea::create();
    addHeader();
    if (auto main = Main::get_instance())
        main->get_overlay()->addEventListener(MenuButtonEvent::CLICK,
                                              platform::listener(this, &Editor::pitchAngleMenuCommand));
    addBottom();
    addPitch();
    addChild(bottom_);
    addRightPanel(height);
    dismissDropLayer_ = platform::Sprite::create();
    dismissDropLayer_->graphics().beginFill(0x000000, 0);
    dismissDropLayer_->graphics().drawRect(0, 0, DISMISS_LAYER_SIZE, DISMISS_LAYER_SIZE);
    dismissDropLayer_->graphics().endFill();
    resetHistory();
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &Editor::onAddedToStage));
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &Editor::onRemovedFromStage));
    addEventListener(editor::commands::events::CommandEvent::COMMAND,
                     platform::listener(this, &Editor::onCommandEvent));
    clipboardListener_ = editor::clipboard::Clipboard::get_instance().addEventListener(
        platform::Event::CHANGE, platform::listener(this, &Editor::onClipboardChange));
    onClipboardChange();
    pitchArea_->setOwner(std::static_pointer_cast<Editor>(shared_from_this()));
    popups::EditorAccess::registerEditor(std::static_pointer_cast<Editor>(shared_from_this()));
    rightPanel_->sessionSlideIn()->setDrillOpener(std::static_pointer_cast<Editor>(shared_from_this()));
    // A session opened from the saved sessions shows in this editor's session section, opened out; an editor
    // replaced meanwhile answers nothing.
    popups::sessionPlanner::SavedSessions::setSessionShower(
        [weak = std::weak_ptr<Editor>(std::static_pointer_cast<Editor>(shared_from_this()))](
            const std::shared_ptr<popups::sessionPlanner::SessionModel>& session) {
            const auto editor = weak.lock();
            if (!editor || editor->disposed_ || !session) return;
            editor->rightPanel_->sessionSlideIn()->loadSession(session);
            editor->rightPanel_->sessionSlideIn()->set_minimized(false);
        });
    savedFingerprint_ = pitchFingerprint();
    followFileMoves();
}

void Editor::addHeader() {
    header_ = editor::header::Header::create();
    header_->addEventListener(MenuButtonEvent::CLICK, platform::listener(this, &Editor::topMenuCommandHandler));
    header_->exportDrop()->addEventListener(MenuButtonEvent::CLICK,
                                            platform::listener(this, &Editor::exportDropHandler));
    addChild(header_);
}

void Editor::addBottom() {
    bottom_ = editor::bottom::Bottom::create(
        std::weak_ptr<editor::bottom::BottomOwner>(std::static_pointer_cast<Editor>(shared_from_this())));
    bottom_->addEventListener(MenuButtonEvent::CLICK, platform::listener(this, &Editor::bottomMenuCommand));
    bottom_->addEventListener(MenuButtonEvent::MOUSE_DOWN, platform::listener(this, &Editor::bottomMenuDown));
    for (const char* type : kBottomReleaseTypes)
        bottom_->addEventListener(type, platform::listener(this, &Editor::bottomMenuUp));
    bottom_->addEventListener(SliderEvent::STARTED, platform::listener(this, &Editor::onTransparencySliderStart));
    bottom_->addEventListener(SliderEvent::CHANGE, platform::listener(this, &Editor::onTransparencySlider));
    bottom_->addEventListener(SliderEvent::RELEASED,
                              platform::listener(this, &Editor::onTransparencySliderReleased));
}

void Editor::addPitch() {
    addChild(pitchArea_);
    std::weak_ptr<editor::bottom::Bottom> bar = bottom_;
    pitchArea_->setOnPlayerSelectedCallback([bar](bool allPlayers, bool containsTools) {
        if (auto b = bar.lock()) b->setToRightPlayerMenu(allPlayers, containsTools);
    });
    pitchArea_->setOnPitchSelectedCallback([bar] {
        if (auto b = bar.lock()) b->setToRightPitchMenu();
    });
}

void Editor::addRightPanel(int height) {
    rightPanel_ = RightPanel::create(RIGHT_PANEL_WIDTH, height - header_->height(), RIGHT_PANEL_COLOR);
    rightPanel_->setY(header_->height());
    for (const char* type : kRightPanelTypes)
        rightPanel_->addEventListener(type, platform::listener(this, &Editor::rightMenuCommand));
    addEventListener(RightPanelEvent::CHANGE_PLAYER_NAME, platform::listener(this, &Editor::editorCommand));
    addEventListener(components::editor::base::PitchObjectEvent::SELECT,
                     platform::listener(this, static_cast<void (Editor::*)(platform::Event&)>(
                                                  &Editor::onIndividualObjectSelection)));
    addEventListener(components::editor::base::PitchObjectEvent::DESELECT,
                     platform::listener(this, &Editor::onIndividualObjectDeselection));
    addChild(rightPanel_);
}

void Editor::resize(std::optional<double> width, std::optional<double> height) {
    common::Resizable::resize(width, height);
    const double w = width.value_or(Main::INNER_WIDTH), h = height.value_or(Main::INNER_HEIGHT);
    header_->resize(w, editor::header::Header::HEIGHT);
    const double headerHeight = header_->height();
    pitchArea_->resize(std::trunc(w - RIGHT_PANEL_WIDTH), std::trunc(h - (headerHeight + bottom_->height())));
    pitchArea_->setY(headerHeight);
    rightPanel_->resize(RIGHT_PANEL_WIDTH, h - headerHeight);
    rightPanel_->setY(headerHeight);
    rightPanel_->setX(w - RIGHT_PANEL_WIDTH);
    bottom_->resize(std::trunc(w - RIGHT_PANEL_WIDTH), h);
    bottom_->setY(std::trunc(h) - editor::bottom::Bottom::HEIGHT);
    dismissDropLayer_->setWidth(w);
    dismissDropLayer_->setHeight(h);
}

// ---- history and clipboard

void Editor::resetHistory() {
    if (history_) history_->removeEventListener(platform::Event::CHANGE, historyListener_);
    history_ = std::make_shared<editor::commands::CommandHistory>();
    historyListener_ =
        history_->addEventListener(platform::Event::CHANGE, platform::listener(this, &Editor::onHistoryChange));
    onHistoryChange();
}

void Editor::onCommandEvent(platform::Event& event) {
    auto* commandEvent = dynamic_cast<editor::commands::events::CommandEvent*>(&event);
    if (!commandEvent || !commandEvent->command || disposed_) return;
    try {
        history_->commit(commandEvent->command);
    } catch (const std::exception& e) {
        utils::trace(here("onCommandEvent"), std::string("command not done: ") + e.what());
    }
}

void Editor::onHistoryChange() {
    if (auto undo = bottom_->button("undo")) undo->set_disabled(!history_->get_hasUndos());
    refreshSaveButton();
    // An undone or redone step may change the selection's transparency: the knob shows what the objects show.
    showSelectionTransparency();
}

void Editor::refreshSaveButton() {
    header_->topMenu()->saveButton()->set_disabled(!hasUnsavedChanges());
}

void Editor::onClipboardChange() {
    if (auto paste = bottom_->button("paste"))
        paste->set_disabled(!editor::clipboard::Clipboard::get_instance().get_hasObjects());
}

void Editor::copy() { editor::clipboard::Clipboard::get_instance().copyObjects(pitchArea_->getSelectedObjects()); }

void Editor::paste() {
    try {
        editor::clipboard::Clipboard::get_instance().pasteObjects(*this);
    } catch (const std::exception& e) {
        utils::trace(here("paste"), e.what());
    }
}

// ---- stage, keys and quit handlers

void Editor::onAddedToStage() {
    if (onStage_ || disposed_) return;
    onStage_ = true;
    stage_ = stage();
    if (platform::Stage* s = stage_) {
        s->addEventListener(platform::KeyboardEvent::KEY_DOWN, platform::listener(this, &Editor::onKeyDown));
        // Edits made inside a drawing or by the bars end with a release: that is when the saved values are compared.
        s->addEventListener(platform::MouseEvent::MOUSE_UP, platform::listener(this, &Editor::scheduleChangeCheck),
                            true);
        s->addEventListener(platform::KeyboardEvent::KEY_UP, platform::listener(this, &Editor::scheduleChangeCheck),
                            true);
    }
    if (auto* app = platform::Application::current()) {
        app->addEventListener(platform::Event::EXITING, platform::listener(this, &Editor::onExiting));
        app->addEventListener(platform::Event::CLOSING, platform::listener(this, &Editor::onClosing));
    }
}

void Editor::onRemovedFromStage() {
    // A scene that leaves the stage never comes back (a new one replaces it).
    dispose();
}

bool Editor::pitchKeysAllowed() const {
    const auto* popups = managers::PopupManager::get_instance();
    return !disposed_ && (!popups || popups->get_popupStack().empty());
}

void Editor::onKeyDown(platform::KeyboardEvent& event) {
    if (disposed_ || !pitchKeysAllowed()) return;
    if (const platform::Stage* s = stage(); s && dynamic_cast<platform::TextField*>(s->focus())) return;
    if (!event.ctrlKey) return;
    switch (static_cast<int>(event.keyCode)) {
    case KEY_C: copy(); break;
    case KEY_V: paste(); break;
    case KEY_Z: history_->undo(); break;
    default: break;
    }
}

// ---- rendering

std::shared_ptr<platform::BitmapData> Editor::renderThumbnail() {
    // The first save after a start makes every figure's raster at this size (some 340 for 100 figures, 30 ms in
    // its frame): workers make them, and they stay cached for the next saves. Those made since the drill was shown
    // are taken as they are.
    const auto madeAlready = std::move(thumbnailRasters_);
    std::optional<platform::SvgLayer::Batch::Adopt> adopt;
    if (madeAlready) adopt.emplace(*madeAlready);
    const platform::SvgLayer::RastersAhead ahead(platform::SvgLayer::Rasters::Kept);
    return pitchArea_->renderToBitmapData(THUMBNAIL_WIDTH);
}

std::shared_ptr<platform::BitmapData> Editor::renderPNG(bool blackAndWhite) {
    return halvePreview(renderPreviewAtTwiceTheSize(blackAndWhite));
}

std::shared_ptr<platform::BitmapData> Editor::renderPreviewAtTwiceTheSize(bool blackAndWhite) {
    // Most of this render is figure rasters at four times the screen's size: made ahead on workers.
    const platform::SvgLayer::RastersAhead ahead;
    return pitchArea_->renderToBitmapDataWithColorOptions(PREVIEW_WIDTH * PREVIEW_OVERSAMPLE,
                                                          PREVIEW_HEIGHT * PREVIEW_OVERSAMPLE, true, blackAndWhite);
}

// Touches no display object: the save runs it on the preview writer's thread.
std::shared_ptr<platform::BitmapData> Editor::halvePreview(const std::shared_ptr<platform::BitmapData>& big) {
    auto small = std::make_shared<platform::BitmapData>(PREVIEW_WIDTH, PREVIEW_HEIGHT);
    platform::Matrix half;
    half.scale(1.0 / PREVIEW_OVERSAMPLE, 1.0 / PREVIEW_OVERSAMPLE);
    small->draw(*big, half, nullptr, "normal", nullptr, true, "high");
    big->dispose();
    return small;
}

// ---- right panel and selection

void Editor::rightMenuCommand(platform::Event& event) {
    auto* e = dynamic_cast<RightPanelEvent*>(&event);
    if (!e || disposed_) return;
    const std::string& type = e->type();
    using Record = std::shared_ptr<ObjectData>;
    const auto record = [&] { return payload<Record>(*e); };
    if (type == RightPanelEvent::ADD_OBJECT_TO_PITCH || type == RightPanelEvent::DRAW_LINE) {
        if (auto r = record(); r && *r) whichPitchObject(*r);
    } else if (type == RightPanelEvent::CHANGE_PLAYER_STRIPES || type == RightPanelEvent::SHOW_HIDE_PLAYER_SHADOW ||
               type == RightPanelEvent::CHANGE_PLAYER_NAME) {
        if (auto r = record()) pitchArea_->updatePitchObjectProps(*r);
    } else if (type == RightPanelEvent::SHOW_HIDE_PLAYER_NAME) {
        if (auto r = record()) pitchArea_->updatePlayerNames(*r);
    } else if (type == RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_IN) {
        pitchArea_->set_rightMenuTextFocused(true);
    } else if (type == RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_OUT) {
        pitchArea_->set_rightMenuTextFocused(false);
    } else if (type == RightPanelEvent::CHANGE_PLAYER_GENDER) {
        if (auto r = record()) pitchArea_->updatePitchObjectGender(*r);
    } else if (type == RightPanelEvent::CHANGE_OBJECT_COLOR) {
        if (const auto* dot = e->targetAs<common::ui::ColorPicker>())
            pitchArea_->changePitchObjectsColor(dot->get_type(), static_cast<std::int32_t>(dot->get_color()));
        else
            utils::trace(here("rightMenuCommand"), "ignored: a colour event not raised by a colour dot");
    } else if (type == RightPanelEvent::CHANGE_PEN_LINE_STROKE) {
        if (auto stroke = numberPayload(*e)) pitchArea_->changePenLineStroke(*stroke);
    } else if (type == RightPanelEvent::CHANGE_PEN_ARROW_STROKE) {
        if (auto stroke = numberPayload(*e)) pitchArea_->changePenArrowStroke(*stroke);
    } else if (type == RightPanelEvent::CHANGE_TEXT_SIZE || type == RightPanelEvent::CHANGE_TEXT_ALIGN ||
               type == RightPanelEvent::CHANGE_TEXT_BOLD_STYLE || type == RightPanelEvent::CHANGE_TEXT_ITALIC_STYLE ||
               type == RightPanelEvent::CHANGE_TEXT_UNDERLINE_STYLE) {
        const auto* options = e->targetAs<rightmenu::tools::TextOptions>();
        const std::string kind = options ? options->type : std::string();
        editor::pitch::PitchArea::TextValue value;
        if (type == RightPanelEvent::CHANGE_TEXT_SIZE) {
            const auto size = numberPayload(*e);
            if (!size) return;
            value = *size;
        } else if (type == RightPanelEvent::CHANGE_TEXT_ALIGN) {
            const auto align = payload<rightmenu::tools::TextAlign>(*e);
            if (!align) return;
            value = *align;
        } else {
            const auto flag = payload<bool>(*e);
            if (!flag) return;
            value = *flag;
        }
        const std::string property = type == RightPanelEvent::CHANGE_TEXT_SIZE    ? "size"
                                     : type == RightPanelEvent::CHANGE_TEXT_ALIGN ? "align"
                                     : type == RightPanelEvent::CHANGE_TEXT_BOLD_STYLE ? "bold"
                                     : type == RightPanelEvent::CHANGE_TEXT_ITALIC_STYLE ? "italic"
                                                                                           : "underline";
        pitchArea_->changeTextProps(kind, property, value);
        markChangedIfDifferent();
    } else if (type == RightPanelEvent::DRAW_FORMATION) {
        using Formation = std::shared_ptr<const std::vector<platform::Point>>;
        if (auto formation = payload<Formation>(*e); formation && *formation) pitchArea_->drawFormation(**formation);
    }
}

void Editor::editorCommand(platform::Event& event) {
    auto* e = dynamic_cast<RightPanelEvent*>(&event);
    if (!e || disposed_ || e->type() != RightPanelEvent::CHANGE_PLAYER_NAME) return;
    auto* target = e->target();
    if (dynamic_cast<components::editor::players::Player*>(target) ||
        dynamic_cast<components::editor::players::Goalkeeper*>(target)) {
        auto* object = dynamic_cast<PitchObject*>(target);
        const auto record = payload<std::shared_ptr<ObjectData>>(*e);
        if (!record || !object) return;
        const auto self = std::static_pointer_cast<PitchObject>(object->shared_from_this());
        pitchArea_->updatePitchObjectEditorProps(*record, PitchObjectItem::of(self));
    } else if (dynamic_cast<rightmenu::players::PlayerOptionsGroup*>(target)) {
        // Handled on its way through the right panel.
    } else {
        utils::trace(here("editorCommand"),
                     "Editor.editorCommand(): RightPanelEvent.CHANGE_PLAYER_NAME: method not supported");
    }
}

void Editor::onIndividualObjectSelection(platform::Event& event) {
    auto* e = dynamic_cast<components::editor::base::PitchObjectEvent*>(&event);
    if (!e || disposed_) return;
    onIndividualObjectSelection(e->pitchObject ? PitchObjectItem::of(e->pitchObject) : nullptr);
}

void Editor::onIndividualObjectSelection(const Item& item) {
    if (disposed_) return;
    if (const auto object = objectOf(item)) {
        const std::string type = object->get_type();
        if (type == "player") {
            rightPanel_->playersSlideIn()->playerOptionsGroup->onPitchObjectSelection(object);
        } else if (type == "goalkeeper") {
            rightPanel_->playersSlideIn()->goalkeeperOptionsGroup->onPitchObjectSelection(object);
        } else if (type == "subPlayer") {
            rightPanel_->formationsSlideIn()->_playerOptionsGroup->onPitchObjectSelection(object);
        } else if (editor::editor::data::ToolData::isToolData(type)) {
            const auto& selection = pitchArea_->getSelectedObjects();
            rightPanel_->toolsSlideIn()->onPitchObjectSelection(
                std::dynamic_pointer_cast<components::editor::base::ToolObject>(object) ? object : nullptr,
                selection && selection->size() > 1);
        } else {
            rightPanel_->equipmentSlideIn()->onPitchObjectSelection(object);
        }
    }
    onPitchObjectSelection(true);
}

void Editor::onIndividualObjectDeselection(platform::Event&) {
    if (disposed_) return;
    rightPanel_->playersSlideIn()->playerOptionsGroup->onPitchObjectSelection(nullptr);
    rightPanel_->playersSlideIn()->goalkeeperOptionsGroup->onPitchObjectSelection(nullptr);
    rightPanel_->formationsSlideIn()->_playerOptionsGroup->onPitchObjectSelection(nullptr);
    rightPanel_->equipmentSlideIn()->onPitchObjectSelection(nullptr);
    rightPanel_->toolsSlideIn()->onPitchObjectSelection(nullptr);
}

void Editor::onPitchObjectSelection(bool selected) {
    bottom_->onPitchObjectSelection(selected);
    showSelectionTransparency();
}

void Editor::showSelectionTransparency() {
    if (!pitchArea_ || !bottom_) return;
    double mean = 1;
    if (const auto& selection = pitchArea_->getSelectedObjects(); selection && !selection->empty()) {
        double sum = 0;
        for (const auto& item : *selection)
            if (const auto object = objectOf(item)) sum += object->get_transparency();
        mean = sum / double(selection->size());
    }
    bottom_->transparencySlider()->slider()->set_value(mean);
}

void Editor::onMultiSelectByDrag(bool hasSelection) {
    if (!disposed_) onPitchObjectSelection(hasSelection);
}

void Editor::onMultiGroupState(bool on) {
    if (!disposed_) bottom_->onMultiSelectByDrag(on);
}

// ---- bottom bar

void Editor::bottomMenuCommand(platform::Event& event) {
    auto* e = dynamic_cast<MenuButtonEvent*>(&event);
    if (!e || disposed_) return;
    const std::string& id = e->buttonID;
    if (id == "next" || id == "prev") pitchArea_->changePitchId(id);
    else if (id == "switch") pitchArea_->switchPitchObjects();
    else if (id == "multigroup") pitchArea_->setMultiGroupState(e->toggled);
    else if (id == "sendBack") pitchArea_->moveObjectsBackward();
    else if (id == "bringForward") pitchArea_->moveObjectsForward();
    else if (id == "lock") pitchArea_->lockUnlockSelectedObjects(true);
    else if (id == "unlock") pitchArea_->lockUnlockSelectedObjects(false);
    else if (id == "delete") pitchArea_->deleteSelectedObjects();
    else if (id == "copy") copy();
    else if (id == "paste") paste();
    else return;
    markChangedIfDifferent();
}

void Editor::bottomMenuDown(platform::Event& event) {
    auto* e = dynamic_cast<MenuButtonEvent*>(&event);
    if (!e || disposed_ || e->buttonID.empty()) return;
    const std::string& id = e->buttonID;
    if (id == "nextAction") {
        utils::trace(here("bottomMenuDown"), ": nextAction: ");
        pitchArea_->nextAnglePitchObjects();
    } else if (id == "prevAction") {
        utils::trace(here("bottomMenuDown"), ": prevAction: ");
        pitchArea_->prevAnglePitchObjects();
    } else if (id == "scaleDown") {
        pitchArea_->scalePitchObjects(false);
    } else if (id == "scaleUp") {
        pitchArea_->scalePitchObjects(true);
    } else if (id == "undo") {
        history_->undo();
    }
}

void Editor::bottomMenuUp(platform::Event& event) {
    auto* e = dynamic_cast<MenuButtonEvent*>(&event);
    if (!e || disposed_) return;
    if (e->buttonID == "scaleDown" || e->buttonID == "scaleUp") pitchArea_->stopScalePitchObjects();
}

void Editor::onTransparencySliderStart(platform::Event&) {
    if (disposed_) return;
    if (const auto& selection = pitchArea_->getSelectedObjects())
        for (const auto& item : *selection)
            if (const auto object = objectOf(item)) object->originalTransparency = object->get_transparency();
}

void Editor::onTransparencySlider(platform::Event& event) {
    auto* e = dynamic_cast<SliderEvent*>(&event);
    if (!e || disposed_) return;
    if (const auto& selection = pitchArea_->getSelectedObjects())
        for (const auto& item : *selection)
            if (const auto object = objectOf(item)) object->set_transparency(e->sliderValue);
}

void Editor::onTransparencySliderReleased(platform::Event& event) {
    auto* e = dynamic_cast<SliderEvent*>(&event);
    if (!e || disposed_) return;
    std::vector<std::shared_ptr<editor::commands::Command>> commands;
    if (const auto& selection = pitchArea_->getSelectedObjects())
        for (const auto& item : *selection)
            if (const auto object = objectOf(item))
                commands.push_back(
                    std::make_shared<editor::commands::SetPitchObjectTransparencyCommand>(object, e->sliderValue));
    if (!commands.empty()) history_->commit(std::make_shared<editor::commands::MultiplexCommand>(std::move(commands)));
}

// ---- drops

void Editor::showDropPitch(const std::shared_ptr<editor::bottom::PitchSettings>& drop) {
    auto main = Main::get_instance();
    if (!main || disposed_) return;
    shownDropPitch_ = drop;
    if (const platform::Stage* s = stage()) {
        dismissDropLayer_->setWidth(s->stageWidth());
        dismissDropLayer_->setHeight(s->stageHeight());
    }
    main->get_dismissDropLayer()->addChild(dismissDropLayer_);
    dismissDropLayer_->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &Editor::dismissDropPitch));
    main->get_contentAlignedOverlay()->addChild(drop);
    main->get_contentAlignedOverlay()->addEventListener(
        common::ui::events::ImageButtonEvent::CLICK, platform::listener(this, &Editor::onPitchDropImageButtonClick));
    main->get_contentAlignedOverlay()->addEventListener(
        common::ui::events::ToggleIconButtonEvent::CLICK, platform::listener(this, &Editor::onPitchDropIconButtonClick));
}

void Editor::dismissDropPitch(platform::Event&) { removeDropPitch(); }

void Editor::removeDropPitch() {
    disablePanning();
    auto main = Main::get_instance();
    if (!main) return;
    dismissDropLayer_->removeEventListener(platform::MouseEvent::CLICK,
                                           platform::listener(this, &Editor::dismissDropPitch));
    if (dismissDropLayer_->parent()) dismissDropLayer_->parent()->removeChild(dismissDropLayer_);
    if (shownDropPitch_ && shownDropPitch_->parent() == main->get_contentAlignedOverlay().get())
        main->get_contentAlignedOverlay()->removeChild(shownDropPitch_);
    main->get_contentAlignedOverlay()->removeEventListener(
        common::ui::events::ImageButtonEvent::CLICK, platform::listener(this, &Editor::onPitchDropImageButtonClick));
    main->get_contentAlignedOverlay()->removeEventListener(
        common::ui::events::ToggleIconButtonEvent::CLICK, platform::listener(this, &Editor::onPitchDropIconButtonClick));
}

void Editor::showDrop(const std::shared_ptr<platform::DisplayObject>& drop, bool backdrop) {
    auto main = Main::get_instance();
    if (!main || disposed_) return;
    shownDrop_ = drop;
    if (backdrop) {
        if (const platform::Stage* s = stage()) {
            dismissDropLayer_->setWidth(s->stageWidth());
            dismissDropLayer_->setHeight(s->stageHeight());
        }
        main->get_dismissDropLayer()->addChild(dismissDropLayer_);
    }
    dismissDropLayer_->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &Editor::dismissDrop));
    main->get_contentAlignedOverlay()->addChild(drop);
}

void Editor::dismissDrop(platform::Event&) { removeDrop(); }

void Editor::removeDrop() {
    disablePanning();
    auto main = Main::get_instance();
    if (!main) return;
    dismissDropLayer_->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &Editor::dismissDrop));
    if (dismissDropLayer_->parent()) dismissDropLayer_->parent()->removeChild(dismissDropLayer_);
    if (shownDrop_ && shownDrop_->parent() == main->get_contentAlignedOverlay().get())
        main->get_contentAlignedOverlay()->removeChild(shownDrop_);
}

void Editor::onPitchDropImageButtonClick(platform::Event& event) {
    auto* e = dynamic_cast<common::ui::events::ImageButtonEvent*>(&event);
    if (!e || disposed_) return;
    using FC = editor::pitch::FieldCompositor;
    const std::string& id = e->buttonID;
    static const std::array<std::string_view, 6> grass{FC::GRASS_VERTICAL, FC::GRASS_HORIZONTAL, FC::GRASS_BOTH,
                                                       FC::GRASS_LIGHT,    FC::GRASS_DARK,       FC::GRASS_BLUE};
    if (std::find(grass.begin(), grass.end(), id) != grass.end()) pitchArea_->set_grassType(id);
    else if (id == editor::pitch::PitchArea::PITCH_ACTION_GOALS) pitchArea_->set_showGoals(!pitchArea_->get_showGoals());
    else if (id == editor::pitch::PitchArea::PITCH_ACTION_LINES) pitchArea_->set_showLines(!pitchArea_->get_showLines());
    else if (id == FC::BACK_BLUE || id == FC::BACK_GREY) pitchArea_->set_backType(id);
    else return;
    markChangedIfDifferent();
}

void Editor::onPitchDropIconButtonClick(platform::Event& event) {
    auto* e = dynamic_cast<common::ui::events::ToggleIconButtonEvent*>(&event);
    if (!e || disposed_) return;
    if (e->buttonID == editor::pitch::PitchArea::PITCH_ACTION_GOALS)
        pitchArea_->set_showGoals(!pitchArea_->get_showGoals());
    else if (e->buttonID == editor::pitch::PitchArea::PITCH_ACTION_LINES)
        pitchArea_->set_showLines(!pitchArea_->get_showLines());
    else
        return;
    markChangedIfDifferent();
}

void Editor::showDropZoom(const std::shared_ptr<editor::bottom::Zoom>& zoom) {
    auto main = Main::get_instance();
    if (!main || disposed_) return;
    shownDropZoom_ = zoom;
    pitchArea_->storeBeforeZoomAction();
    const auto& overlay = main->get_contentAlignedOverlay();
    overlay->addChild(zoom);
    overlay->addEventListener(SliderEvent::ZOOM_CHANGE, platform::listener(this, &Editor::onPitchZoomChange));
    overlay->addEventListener(SliderEvent::SLIDER_ACCEPT, platform::listener(this, &Editor::onPitchZoomAccept));
    overlay->addEventListener(SliderEvent::SLIDER_REJECT, platform::listener(this, &Editor::onPitchZoomReject));
}

void Editor::removeDropZoom() {
    closeDropZoom();
    markChangedIfDifferent();
}

void Editor::closeDropZoom() {
    disablePanning();
    auto main = Main::get_instance();
    if (!main) return;
    const auto& overlay = main->get_contentAlignedOverlay();
    if (shownDropZoom_ && shownDropZoom_->parent() == overlay.get()) overlay->removeChild(shownDropZoom_);
    overlay->removeEventListener(SliderEvent::ZOOM_CHANGE, platform::listener(this, &Editor::onPitchZoomChange));
    overlay->removeEventListener(SliderEvent::SLIDER_ACCEPT, platform::listener(this, &Editor::onPitchZoomAccept));
    overlay->removeEventListener(SliderEvent::SLIDER_REJECT, platform::listener(this, &Editor::onPitchZoomReject));
}

void Editor::allowPanning() { pitchArea_->set_allowPanning(true); }

void Editor::disablePanning() { pitchArea_->set_allowPanning(false); }

void Editor::onPitchZoomChange(platform::Event& event) {
    if (auto* e = dynamic_cast<SliderEvent*>(&event); e && !disposed_) pitchArea_->set_fieldZoomAnimated(e->sliderValue);
}

void Editor::onPitchZoomAccept(platform::Event&) { removeDropZoom(); }

void Editor::onPitchZoomReject(platform::Event&) {
    // The pan position is read from the animated view: compared mid-way it differs from the saved drill, so the
    // change check waits until the zoom has settled back.
    const std::weak_ptr<platform::EventDispatcher> weak = weak_from_this();
    pitchArea_->resetZoomAndPan([weak] {
        if (const auto self = std::static_pointer_cast<Editor>(weak.lock())) self->markChangedIfDifferent();
    });
    closeDropZoom();
}

// Only a thumbnail of the picker counts as a pick; other menu buttons in dialogs are theirs.
void Editor::pitchAngleMenuCommand(platform::Event& event) {
    auto* e = dynamic_cast<MenuButtonEvent*>(&event);
    if (!e || disposed_ || !e->targetAs<popups::pitchAngles::PitchAngleItem>()) return;
    const std::string pitchId = popups::pitchAngles::PitchAngles::getPitchIdByButtonName(e->buttonID);
    if (pitchId == "0") {
        utils::trace(here("pitchAngleMenuCommand"), "unknown view " + e->buttonID);
        return;
    }
    std::shared_ptr<popups::Popup> picker;
    for (auto* node = dynamic_cast<platform::DisplayObject*>(e->target()); node; node = node->parent())
        if (auto* popup = dynamic_cast<popups::pitchAngles::PitchAngles*>(node)) {
            picker = std::static_pointer_cast<popups::Popup>(popup->shared_from_this());
            break;
        }
    if (picker)
        if (auto* manager = managers::PopupManager::get_instance()) manager->closePopup(picker);
    pitchArea_->changePitchId(pitchId);
    markChangedIfDifferent();
}
