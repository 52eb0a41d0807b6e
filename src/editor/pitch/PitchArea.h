#pragma once

#include "common/Resizable.h"
#include "editor/pitch/PitchAreaField.h"
#include "editor/pitch/PitchItem.h"
#include "editor/pitch/PitchAreaOwner.h"
#include "editor/pitch/PitchObjectFactory.h"
#include "editor/pitch/PitchSettings.h"
#include "editor/pitch/PitchViewTable.h"
#include "editor/pitch/SubsBench.h"
#include "platform/BitmapData.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"
#include "platform/SvgLayer.h"
#include "rightmenu/tools/TextAlign.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {
class TweenHandle;
}

namespace drill {
class DrillData;
class Node;
} // namespace drill

namespace editor::commands {
class Command;
} // namespace editor::commands

namespace editor::editor::data {
class ObjectData;
} // namespace editor::editor::data

namespace editor::pitch {

// The pitch canvas: the field of one of 49 views with every object standing on it, panned and zoomed inside a
// fixed 789 × 592 mask, and rendered into bitmaps. The editor shows one; exports and the session planner make
// their own off screen to load a drill and render it.
class PitchArea : public common::Resizable {
    PLATFORM_CLASS(PitchArea)

    using Item = std::shared_ptr<PitchItem>;
    using ItemList = std::vector<Item>;

    static constexpr double PITCH_EDITOR_WIDTH = 789;
    static constexpr double PITCH_EDITOR_HEIGHT = 592;
    static constexpr double PITCH_OBJ_OFFSET_X = 8;
    static constexpr double PITCH_OBJ_OFFSET_Y = 65;
    static constexpr double DEFAULT_HEIGHT_FACTOR = 0.7503168567807351;
    static constexpr double ZOOM_SECONDS = 0.2;
    static constexpr int MAX_SUBSTITUTES = 7;
    static constexpr uint32_t BACKGROUND_COLOR = 0x545354;
    static constexpr const char* PITCH_ACTION_GOALS = "pitch_action_show_hide_goals";
    static constexpr const char* PITCH_ACTION_LINES = "pitch_action_show_hide_lines";
    static constexpr const char* UNKNOWN_FIELD_ID = "Unknown field id";
    static const PitchSettings PITCH_DEFAULTS;
    // One pen for the whole program.
    static inline bool drawingLineModeOn = false;

    // Without settings the canvas gets its own copy of the defaults.
    static std::shared_ptr<PitchArea> create(std::shared_ptr<PitchSettings> settings = nullptr);
    // Who makes the objects a loaded drill describes.
    static void setObjectFactory(std::shared_ptr<PitchObjectFactory> factory);
    // Throws std::logic_error when none is installed.
    static PitchObjectFactory& objectFactory();
    ~PitchArea() override;

    // Objects. addPitchObject returns false when it refused the object (an eighth substitute); it disposes
    // nothing itself.
    bool addPitchObject(const Item& object, std::optional<platform::Point> pitchPosition = std::nullopt,
                        bool dropSelectionFirst = true);
    void placePitchObject(const Item& object);
    void deletePitchObject(const Item& object);
    void deselectPitchObject(const Item& object);
    void setPitchObjectPosition(const Item& object, const platform::Point& position);
    // Drops the selection, as a press on the empty pitch does.
    void onPitchMouseDown();
    void updateChildIndeces();
    void resetSelectedObjectList();
    void setOnPitchSelectedCallback(std::function<void()> callback) { pitchSelectedCallback_ = std::move(callback); }
    void setOnPlayerSelectedCallback(std::function<void(bool allPlayers, bool containsTools)> callback) {
        playerSelectedCallback_ = std::move(callback);
    }
    void setOwner(std::weak_ptr<PitchAreaOwner> owner) { owner_ = std::move(owner); }
    const ItemList& pitchObjects() const { return pitchObjects_; }
    // The selection in selection order; none when no selection list exists.
    const std::optional<ItemList>& getSelectedObjects() const { return selectedPitchObjects_; }

