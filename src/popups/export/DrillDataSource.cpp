/*
 * Supplies the export with a drill and a picture of its pitch, either from a stored file or, when
 * the path is empty, from the drill open in the editor. loadDrillData() picks the source and
 * clears the previous file result. A file drill gets a pitch area of its own, while the open drill
 * is copied and drawn from the editor's canvas. The outcome is kept in the object: the drill, or a
 * failure code telling why there is none.
 */
#include "popups/export/DrillDataSource.h"

#include "drill/DrillData.h"
#include "drill/XmlText.h"
#include "drill/nodes/NotesNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/SubsNode.h"
#include "editor/pitch/PitchArea.h"
#include "platform/BitmapData.h"
#include "popups/EditorAccess.h"
#include "popups/sessionPlanner/SessionStores.h"
#include "documentstore/FileSystemInterface.h"
#include "utils/FileUtil.h"
#include "utils/Trace.h"

#include <cmath>
#include <stdexcept>

namespace popups::export_ {

namespace {

utils::PositionRecord at(const char* method) { return utils::here("DrillDataSource", method); }

// Accepts a document as well as an element, stepping over declarations and comments. Without an
// element it returns an empty node, which tests as false.
pugi::xml_node firstElement(const pugi::xml_node& xml) {
    if (xml.type() == pugi::node_element) return xml;
    for (auto child = xml.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return child;
    return {};
}

// Every drill read or made has both notes nodes; one missing here can only come from code, and the pages read
// them without checks.
void completeNotes(drill::DrillData& drill) {
    if (!drill.notes) drill.notes = drill::nodes::NotesNode::create();
    if (!drill.notes->training) drill.notes->training = drill::nodes::TrainingNode::create();
    if (!drill.notes->match) drill.notes->match = drill::nodes::MatchNode::create();
}

// Called for the open drill and again for its copy, so the trace shows whether the substitutes
// survived the copying.
void traceSubs(const drill::DrillData& drill) {
    if (!drill.subs) return;
    for (const auto& sub : drill.subs->itemsAs<drill::nodes::PlayerNode>())
        if (sub) utils::trace(at("loadDrillData"), ": DrillDataSource: ", sub->name.value_or(""));
}

} // namespace

// The object must be owned by a shared_ptr: loadFile() relies on weak_from_this(), and with an
// empty weak pointer the store's answer would be dropped.
std::shared_ptr<DrillDataSource> DrillDataSource::create(const std::string& path) {
    return std::shared_ptr<DrillDataSource>(new DrillDataSource(path));
}

DrillDataSource::~DrillDataSource() { dropFileDrill(); }

// A drill read from a file takes precedence over the copy of the open one; null when neither is
// loaded.
std::shared_ptr<drill::DrillData> DrillDataSource::get_drillData() const {
    return _mDrillData ? _mDrillData : _xDrillData;
}

std::shared_ptr<drill::DrillData> DrillDataSource::requireDrillData() const {
    auto drill = get_drillData();
    if (!drill) throw std::runtime_error("Drill data is not loaded");
    return drill;
}

// The pitch area is cleaned up before its pointer is released. The copy of the open drill is left
// alone.
void DrillDataSource::dropFileDrill() {
    _mDrillData.reset();
    if (_mPitchArea) _mPitchArea->cleanup();
    _mPitchArea.reset();
}

void DrillDataSource::loadDrillData(Callback callback) {
    utils::trace(at("loadDrillData"), ": loadDrillData: ", _mPath);
    // Marks earlier loads as outdated: if load 1 is still pending when load 2 starts, the late
    // answer to load 1 no longer reaches its callback.
    ++_loadCount;
    dropFileDrill();
    _failure = Failure::NONE;
    if (_mPath.empty())
        loadOpenDrill(callback);
    else
        loadFile(callback);
}

void DrillDataSource::loadFile(const Callback& callback) {
    const std::string name = utils::FileUtil::documentName(_mPath);
    const unsigned load = _loadCount;
    // The store may answer twice on a broken path; the caller hears once.
    auto answered = std::make_shared<bool>(false);
    auto finish = [this, load, answered, callback](std::shared_ptr<drill::DrillData> drill) {
        if (*answered || load != _loadCount) return;
        *answered = true;
        callback(std::move(drill));
    };
    try {
        const auto store = sessionPlanner::SessionStores::current().drills();
        if (!store) throw std::runtime_error("No drills store");
        // The store may answer after this object is gone. finish holds a plain this pointer, so
        // the callback calls it only once the weak pointer has been locked.
        std::weak_ptr<DrillDataSource> weak = weak_from_this();
        // A ready-made drill comes from the web service; the store tells of a refused fetch, not of an answer
        // without text, so the export tells of both itself.
        const bool readyMade = _mPath.starts_with(":");
        store->loadXML(_mPath, false, [weak, name, finish, readyMade](const std::optional<std::string>& text) {
            const auto self = weak.lock();
            if (!self) return;
            if (!text) {
                // The store has logged and shown why it could not read a file of the library.
                self->_failure = readyMade ? Failure::UNREADABLE : Failure::STORE_REPORTED;
                return finish(nullptr);
            }
            self->readText(*text, name);
            finish(self->_mDrillData);
        });
    } catch (const std::exception& e) {
        utils::trace(at("loadDrillData"), ": DrillData: error: ", e.what());
        // Reached when there is no store or the request itself throws; the caller is still
        // answered, with null.
        dropFileDrill();
        _failure = Failure::UNREADABLE;
        finish(nullptr);
    }
}

// Parse errors are caught here instead of passing into the store that made the call. Text without
// an element raises no exception but leaves no drill, so the last line sets the same failure for
// both cases.
void DrillDataSource::readText(const std::string& text, const std::string& name) {
    try {
        const auto document = drill::xml::parse(text);
        _mDrillData = loadXml(document, name);
        if (_mDrillData) {
            completeNotes(*_mDrillData);
            _mPitchArea = editor::pitch::PitchArea::create();
            _mPitchArea->setDrillDataX(*_mDrillData);
        }
    } catch (const std::exception& e) {
        utils::trace(at("loadDrillData"), ": DrillData: error: ", e.what());
        dropFileDrill();
    }
    if (!_mDrillData) _failure = Failure::UNREADABLE;
}

// Copies the open drill by serialising and parsing it again, so that the export works on an object
// of its own. The callback receives null on success too; the caller finds the copy through
// get_drillData() and tells failure by the code.
void DrillDataSource::loadOpenDrill(const Callback& callback) {
    const auto open = drill::DrillData::current();
    const auto editor = EditorAccess::current();
    if (!open || !editor) {
        utils::trace(at("loadDrillData"), ": DrillData: error: ", "no open drill");
        _xDrillData.reset();
        _failure = Failure::NO_OPEN_DRILL;
        return callback(nullptr);
    }
    utils::trace(at("loadDrillData"), ": name: ", open->name);
    traceSubs(*open);
    // Kept in a local variable because firstElement() returns a handle into this tree, which has
    // to outlive the parse.
    const auto serialised = open->serialize();
    auto copy = drill::DrillData::create("");
    copy->parse(firstElement(serialised));
    editor->populateDrillData(*copy);
    // The copy was created with an empty name, so the name is taken over from the open drill.
    copy->name = open->name;
    completeNotes(*copy);
    _xDrillData = copy;
    utils::trace(at("loadDrillData"), ": name: ", open->name);
    traceSubs(*copy);
    callback(nullptr);
}

std::shared_ptr<drill::DrillData> DrillDataSource::loadXml(const pugi::xml_node& xml, const std::string& name) {
    const auto element = firstElement(xml);
    if (!element) return nullptr;
    auto drill = drill::DrillData::create(name);
    drill->parse(element);
    return drill;
}

// The width argument is ignored: the picture is always 4:3, derived from the height. Height 300 at
// scale 2 gives 300 / 0.75 * 2 = 800 by 600 pixels; fractions are cut off, so height 100 at scale
// 1 gives 133 by 100.
std::shared_ptr<platform::BitmapData> DrillDataSource::renderPitchBitmap(double scale, double /*width*/,
                                                                         double height, int /*fontSize*/,
                                                                         bool smoothing, bool partialColors) {
    std::shared_ptr<editor::pitch::PitchArea> pitch;
    if (_mDrillData)
        pitch = _mPitchArea;
    else if (_mPath.empty() && _xDrillData)
        // Only the open drill is drawn from the editor's canvas; a failed file load never falls back to it.
        if (const auto editor = EditorAccess::current()) pitch = editor->openPitchArea();
    if (!pitch) throw std::runtime_error("Pitch area not available");
    const int pixelWidth = static_cast<int>(std::trunc(height / 0.75 * scale));
    const int pixelHeight = static_cast<int>(std::trunc(scale * height));
    return pitch->renderToBitmapDataWithColorOptions(pixelWidth, pixelHeight, smoothing, partialColors);
}

} // namespace popups::export_
