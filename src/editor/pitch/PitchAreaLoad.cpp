// Loading a drill onto the canvas, placing drawings, rendering.
#include "editor/pitch/PitchArea.h"

#include "drill/DrillData.h"
#include "drill/nodes/EquipmentNode.h"
#include "drill/nodes/EquipmentsNode.h"
#include "drill/nodes/GoalkeepersNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/PlayersNode.h"
#include "drill/nodes/SubNode.h"
#include "drill/nodes/SubsNode.h"
#include "drill/nodes/ToolNode.h"
#include "drill/nodes/ToolsNode.h"
#include "platform/Renderer.h"
#include "platform/Stage.h"
#include "utils/Trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace editor::pitch {

namespace {

using Record = PitchObjectFactory::Record;

// The static sits inside the function so that it exists by the first call, whatever the order in
// which other statics are set up. It is returned by reference because setObjectFactory() assigns
// through it.
std::shared_ptr<PitchObjectFactory>& installedFactory() {
    static std::shared_ptr<PitchObjectFactory> factory;
    return factory;
}

PitchObjectFactory& factory() { return PitchArea::objectFactory(); }

// The whole name is compared as spelt, "stright" included, so a type string must match exactly to
// be treated as a line. A type that is not listed is placed at once instead of waiting for a
// press.
bool isLineTool(const std::string& type) {
    static const std::array<std::string, 6> lines{"tools.stright_line", "tools.stright_line_dashed", "tools.arc_line",
                                                  "tools.arc_line_dashed", "tools.wave_line", "tools.wave_line_dashed"};
    return std::find(lines.begin(), lines.end(), type) != lines.end();
}

// Rec. 601 luma in every channel; premultiplied values scale with alpha, so the alpha stays as it was.
void toGreyscale(platform::BitmapData& image) {
    cairo_surface_t* s = image.surface();
    // Cairo may still hold drawing for this surface; it has to be finished before the pixels are
    // read directly.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // The stride counts bytes and may exceed width * 4, so each row is found from the byte pointer
    // and cast afterwards.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = row[x];
            // Opaque red 0xFFFF0000 gives 0.299 * 255 = 76.2, so 76 and the pixel 0xFF4C4C4C.
            // Half-transparent white, premultiplied as 0x80808080, gives 128 and stays as it is.
            const double luma = 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
            const uint32_t l = std::min<uint32_t>(255, static_cast<uint32_t>(std::lround(luma)));
            row[x] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
        }
    }
    // Tells cairo that the pixels changed behind its back; without it later drawing could use what
    // it had cached.
    cairo_surface_mark_dirty(s);
}

} // namespace

// Installing null makes objectFactory() throw again. A reference taken from objectFactory() is
// good only while that factory is still owned, so do not keep one across this call.
void PitchArea::setObjectFactory(std::shared_ptr<PitchObjectFactory> f) { installedFactory() = std::move(f); }

PitchObjectFactory& PitchArea::objectFactory() {
    if (!installedFactory()) throw std::logic_error("PitchArea: no pitch object factory installed");
    return *installedFactory();
}

// The current document becomes a blank one (the editor's save rebuilds it from its canvas); the drill given is
// read as it is. Nothing is recorded for undo.
void PitchArea::setDrillDataX(const drill::DrillData& drill) {
    for (const auto& place : beginDrillDataX(drill)) place();
    finishDrillDataX(drill);
}