    // Selection, dragging and keys. A press on an object reaches its figure's drag hook, then the object, which
    // stops it and raises "pitch_object_select" when it was not selected yet.
    void onIndividualObjectSelection(platform::Event& event);
    void selectObject(const Item& object);
    void clearSelection();
    void addToSelectedObjectsList(const Item& object);
    bool checkObjectCollision(const Item& object) const;
    void changeBottomNavToggleButton();
    void setMultiGroupState(bool on);
    bool get_allowMultiGroup() const { return allowMultiGroup_; }
    bool allPitchObjectsPlayers() const;
    bool pitchObjectsContainTools() const;
    const Item& currentPitchObject() const { return currentPitchObject_; }
    void startMovingIndividualObject();
    void removeStageEvents();
    void onStageKeyDown(platform::KeyboardEvent& event);
    void onStageKeyUp(platform::KeyboardEvent& event);
    void moveSelectedObjectsUsingKeys(int keyCode);
    bool get_isCtrlKeyDown() const { return isCtrlKeyDown_; }
    // The selection's control panels never cover one another: the current object's panel shows first, then the
    // others in selection order; a panel that would overlap one already shown is hidden until it is clear. Runs
    // every frame.
    void separateSelectedPanels();
    bool get_rightMenuTextFocused() const { return rightMenuTextFocused_; }
    void set_rightMenuTextFocused(bool value) { rightMenuTextFocused_ = value; }

    // Operations on the selection.
    void moveObjectsBackward();
    void moveObjectsForward();
    void lockUnlockSelectedObjects(bool lock);
    void deleteSelectedObjects();
    void drawFormation(const std::vector<platform::Point>& formation);
    // Empties the canvas without commands, keeping the line pen.
    void clearPitchObjectsX();
    // Player properties by command: all players of the record's type, the one given, or the selected ones;
    // gender goes to the selected outfield players and goalkeepers.
    void updatePlayerNames(const std::shared_ptr<::editor::editor::data::ObjectData>& record);
    void updatePitchObjectEditorProps(const std::shared_ptr<::editor::editor::data::ObjectData>& record,
                                      const Item& object);
    void updatePitchObjectProps(const std::shared_ptr<::editor::editor::data::ObjectData>& record);
    void updatePitchObjectGender(const std::shared_ptr<::editor::editor::data::ObjectData>& record);
    // These act on the selection, or on the object clicked last when no selection list exists.
    void switchPitchObjects();
    void scalePitchObjects(bool grow);
    void stopScalePitchObjects();
    void prevAnglePitchObjects();
    void nextAnglePitchObjects();
    // One colour command per unlocked selected object; a player only when the key names its type.
    void changePitchObjectsColor(const std::string& part, std::int32_t colour);
    // Line stroke: selected lines, ovals, rectangles and bubbles; arrow stroke: selected lines.
    void changePenLineStroke(double stroke);
    void changePenArrowStroke(double stroke);
    // "size" (a whole number), "align", "bold", "italic" or "underline" of the selected text drawings whose type
    // contains kind ("rectangle", "bubble"); not undoable. A value of the wrong kind changes nothing.
    using TextValue = std::variant<bool, double, rightmenu::tools::TextAlign>;
    void changeTextProps(const std::string& kind, const std::string& property, const TextValue& value);

    // The reported size: only what resize was last given (0 before).
    void resize(std::optional<double> width, std::optional<double> height) override;
    double width() const override { return resizedWidth_; }
    double height() const override { return resizedHeight_; }

    // Views and coordinates.
    int getFieldIdByFrame(int frame) const;
    int getFrameByFieldId(int pitchId) const;
    // 50 and above count as 1, 0 and below as 49.
    static int calculatePitchId(int pitchId);
    // "next", "prev" or a pitch id in decimal (anything else counts as 0).
    void changePitchId(const std::string& value);
    int get_fieldId() const { return settings_->fieldId; }
    int set_fieldId(int pitchId);
    void repositionObjects(int pitchId);
    platform::Point setPosition(const PitchItem& object) const;
    platform::Point getCurrPosition(PitchItem& object) const;

