/*
 * Holds the program's one current drill and moves drills between it, XML text and the drills
 * store. A load runs from loadFromFile through the store's callback into loadXml, which fills a
 * fresh drill, makes it current and then dispatches the change event; a save turns the current
 * drill into text and hands that to the store. These operations share a set of statics, with the
 * last loaded path kept apart behind a mutex. setDrillsStore has to come before loads and saves by
 * path, and setCacheFolder before previews, or those calls fail. Thumbnails are changed in the
 * stored text, leaving the current drill alone.
 */
#include "drill/DrillData.h"

#include "drill/Printer.h"
#include "drill/PreviewWriter.h"
#include "drill/XmlText.h"
#include "drill/events/DrillEvent.h"
#include "drill/nodes/NotesNode.h"
#include "drill/nodes/TextNode.h"
#include "drill/nodes/TrainingNode.h"
#include "platform/AtomicFile.h"
#include "platform/BitmapData.h"
#include "platform/EventDispatcher.h"
#include "platform/Trace.h"
#include "utils/Base64.h"
#include "utils/SafePath.h"
#include "utils/TextScan.h"
#include "utils/XmlUtils.h"

#include <mutex>
#include <stdexcept>

namespace drill {
namespace {

// No lock guards these members, so they belong to the main thread. `current` is never null: it
// starts as an untitled drill, and restoreCurrent ignores a null one.
struct Statics {
    std::shared_ptr<DrillData> current = DrillData::create();
    std::shared_ptr<platform::EventDispatcher> events = std::make_shared<platform::EventDispatcher>();
    std::shared_ptr<DrillStore> store;
    std::string cacheFolder;
};

// Built on first use, so another file's static initialisation cannot find it unbuilt. DrillData's
// constructor must not call this function, because the first drill is made while the static is
// still being built.
Statics& statics() {
    static Statics s;
    return s;
}

// Written on the main thread by loadFromFile, read by workers for their trace lines.
struct SharedPath {
    std::mutex mutex;
    std::optional<std::string> path;
};

SharedPath& filePathSlot() {
    static SharedPath slot;
    return slot;
}

// The file's name without its last extension, trimmed: "Folder/My drill.final.drl" gives "My drill.final".
std::string drillName(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The dot is looked for in the base name only, so "v1.2/drill" gives "drill" and not "v1". A
    // name that is just ".drl" gives an empty text.
    if (const auto dot = base.rfind('.'); dot != std::string_view::npos) base = base.substr(0, dot);
    return std::string(utils::text::trim(base));
}

// The character data of a thumbnail element: its one text or CDATA child, or a CDATA section between blank texts.
std::string characterData(const pugi::xml_node& element) {
    std::optional<std::string> data;
    for (const auto& child : element.children()) {
        // Blank text is what line breaks and indentation around a CDATA section leave in the tree,
        // so it neither counts as data nor as a foreign node.
        const bool blankText = child.type() == pugi::node_pcdata && utils::text::trim(child.value()).empty();
        if (child.type() == pugi::node_cdata || (child.type() == pugi::node_pcdata && !blankText)) {
            if (data) throw std::runtime_error("thumbnail holds more than one text");
            data = child.value();
        } else if (!blankText) {
            throw std::runtime_error("thumbnail holds a node that is not text");
        }
    }
    if (!data) {
        // Reached when no child counted as data. One blank text is returned as it stands; an
        // element with no children, or with several blank ones, is an error.
        const auto only = element.first_child();
        if (only && !only.next_sibling()) return only.value(); // a lone blank text
        throw std::runtime_error("thumbnail has no text");
    }
    return *data;
}

std::string base64Png(const platform::BitmapData& bitmap) {
    return utils::Base64::encodeByteArray(bitmap.encode(bitmap.rect(), platform::PngOptions{}));
}

} // namespace

const ClassDescription& DrillData::rtti() {
    using D = DrillData;
    // Built once, on the first call. Where Node's description has a field of the same name, Node's
    // entry wins in rttiFields.
    static const ClassDescription d("drill.DrillData", typeid(D),
                                    FieldsOf<D>()
                                        .field("name", &D::name)
                                        .field("backType", &D::backType)
                                        .field("field", &D::field)
                                        .field("fieldZoom", &D::fieldZoom)
                                        .field("gender", &D::gender)
                                        .field("grassType", &D::grassType)
                                        .field("panZoomCompXPos", &D::panZoomCompXPos)
                                        .field("panZoomCompYPos", &D::panZoomCompYPos)
                                        .field("showGoals", &D::showGoals)
                                        .field("showLines", &D::showLines)
                                        .field("version", &D::version)
                                        .field("thumbnail", &D::thumbnail)
                                        .field("players", &D::players)
                                        .field("goalkeepers", &D::goalkeepers)
                                        .field("equipments", &D::equipments)
                                        .field("tools", &D::tools)
                                        .field("notes", &D::notes)
                                        .field("subs", &D::subs)
                                        .list(),
                                    &Node::rtti());
    return d;
}

std::shared_ptr<DrillData> DrillData::create(std::string name) {
    return made<DrillData>(std::move(name));
}

// Each child node exists from the start, so a new drill can be filled without null checks. They
// can still become null later, since the members are public and a field set to a value that is not
// a fitting node is cleared.
DrillData::DrillData(std::string drillName)
    : name(std::move(drillName)),
      thumbnail(nodes::ThumbnailNode::create()),
      players(nodes::PlayersNode::create()),
      goalkeepers(nodes::GoalkeepersNode::create()),
      equipments(nodes::EquipmentsNode::create()),
      tools(nodes::ToolsNode::create()),
      notes(nodes::NotesNode::create()),
      subs(nodes::SubsNode::create()) {
    tagName = "dril";
    static const NameList names{"backType",        "field",           "fieldZoom", "gender",    "grassType",
                                "panZoomCompXPos", "panZoomCompYPos", "showGoals", "showLines", "version"};
    // The field table is an unordered map and keeps no order, so an order among the children can
    // come only from this list. It differs from that of the members: subs stands before
    // equipments.
    static const NameList children{"thumbnail", "players", "goalkeepers", "subs", "equipments", "tools", "notes"};
    attributes = names;
    childNodes = children;
}

pugi::xml_document DrillData::serialize() const {
    pugi::xml_document doc;
    Node::serialize(doc);
    return doc;
}

std::shared_ptr<DrillData> DrillData::current() { return statics().current; }

platform::EventDispatcher& DrillData::get_events() { return *statics().events; }

// Returns a copy made under the lock, so the caller holds no reference into the slot while the
// main thread changes it.
std::optional<std::string> DrillData::get_filePath() {
    auto& slot = filePathSlot();
    std::lock_guard lock(slot.mutex);
    return slot.path;
}

std::shared_ptr<DrillData> DrillData::blank() { return statics().current = create(); }

// The notes node is shared, not copied: a change made through either drill shows in both. Name and
// notes are all that is carried over; the field, gender, zoom and the rest go back to their
// defaults.
std::shared_ptr<DrillData> DrillData::blankPitchObjects() {
    const auto previous = statics().current;
    auto drill = create(previous->name);
    drill->notes = previous->notes;
    return statics().current = drill;
}

void DrillData::restoreCurrent(std::shared_ptr<DrillData> drill) {
    if (drill) statics().current = std::move(drill);
}

void DrillData::loadFromFile(const std::string& loadFilePath, LoadCallback callback) {
    // The path is recorded before the load starts, so traces made during it name this file. It
    // stays recorded when the load fails.
    const std::string nameOfDrill = drillName(loadFilePath);
    {
        auto& slot = filePathSlot();
        std::lock_guard lock(slot.mutex);
        slot.path = loadFilePath;
    }
    // The store calls the handler again with nothing when the handler throws; the callback runs once only.
    auto answered = std::make_shared<bool>(false);
    // The flag lives behind a shared pointer because std::function copies its handler, and every
    // copy must see the same answer. It is set before the callback runs, so a callback that throws
    // is not called a second time.
    auto handler = [answered, nameOfDrill, callback](const std::optional<std::string>& text) {
        if (*answered) return;
        *answered = true;
        std::shared_ptr<DrillData> drill;
        if (text) {
            try {
                drill = loadXml(xml::parse(*text), nameOfDrill);
            } catch (const std::exception& e) {
                platform::trace(std::string("loadFromFile(): ") + e.what());
            }
        }
        // Outside the try block, so an exception from the callback goes to the store and is not
        // traced as a failed read.
        callback(drill);
    };
    // drillsStore() throws logic_error when no store is set; calling the handler here still gives
    // the callback its null. Exceptions of other kinds pass to the caller.
    try {
        drillsStore().loadXML(loadFilePath, handler);
    } catch (const std::logic_error& e) {
        platform::trace(std::string("loadFromFile(): ") + e.what());
        handler(std::nullopt);
    }
}

std::shared_ptr<DrillData> DrillData::loadXml(const pugi::xml_node& xml, std::string nameOfDrill) {
    // Takes either the element itself or a document, in which the first element found is used,
    // past declarations and comments.
    const auto element = xml.type() == pugi::node_element ? xml : xml.find_child([](const pugi::xml_node& n) {
        return n.type() == pugi::node_element;
    });
    if (!element) return current();
    // The order matters: parsing comes first, so a read error leaves the old drill current, and
    // the swap comes before the event, so listeners that call current() get the new drill.
    auto drill = create(std::move(nameOfDrill));
    drill->parse(element);
    statics().current = drill;
    events::DrillEvent event(events::DrillEvent::DRILL_CHANGED);
    get_events().dispatchEvent(event);
    return drill;
}

std::string DrillData::getDrillXML() {
    // The text grows to about the size of the last one written: room for that from the start spares the copies.
    thread_local std::size_t lastSize = 0;
    ElementWriter out(true);
    // Adds an eighth for growth: after a text of 80000 bytes, 90000 are reserved. The first call
    // on a thread reserves nothing.
    out.reserve(lastSize + lastSize / 8);
    current()->write(out);
    std::string text = out.take();
    lastSize = text.size();
    return text;
}

// Without a store this throws logic_error; false comes only from the store itself.
bool DrillData::saveToFile(const std::string& saveFilePath) {
    return drillsStore().saveXML(saveFilePath, getDrillXML());
}

void DrillData::loadFromUrl(const std::string&) { throw std::runtime_error("Not implemented"); }

void DrillData::getFileThumbnail(const std::string& filePath, DrillStore::PictureCallback callback) {
    // An exception from the store, or the lack of a store, is traced and becomes a null picture.
    try {
        drillsStore().loadThumbnail(filePath, true, callback);
    } catch (const std::exception& e) {
        platform::trace("getFileThumbnail(): " + filePath + ": " + e.what());
        callback(nullptr);
    }
}

std::optional<std::string> DrillData::getFileThumbnailBase64(std::optional<std::string_view> xmlString) {
    try {
        if (!xmlString) throw std::runtime_error("no text");
        const auto doc = xml::parse(*xmlString);
        const auto root = doc.document_element();
        if (!root) throw std::runtime_error("First xml element not exists");
        const auto element = utils::XmlUtils::element(root, "thumbnail");
        // A drill without a thumbnail is an ordinary case and leaves no trace line, unlike the
        // failures caught below.
        if (!element) return std::nullopt;
        return characterData(element);
    } catch (const std::exception& e) {
        // The path is the one last given to loadFromFile, which need not be the drill this text
        // came from. Reading it takes the lock, which is what lets workers call this method.
        platform::trace("getFileThumbnailBase64(): " + get_filePath().value_or("null") + ": " + e.what());
        return std::nullopt;
    }
}

void DrillData::setFileThumbnail(const std::string& filePath, const platform::BitmapData& bitmapData) {
    setFileThumbnailText(filePath, thumbnailText(bitmapData));
}

std::string DrillData::thumbnailText(const platform::BitmapData& bitmapData) { return base64Png(bitmapData); }

void DrillData::setFileThumbnailText(const std::string& filePath, const std::string& picture) {
    // The path and picture are captured by value, because for a ready-made drill the store calls
    // back after this method has returned.
    drillsStore().loadXML(filePath, [filePath, picture](const std::optional<std::string>& text) {
        if (!text) return;
        auto doc = xml::parse(*text);
        auto root = doc.document_element();
        auto element = utils::XmlUtils::element(root, "thumbnail");
        if (!element) element = root.append_child("thumbnail");
        while (element.first_child()) element.remove_child(element.first_child());
        // The old children are gone by now, so the element holds a single CDATA section, the form
        // characterData accepts.
        xml::appendCData(element, picture);
        if (!drillsStore().saveXML(filePath, Printer::print(doc)))
            platform::trace("setFileThumbnail(): could not save " + filePath);
    });
}

bool DrillData::notesTitleIsEmpty() const {
    if (!notes || !notes->training || !notes->training->title) return true;
    // An empty title also has no such character, so it counts as empty too.
    return notes->training->title->text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

namespace {

// The preview's file: the path with a final ".drl" removed and the extension added, confined to the cache folder.
std::string previewTarget(const std::string& extension, const std::string& saveFilePath) {
    std::string target = saveFilePath;
    // With ".png" as extension, "a/b.drl" becomes "a/b.png". The comparison is case-sensitive, so
    // "a/b.DRL" becomes "a/b.DRL.png".
    if (target.ends_with(".drl")) target.resize(target.size() - 4);
    target += extension;
    platform::trace(": savePNGToFile: " + target);
    const std::string& cache = statics().cacheFolder;
    // The slash is part of the prefix, so with the cache folder "/data/cache" a target in
    // "/data/cache2" is refused. An unset cache folder refuses every target. The rest of the path
    // still has to pass SafePath::join.
    const std::optional<std::string> confined =
        !cache.empty() && target.starts_with(cache + "/") ? utils::SafePath::join(cache, target.substr(cache.size() + 1))
                                                          : std::nullopt;
    if (!confined) throw std::runtime_error("savePNGToFile: not a path in the cache folder: " + target);
    return *confined;
}

// Used by both ways of saving, so a preview has the same region and compression whether written
// now or later. It reads no statics and can therefore run on the writer's thread.
std::string previewBytes(const platform::BitmapData& bitmap) {
    const auto bytes = bitmap.encode({0, 0, 1576, 1182}, {.fastCompression = true});
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

void DrillData::savePNGToFile(const platform::BitmapData& bitmap, const std::string& extension,
                              const std::string& saveFilePath) {
    const std::string target = previewTarget(extension, saveFilePath);
    // A preview still on its way to this file must not land over this one afterwards.
    PreviewWriter::waitFor(target);
    if (const auto result = platform::writeFileAtomic(target, previewBytes(bitmap)); !result)
        throw std::runtime_error("savePNGToFile: " + result.error);
}

void DrillData::savePNGToFileLater(PreviewWriter::Picture picture, const std::string& extension,
                                   const std::string& saveFilePath, PreviewWriter::Failure failed) {
    // The target is worked out here, on the calling thread: a bad path throws at once, and the
    // cache folder is not read from the writer's thread.
    PreviewWriter::write(previewTarget(extension, saveFilePath), std::move(picture), previewBytes, std::move(failed));
}

void DrillData::setDrillsStore(std::shared_ptr<DrillStore> store) { statics().store = std::move(store); }

// Give the folder without a trailing slash: previewTarget adds one itself, and "/cache/" would
// then match only paths that begin with "/cache//".
void DrillData::setCacheFolder(std::string folder) { statics().cacheFolder = std::move(folder); }

DrillStore& DrillData::drillsStore() {
    if (!statics().store) throw std::logic_error("no drills store");
    return *statics().store;
}

} // namespace drill