// First of three steps: this one clears the canvas, applies the field settings and lists the
// objects; the caller then runs the returned functions in order and ends with finishDrillDataX().
// The functions hold a plain pointer to this canvas and must not outlive it.
std::vector<std::function<void()>> PitchArea::beginDrillDataX(const drill::DrillData& drill) {
    drill::DrillData::blankPitchObjects();
    clearPitchObjects();
    // A missing zoom and a stored 0 both become 1, since 0 would shrink the field to nothing; 1.5
    // stays 1.5. The same corrected value goes to setPanning() below.
    const double zoom = drill.fieldZoom && *drill.fieldZoom != 0 ? *drill.fieldZoom : 1;
    const std::string back = drill.backType.value_or("");
    // The text "null" counts as missing, just like an empty one.
    set_backType(back.empty() || back == "null" ? "blue_back" : back);
    set_fieldZoom(zoom);
    const std::string grass = drill.grassType.value_or("");
    set_grassType(grass.empty() ? "vertical" : grass);
    set_showGoals(drill.showGoals.value_or(false));
    set_showLines(drill.showLines.value_or(false));
    setPanning(drill.panZoomCompXPos, drill.panZoomCompYPos, zoom);
    std::vector<std::function<void()>> placings;
    playerPlacings(drill, placings);
    equipmentAndToolPlacings(drill, placings);
    return placings;
}

// Call it once the last placing has run, as setDrillDataX() does. A field frame that belongs to no
// view does not make it fail, see showView().
void PitchArea::finishDrillDataX(const drill::DrillData& drill) {
    showView(drill.field);
    updateChildIndeces();
}

// The three lists share one path because their nodes are all read as PlayerNode. Substitutes even
// use the Player record kind and differ by their type text and the substitute flag.
void PitchArea::playerPlacings(const drill::DrillData& drill, std::vector<std::function<void()>>& placings) {
    struct Group {
        const drill::ListNode* list;
        bool showName;
        Record record;
        const char* type;
        bool goalkeeper, substitute;
    };
    // A drill may lack any of the lists, so showName is read behind a null test and the loop skips
    // a group without a list.
    const std::array<Group, 3> groups{{
        {drill.players.get(), drill.players && drill.players->showName, Record::Player, "player", false, false},
        {drill.goalkeepers.get(), drill.goalkeepers && drill.goalkeepers->showName, Record::Goalkeeper, "goalkeeper",
         true, false},
        {drill.subs.get(), drill.subs && drill.subs->showName, Record::Player, "subPlayer", false, true},
    }};
    for (const Group& g : groups) {
        if (!g.list) continue;
        // The group is captured by value, as the array is gone by the time the function runs. Its
        // list pointer is copied along but not followed in there.
        for (const auto& node : g.list->itemsAs<drill::nodes::PlayerNode>())
            placings.push_back([this, g, node] {
                auto record = factory().newRecord(g.record);
                record->setField("type", drill::Value(std::string(g.type)));
                record->setField("name", drill::Value(g.showName));
                node->toObjectData(record.get());
                const Item player = addPlayerToPitchX(record, g.goalkeeper, g.substitute);
                // addPlayerToPitchX() returns the player whether or not the pitch took it, so this
                // asks afterwards.
                if (!holds(player)) {
                    // Refused (beyond the seventh substitute): the node goes back to the editor unchanged.
                    refusedSubs_.push_back(node);
                    player->dispose();
                    return;
                }
                // The link comes first because toTarget() needs a target to work on.
                node->set_targetPlayer(player->drillTarget());
                node->toTarget();
                // Done last, so that nothing the node writes to its target can undo the
                // substitute's placing.
                if (g.substitute) placeSubPlayer(player);
            });
    }
}

// Equipment is listed before tools, and each list keeps its own order. When the factory makes
// nothing for a kind, the function returns quietly and the node is left without a target; the
// remaining placings still run.
void PitchArea::equipmentAndToolPlacings(const drill::DrillData& drill, std::vector<std::function<void()>>& placings) {
    if (drill.equipments)
        for (const auto& node : drill.equipments->itemsAs<drill::nodes::EquipmentNode>())
            placings.push_back([this, node] {
                auto record = factory().newRecord(Record::Equipment);
                node->toObjectData(record.get());
                const Item equipment = addEquipmentToPitch(node->type.value_or(""), record);
                if (!equipment) return;
                node->set_targetEquipment(equipment->drillTarget());
                node->toTarget();
            });
    if (drill.tools)
        for (const auto& node : drill.tools->itemsAs<drill::nodes::ToolNode>())
            placings.push_back([this, node] {
                auto record = factory().newRecord(Record::Tool);
                node->toObjectData(record.get());
                // The false marks the tool as not being drawn by hand, so a line from a drill goes
                // to its recorded position instead of waiting for a press.
                const Item tool = addToolToPitch(node->get_type().value_or(""), record, false);
                if (!tool) return;
                node->set_targetTool(tool->drillTarget());
                node->toTarget();
            });
}