    // The field's properties.
    const std::string& set_grassType(const std::string& value) { return pitchAreaField_->set_grassType(value); }
    const std::string& get_grassType() const { return pitchAreaField_->get_grassType(); }
    const std::string& set_backType(const std::string& value) { return pitchAreaField_->set_backType(value); }
    const std::string& get_backType() const { return settings_->backType; }
    bool set_showLines(bool value) { return pitchAreaField_->set_showLines(value); }
    bool get_showLines() const { return settings_->showLines; }
    bool set_showGoals(bool value) { return pitchAreaField_->set_showGoals(value); }
    bool get_showGoals() const { return settings_->showGoals; }

    // Pan and zoom. A factor that is not a positive finite number counts as 1, a non-finite pan value as 0.
    double get_fieldZoom() const { return settings_->fieldZoom; }
    double set_fieldZoom(double zoom);
    double set_fieldZoomAnimated(double zoom);
    void setPanning(double x, double y, double zoom);
    double get_panZoomCompXPos() const;
    double get_panZoomCompYPos() const;
    double get_pitchAreaGroupWidth() const;
    double get_pitchAreaGroupHeight() const;
    void updatePanCentre();
    void enforcePlacementRules(double zoom);
    bool contentPointInView(std::optional<double> x, std::optional<double> y, double zoom) const;
    void storeBeforeZoomAction();
    // Animates back to what storeBeforeZoomAction kept; nothing when nothing is kept. `settled` runs once the view
    // is back (at once when nothing is kept), not when a newer zoom takes the animation over.
    void resetZoomAndPan(std::function<void()> settled = {});
    bool get_allowPanning() const { return allowPanning_; }
    void set_allowPanning(bool value) { allowPanning_ = value; }
    bool get_isPanning() const { return isPanning_; }
    const platform::Point& viewCenter() const { return viewCenter_; }
    const platform::Point& contentTopLeft() const { return contentTopLeft_; }

    // The bench.
    void rePositionBenchPlayers();
    void placeSubPlayer(const Item& player);

    // Loading. The load falls back to view 1 when the drill's frame is in no view.
    void setDrillDataX(const drill::DrillData& drill);
    // The same load in steps, for a canvas off the stage: what comes before the objects, then one placing per
    // object to run in order (they hold the drill's nodes), then finishDrillDataX.
    std::vector<std::function<void()>> beginDrillDataX(const drill::DrillData& drill);
    void finishDrillDataX(const drill::DrillData& drill);
    Item addPlayerToPitchX(const std::shared_ptr<drill::Fielded>& record, bool goalkeeper = false,
                           bool substitute = false);
    Item addEquipmentToPitch(const std::string& kind, const std::shared_ptr<drill::Fielded>& record);
    Item addToolToPitch(const std::string& type, const std::shared_ptr<drill::Fielded>& record, bool drawing = true);
    void clearPitchObjects();
    // The nodes of the substitutes the last load could not place, in file order.
    const std::vector<std::shared_ptr<drill::Node>>& refusedSubstituteNodes() const { return refusedSubs_; }

    // Drawings.
    void addToolObject(const Item& tool, bool drawing = true);
    void addTool(const Item& tool, double x, double y);
    void showLinePen();
    void hideLinePen();
    const Item& currentLineTool() const { return currentLineTool_; }