// A frame that is in no view shows view 1 rather than leaving a half-loaded canvas.
void PitchArea::showView(int frame) {
    // Stays 1 when the lookup throws a runtime_error; an exception of another kind passes on to
    // the caller.
    int pitchId = 1;
    try {
        pitchId = getFieldIdByFrame(frame);
    } catch (const std::runtime_error&) {
        utils::trace(utils::here("PitchArea", "setDrillDataX"), "Unknown field frame, showing view 1", frame);
    }
    changePitchId(std::to_string(pitchId));
}

// The result says nothing about acceptance: addPitchObject() can refuse a player, and the caller
// must check with holds() and dispose of a refused one.
PitchArea::Item PitchArea::addPlayerToPitchX(const std::shared_ptr<drill::Fielded>& record, bool goalkeeper,
                                             bool substitute) {
    const Item player = factory().makePlayer(record, goalkeeper, substitute);
    player->set_isSelected(false);
    addPitchObject(player);
    return player;
}

PitchArea::Item PitchArea::addEquipmentToPitch(const std::string& kind, const std::shared_ptr<drill::Fielded>& record) {
    const Item equipment = factory().makeEquipment(kind, record);
    if (equipment) addPitchObject(equipment);
    return equipment;
}

// A type in the record wins over the argument: "tools.arc_line" with a record saying
// "tools.wave_line" makes the wave line. The result is null when the type is empty or the factory
// makes nothing. A line tool returned with the drawing flag set is not on the pitch yet.
PitchArea::Item PitchArea::addToolToPitch(const std::string& type, const std::shared_ptr<drill::Fielded>& record,
                                          bool drawing) {
    std::string toolType = type;
    if (record)
        if (const auto t = drill::toText(record->getField("type"))) toolType = *t;
    if (toolType.empty()) return nullptr;
    const Item tool = factory().makeTool(toolType, record);
    if (tool) addToolObject(tool, drawing);
    return tool;
}

// The refused substitutes belong to the drill being cleared; kept, they would mix with those of
// the next one. Hiding the pen also drops a line tool still waiting for its press.
void PitchArea::clearPitchObjects() {
    clearPitchObjectsX();
    refusedSubs_.clear();
    hideLinePen();
}

// A line tool with the drawing flag waits for a press on the pitch; other drawings are placed at once.
void PitchArea::addToolObject(const Item& tool, bool drawing) {
    const std::string type = tool->get_type();
    if (isLineTool(type)) {
        onPitchMouseDown();
        if (drawing) {
            // Set before the pen is shown and even when line mode is already on: showLinePen()
            // then returns at once, and the new tool simply replaces the one waiting.
            currentLineTool_ = tool;
            showLinePen();
            return;
        }
    } else if (drawing) {
        // A newly chosen drawing starts at a fixed offset from the centre of the view; one loaded
        // from a drill skips this and keeps the position of its record.
        tool->set_position({viewCenter_.x + PITCH_OBJ_OFFSET_X, viewCenter_.y + PITCH_OBJ_OFFSET_Y});
    }
    const platform::Point at = tool->recordPosition();
    addTool(tool, at.x, at.y);
}

// The current position is worked out after the tool has joined the holder and been moved, so it
// describes the final place. The tool ends up unselected.
void PitchArea::addTool(const Item& tool, double x, double y) {
    pitchObjectsHolder_->addChild(tool->displayObject());
    tool->set_position({x, y});
    tool->set_currPos(getCurrPosition(*tool));
    pitchObjects_.push_back(tool);
    tool->set_isSelected(false);
}

// The early return keeps the listeners from being added twice. penShown_ notes that this canvas
// added them, and hideLinePen() relies on it to remove them once.
void PitchArea::showLinePen() {
    if (drawingLineModeOn) return;
    drawingLineModeOn = true;
    penShown_ = true;
    // The pen picture is optional; line mode works without it.
    if (pen_) {
        pitchAreaGroup_->addChild(pen_);
        pen_->setX(pitchAreaGroup_->mouseX());
        pen_->setY(pitchAreaGroup_->mouseY());
    }
    using platform::MouseEvent;
    pitchAreaGroup_->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &PitchArea::mouseDownLinePen));
    // Release and movement are heard on the stage rather than the group, so letting go outside the
    // pitch ends the mode too.
    if (auto* s = stage()) {
        s->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &PitchArea::mouseUpLinePen));
        s->addEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &PitchArea::mouseMoveLinePen));
    }
}

void PitchArea::mouseMoveLinePen(platform::MouseEvent&) {
    if (!pen_) return;
    pen_->setX(pitchAreaGroup_->mouseX());
    pen_->setY(pitchAreaGroup_->mouseY());
}

// The tool listens on the stage while this press is still on its way up, so the same press starts its drag.
void PitchArea::mouseDownLinePen(platform::MouseEvent&) {
    // The copy keeps the tool alive should currentLineTool_ be reset during the calls below.
    const Item tool = currentLineTool_;
    if (!tool || !isLineTool(tool->get_type())) return;
    addTool(tool, pitchAreaGroup_->mouseX(), pitchAreaGroup_->mouseY());
    tool->startDrawing();
}

// Any release ends line mode. A line begun by the press stays, since addTool() put it in
// pitchObjects_; a tool that was not pressed onto the pitch is dropped.
void PitchArea::mouseUpLinePen(platform::MouseEvent&) { hideLinePen(); }

// The waiting tool is forgotten even when no pen is shown, so this may be called at any time, as
// clearPitchObjects() does.
void PitchArea::hideLinePen() {
    currentLineTool_.reset();
    if (!penShown_) return;
    penShown_ = false;
    drawingLineModeOn = false;
    if (pen_) pitchAreaGroup_->removeChild(pen_);
    using platform::MouseEvent;
    pitchAreaGroup_->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &PitchArea::mouseDownLinePen));
    if (auto* s = stage()) {
        s->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &PitchArea::mouseUpLinePen));
        s->removeEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &PitchArea::mouseMoveLinePen));
    }
}

// The cast cuts the fraction off: a product of 450.9 gives 450. Callers that must agree on a
// picture's size have to use this rather than round for themselves.
int PitchArea::defaultHeight(int width) { return static_cast<int>(width * DEFAULT_HEIGHT_FACTOR); }

// The group is drawn as if it stood alone with its own transform replaced by the view's: its mask, parent and
// position are never touched, so it is exactly as it was afterwards.
std::shared_ptr<platform::BitmapData> PitchArea::renderToBitmapData(int width, int height, bool smoothing) {
    // The image returned is bitmapData_ itself, not a copy.
    auto image = beginRender(width, height);
    renderRows(0, image->height(), smoothing);
    endRender();
    return image;
}

// Opens a rendering: draw with renderRows() or renderPieces() next and close with endRender(). A
// negative height asks for defaultHeight().
std::shared_ptr<platform::BitmapData> PitchArea::beginRender(int width, int height, bool pixelsOnWorker) {
    onPitchMouseDown();
    const int h = height < 0 ? defaultHeight(width) : height;
    // Field setters put their composition off; without this the picture could show the field as it
    // was before the last change.
    pitchAreaField_->flush();
    if (pixelsOnWorker) {
        bitmapData_ = platform::BitmapData::deferred(width, h, true, 0xFFFFFFFF, {});
        bitmapData_->makeAhead();
    } else {
        bitmapData_ = std::make_shared<platform::BitmapData>(width, h);
    }
    return bitmapData_;
}