    // Rendering: what the 789 × 592 view shows, scaled to the width. A height of -1 follows the default ratio.
    static int defaultHeight(int width);
    std::shared_ptr<platform::BitmapData> renderToBitmapData(int width, int height = -1, bool smoothing = true);
    // The symbol rasters a kept render by renderToBitmapData at this width would make now, listed and being made
    // by a few workers while frames run, for that render to take under platform::SvgLayer::Batch::Adopt. Null when
    // there are none.
    std::unique_ptr<platform::SvgLayer::Batch> rastersAheadFor(int width);
    // Black and white: Rec. 601 luma in every channel, alpha kept.
    std::shared_ptr<platform::BitmapData> renderToBitmapDataWithColorOptions(int width, int height = -1,
                                                                            bool smoothing = true,
                                                                            bool blackAndWhite = false);
    // The same picture as renderToBitmapData drawn over several calls, so that no one call takes long:
    // beginRender makes it, each renderRows draws the rows from top to bottom of it, endRender finishes it. The
    // canvas must not change in between. pixelsOnWorker: the picture's white pixels are made on a worker
    // (remakingAhead says when they are there; a draw before waits for them).
    std::shared_ptr<platform::BitmapData> beginRender(int width, int height = -1, bool pixelsOnWorker = false);
    void renderRows(int top, int bottom, bool smoothing = true);
    // The columns [left, left + into's width) and rows [top, top + into's height) of the width × height picture
    // renderToBitmapDataWithColorOptions draws, each pixel as there, drawn into a bitmap of that strip's size: a
    // large export is drawn a strip at a time without holding the whole picture. endRender finishes the strips.
    void renderStrip(platform::BitmapData& into, int width, int height, int left, int top, bool smoothing = true,
                     bool blackAndWhite = false);
    // The same picture again, drawn over several calls by what stands on it instead of by rows, byte for byte
    // the one drawn in one pass: the field, the bench and each object are pieces, drawn in order, renderPieces
    // drawing pieces [first, last) of renderPieceCount() with all others hidden for the call. The first call
    // lists every symbol raster of the picture, which workers make meanwhile, as a picture drawn in one pass has
    // its rasters made ahead.
    std::size_t renderPieceCount() const;
    void renderPieces(std::size_t first, std::size_t last, bool smoothing = true);
    // What the first piecesReady or renderPieces does first (listing the rasters, sizing the pieces), as a call of
    // its own.
    void planRenderPieces(bool smoothing = true);
    // How many pieces from first (up to last) to draw in one step: those before the next large one (over an eighth
    // of the picture, as a goal may be), or a large one alone. Known from the first piecesReady or renderPieces on.
    std::size_t piecesBeforeLarge(std::size_t first, std::size_t last) const;
    bool pieceIsLarge(std::size_t piece) const;
    static constexpr double LARGE_PIECE_SHARE = 8;
    // How many pieces from first (up to last) renderPieces can draw now without waiting for a worker's raster.
    std::size_t piecesReady(std::size_t first, std::size_t last, bool smoothing = true);
    void endRender();
    void cleanup();
    const std::shared_ptr<platform::BitmapData>& bitmapData() const { return bitmapData_; }

    // Layers, back to front.
    const std::shared_ptr<platform::Sprite>& pitchAreaGroup() const { return pitchAreaGroup_; }
    const std::shared_ptr<PitchAreaField>& pitchAreaField() const { return pitchAreaField_; }
    const std::shared_ptr<SubsBench>& subsBench() const { return subsBench_; }
    const std::shared_ptr<platform::Sprite>& pitchObjectsHolder() const { return pitchObjectsHolder_; }
    const std::shared_ptr<platform::Sprite>& pitchMask() const { return pitchMask_; }
    const std::shared_ptr<platform::Sprite>& selectionArea() const { return selectionArea_; }
    const std::shared_ptr<platform::MovieClip>& pen() const { return pen_; }
    const std::shared_ptr<PitchSettings>& pitchSettings() const { return settings_; }

protected:
    PitchArea() = default;
    void init(std::shared_ptr<PitchSettings> settings);

private:
    // The view's place in the picture being rendered.
    platform::Matrix renderMatrix() const;
    platform::Matrix renderMatrix(int width, int height) const;
    struct ZoomStore {
        double fieldZoom, x, y;
    };

    void buildLayers();
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onGroupMouseDown(platform::MouseEvent& event);
    struct DragState {
        std::optional<platform::Point> originalPosition;
        std::optional<platform::Point> initialPointForDrag;
    };