// Suits a later picture of this width at defaultHeight() and with smoothing on, as both are fixed
// here. It works without bitmapData_ and returns null when there is nothing to prepare; otherwise
// the caller owns the started batch.
std::unique_ptr<platform::SvgLayer::Batch> PitchArea::rastersAheadFor(int width) {
    const int h = defaultHeight(width);
    auto batch = std::make_unique<platform::SvgLayer::Batch>(platform::SvgLayer::Rasters::Kept);
    // Listed as renderToBitmapData's draw lists them: the same clip, matrix and smoothing.
    const cairo_rectangle_t extents{0, 0, double(width), double(h)};
    // A recording surface supplies a context with the right clip and matrix without allocating a
    // picture's pixels.
    cairo_surface_t* nothing = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(nothing);
    cairo_rectangle(cr, 0, 0, width, h);
    cairo_clip(cr);
    platform::planDisplayObject(cr, *pitchAreaGroup_, renderMatrix(width, h), true, *batch);
    cairo_destroy(cr);
    cairo_surface_destroy(nothing);
    if (batch->size() == 0) return nullptr;
    batch->startBehind();
    return batch;
}

platform::Matrix PitchArea::renderMatrix() const { return renderMatrix(bitmapData_->width(), bitmapData_->height()); }

// Turns editor units into picture pixels. For a picture twice the editor's size, a group scaled
// 1.5 and moved to x = -100 gives a scale of 3 and a shift of -200.
platform::Matrix PitchArea::renderMatrix(int width, int h) const {
    const double s = pitchAreaGroup_->scaleX();
    platform::Matrix m;
    m.scale(width * s / PITCH_EDITOR_WIDTH, h * s / PITCH_EDITOR_HEIGHT);
    // The shift follows the scale because it is already in picture pixels; in the other order it
    // would be scaled a second time.
    m.translate(width * pitchAreaGroup_->x() / PITCH_EDITOR_WIDTH, h * pitchAreaGroup_->y() / PITCH_EDITOR_HEIGHT);
    return m;
}

// Each pixel is drawn as in one pass: the rows only clip.
void PitchArea::renderRows(int top, int bottom, bool smoothing) {
    if (!bitmapData_) return;
    // The bottom row is excluded, so 0 to 100 followed by 100 to 200 meet without a gap or an
    // overlap.
    const platform::Rectangle clip{0, double(top), double(bitmapData_->width()), double(bottom - top)};
    bitmapData_->draw(*pitchAreaGroup_, renderMatrix(), nullptr, "normal", &clip, smoothing, "best");
}

namespace {

// The group's children in drawing order, the objects' holder replaced by its own children.
std::vector<platform::DisplayObject*> renderPieceList(const platform::DisplayObjectContainer& group,
                                                      const platform::DisplayObjectContainer* holder) {
    // A group of field, holder with objects A and B, and pen gives four pieces: field, A, B, pen.
    // The pointers are not owned and hold only until the children change, which is why each caller
    // builds the list afresh.
    std::vector<platform::DisplayObject*> pieces;
    for (const auto& child : group.children()) {
        if (child.get() != holder) {
            pieces.push_back(child.get());
            continue;
        }
        for (const auto& object : holder->children()) pieces.push_back(object.get());
    }
    return pieces;
}

} // namespace

std::size_t PitchArea::renderPieceCount() const {
    // Hidden children count as well, so the indices match those used by planPieces() and
    // renderPieces().
    return renderPieceList(*pitchAreaGroup_, pitchObjectsHolder_.get()).size();
}

// Each piece listed alone with the others hidden, in drawing order: the batch holds the rasters of one pass, and
// each piece knows which of them are its own.
void PitchArea::planPieces(const std::vector<platform::DisplayObject*>& pieces, bool smoothing) {
    piecesAhead_ = std::make_unique<platform::SvgLayer::Batch>();
    // Holds where each piece's rasters end in the batch. Pieces with 2, 0 and 3 rasters give 2, 2
    // and 5, so the third owns 2 up to but not including 5.
    pieceRastersEnd_.assign(pieces.size(), 0);
    pieceLarge_.assign(pieces.size(), false);
    const double pictureArea = double(bitmapData_->width()) * bitmapData_->height();
    std::vector<platform::DisplayObject*> shown;
    // Remembers which pieces were visible, so that those hidden beforehand stay hidden when the
    // others are shown again.
    for (auto* piece : pieces)
        if (piece->visible()) {
            piece->setVisible(false);
            shown.push_back(piece);
        }
    cairo_t* cr = cairo_create(bitmapData_->surface());
    cairo_rectangle(cr, 0, 0, bitmapData_->width(), bitmapData_->height());
    cairo_clip(cr);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (std::find(shown.begin(), shown.end(), pieces[i]) != shown.end()) {
            pieces[i]->setVisible(true);
            platform::planDisplayObject(cr, *pitchAreaGroup_, renderMatrix(), smoothing, *piecesAhead_);
            // The piece's matrix is carried up through its parents but stops short of the group,
            // whose own transform renderMatrix() replaces.
            platform::Matrix m = pieces[i]->localMatrix();
            for (const auto* p = pieces[i]->parent(); p && p != pitchAreaGroup_.get(); p = p->parent())
                m.concat(p->localMatrix());
            m.concat(renderMatrix());
            // Only the part inside the picture counts, so a big object lying mostly off the edge
            // need not be large.
            const platform::Rectangle drawn = pieces[i]->boundsUnder(m, true).intersection(
                {0, 0, double(bitmapData_->width()), double(bitmapData_->height())});
            pieceLarge_[i] = drawn.width * drawn.height > pictureArea / LARGE_PIECE_SHARE;
            pieces[i]->setVisible(false);
        }
        // Also written for a hidden piece, which thereby gets an empty range and keeps the next
        // piece's start right.
        pieceRastersEnd_[i] = piecesAhead_->size();
    }
    cairo_destroy(cr);
    for (auto* piece : shown) piece->setVisible(true);
    piecesAhead_->startQuietly();
}

// Lets a caller plan early; piecesReady() and renderPieces() otherwise do it on first use. The
// plan is made once and lasts until endRender().
void PitchArea::planRenderPieces(bool smoothing) {
    if (!piecesAhead_ && bitmapData_ && bitmapData_->surface())
        planPieces(renderPieceList(*pitchAreaGroup_, pitchObjectsHolder_.get()), smoothing);
}

bool PitchArea::pieceIsLarge(std::size_t piece) const { return piece < pieceLarge_.size() && pieceLarge_[piece]; }

// How many pieces from first to draw in one go: a large one goes alone, and a run of others stops
// before the next large one. With only piece 2 of four large, starting at 0 gives 2, at 2 gives 1
// and at 3 gives 1.
std::size_t PitchArea::piecesBeforeLarge(std::size_t first, std::size_t last) const {
    if (last <= first) return 0;
    std::size_t end = first + 1;
    if (!pieceIsLarge(first))
        while (end < last && !pieceIsLarge(end)) ++end;
    return end - first;
}