    void onFigureMouseDown(platform::MouseEvent& event);
    void startMovingSelectedObjects(platform::MouseEvent& event);
    void markDragged();
    void stopMovingSelectedObjects(platform::MouseEvent& event);
    void onStageRelease(platform::MouseEvent& event);
    void endPointerGesture();
    void drawSelectionRectangle(const platform::Point& current);
    void reportSelection();
    void onEnterFrame(platform::Event& event);
    Item itemOf(const platform::EventDispatcher* target) const;
    platform::Point groupPointer() const;
    void dispatchCommand(std::shared_ptr<commands::Command> command);
    ItemList selectedOrCurrent() const;
    void updatePlayers(const ItemList& candidates, const std::shared_ptr<::editor::editor::data::ObjectData>& record,
                       bool typeMatch);
    void mouseDownLinePen(platform::MouseEvent& event);
    void mouseMoveLinePen(platform::MouseEvent& event);
    void mouseUpLinePen(platform::MouseEvent& event);
    void onMouseOver(platform::MouseEvent& event);
    void onMouseOut(platform::MouseEvent& event);
    void startPanning(platform::MouseEvent& event);
    void doPanning(platform::MouseEvent& event);
    void stopPanning(platform::MouseEvent& event);
    void panTo(const platform::Point& pointer);
    void numberPlayer(PitchItem& object, const std::string& type, int& players, int& substitutes) const;
    bool holds(const Item& object) const;
    platform::Point zoomTopLeft(double zoom) const;
    void applyGroupTransform(double zoom);
    platform::TweenHandle tweenGroup(double zoom);
    void playerPlacings(const drill::DrillData& drill, std::vector<std::function<void()>>& placings);
    void equipmentAndToolPlacings(const drill::DrillData& drill, std::vector<std::function<void()>>& placings);
    void showView(int frame);

    std::shared_ptr<PitchSettings> settings_;
    std::shared_ptr<platform::Sprite> pitchAreaGroup_;
    std::shared_ptr<PitchAreaField> pitchAreaField_;
    std::shared_ptr<SubsBench> subsBench_;
    std::shared_ptr<platform::Sprite> pitchObjectsHolder_;
    std::shared_ptr<platform::Sprite> pitchMask_;
    std::shared_ptr<platform::Sprite> selectionArea_;
    std::shared_ptr<platform::MovieClip> pen_;
    ItemList pitchObjects_;
    Item currentPitchObject_;
    std::optional<ItemList> selectedPitchObjects_;
    Item currentLineTool_;
    std::function<void()> pitchSelectedCallback_;
    std::function<void(bool, bool)> playerSelectedCallback_;
    std::weak_ptr<PitchAreaOwner> owner_;
    std::map<const PitchItem*, DragState> dragStates_;
    // What a running drag moves, drawn as one image until the drag ends.
    std::vector<std::weak_ptr<platform::DisplayObject>> draggedDisplays_;
    // The objects whose panels separateSelectedPanels hid.
    std::vector<std::weak_ptr<PitchItem>> heldPanels_;
    platform::Point selectedObjectMousePos_;
    platform::Point selectedObjectPos_;
    bool allowMultiGroup_ = false;
    bool penShown_ = false;
    bool isCtrlKeyDown_ = false;
    bool rightMenuTextFocused_ = false;
    std::vector<std::shared_ptr<drill::Node>> refusedSubs_;
    // The rasters of a picture drawn in pieces, made ahead from its first piece to endRender.
    std::unique_ptr<platform::SvgLayer::Batch> piecesAhead_;
    // Per piece, the end of its rasters in piecesAhead_ (they follow the piece before's).
    std::vector<std::size_t> pieceRastersEnd_;
    std::vector<bool> pieceLarge_;
    void planPieces(const std::vector<platform::DisplayObject*>& pieces, bool smoothing);
    std::shared_ptr<platform::BitmapData> bitmapData_;
    double resizedWidth_ = 0;
    double resizedHeight_ = 0;
    double fieldZoom_ = 1;
    platform::Point contentTopLeft_;
    platform::Point viewCenter_{PITCH_EDITOR_WIDTH / 2, PITCH_EDITOR_HEIGHT / 2};
    double panZoomCompXPos_ = 0;
    double panZoomCompYPos_ = 0;
    bool allowPanning_ = false;
    bool isPanning_ = false;
    bool allowMultiSelect_ = false;
    platform::Point startMousePosition_;
    platform::Point startPitchPosition_;
    std::optional<ZoomStore> beforeZoomStore_;
};

} // namespace editor::pitch