std::size_t PitchArea::piecesReady(std::size_t first, std::size_t last, bool smoothing) {
    if (!bitmapData_) return 0;
    const auto pieces = renderPieceList(*pitchAreaGroup_, pitchObjectsHolder_.get());
    last = std::min(last, pieces.size());
    if (!piecesAhead_ && bitmapData_->surface()) planPieces(pieces, smoothing);
    // Without a plan, or when the number of pieces has changed since it was made, the stored
    // ranges cannot be used, so everything asked for counts as ready.
    if (!piecesAhead_ || pieceRastersEnd_.size() != pieces.size()) return last > first ? last - first : 0;
    // Only the first piece may draw a raster no worker will begin: drawing the ones before it would let a worker
    // begin it meanwhile, and the draw would wait for it.
    // The field whose full size a worker composes again waits too.
    std::size_t ready = first;
    // Stops at the first piece that must wait: starting at 2 with 2 and 3 ready but 4 not, the
    // result is 2. The field is asked for its pixels only when its turn comes, and that question
    // may itself start their composition.
    while (ready < last && (pieces[ready] != pitchAreaField_.get() || pitchAreaField_->pixelsAtHand()) &&
           piecesAhead_->ready(ready == 0 ? 0 : pieceRastersEnd_[ready - 1], pieceRastersEnd_[ready], ready == first))
        ++ready;
    return ready - first;
}

// Painted over what the calls before painted, in the order of one pass and with its matrix and clip: only what is
// hidden differs, and a hidden piece draws nothing.
void PitchArea::renderPieces(std::size_t first, std::size_t last, bool smoothing) {
    if (!bitmapData_) return;
    const auto pieces = renderPieceList(*pitchAreaGroup_, pitchObjectsHolder_.get());
    if (!piecesAhead_ && bitmapData_->surface()) planPieces(pieces, smoothing);
    std::vector<platform::DisplayObject*> hidden;
    // Everything outside first to last is hidden for this draw, last itself included; pieces
    // already hidden are left out so that they are not shown afterwards.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if ((i < first || i >= last) && pieces[i]->visible()) {
            pieces[i]->setVisible(false);
            hidden.push_back(pieces[i]);
        }
    // An empty range skips the draw, but the visibility is still put back below.
    if (first < std::min(last, pieces.size())) {
        // The batch is in use just for the draw in this block; the optional stays empty when there
        // is no plan.
        std::optional<platform::SvgLayer::Batch::Use> ahead;
        if (piecesAhead_) ahead.emplace(*piecesAhead_);
        renderRows(0, bitmapData_->height(), smoothing);
    }
    for (auto* piece : hidden) piece->setVisible(true);
}

// Ends what beginRender() opened. bitmapData_ stays, but the plan goes, so the next rendering
// lists its pieces anew.
void PitchArea::endRender() {
    piecesAhead_.reset();
    for (const auto& o : pitchObjects_)
        if (o) o->recreateTextField();
}

// Draws part of a width × height picture into the caller's own image and leaves bitmapData_ alone,
// so it needs neither beginRender() nor endRender(). A negative height is not replaced by the
// default here.
void PitchArea::renderStrip(platform::BitmapData& into, int width, int height, int left, int top, bool smoothing,
                            bool blackAndWhite) {
    onPitchMouseDown();
    pitchAreaField_->flush();
    auto m = renderMatrix(width, height);
    // Moves the strip's corner to the origin: with top = 300, row 300 of the whole picture lands
    // on row 0 of the strip.
    m.translate(-left, -top);
    const platform::Rectangle clip{0, 0, double(into.width()), double(into.height())};
    into.draw(*pitchAreaGroup_, m, nullptr, "normal", &clip, smoothing, "best");
    // Converts the whole image, including anything it held before this draw.
    if (blackAndWhite) toGreyscale(into);
}

std::shared_ptr<platform::BitmapData> PitchArea::renderToBitmapDataWithColorOptions(int width, int height,
                                                                                   bool smoothing,
                                                                                   bool blackAndWhite) {
    auto image = renderToBitmapData(width, height, smoothing);
    if (blackAndWhite) toGreyscale(*image);
    return image;
}

// With bitmapData_ gone, renderRows() and renderPieces() do nothing until the next beginRender().
void PitchArea::cleanup() {
    piecesAhead_.reset();
    clearPitchObjects();
    if (bitmapData_) bitmapData_->releaseSoftwareCopy();
    bitmapData_.reset();
}

} // namespace editor::pitch
