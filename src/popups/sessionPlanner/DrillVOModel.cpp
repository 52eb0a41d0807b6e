/*
 * Loads one drill of a session and makes sure its pitch picture exists before reporting back.
 * loadDrillData fetches the text, loadXmlHandler parses it, and loadCachedPNGS decides whether the
 * picture can be reused or must go to PitchDrawQueue; callCallback ends the load. The picture is
 * shared through DrillPitchImageCache under imagePNGColorPath, so that key must be set before
 * cachePitchArea or allLoaded can do anything. Failures in parsing are traced and still end in the
 * callback.
 */
#include "popups/sessionPlanner/DrillVOModel.h"

#include "drill/DrillData.h"
#include "drill/PreviewName.h"
#include "drill/PreviewWriter.h"
#include "drill/XmlText.h"
#include "editor/pitch/PitchArea.h"
#include "platform/BitmapData.h"
#include "platform/Trace.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/PitchDrawQueue.h"
#include "popups/sessionPlanner/SessionStores.h"
#include "settings/ApplicationSettings.h"
#include "documentstore/FileSystemInterface.h"
#include "utils/FileUtil.h"
#include "utils/SafePath.h"
#include "utils/ThreadsUtil.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>

namespace popups::sessionPlanner {

namespace {

// How long a load off the main thread waits for its picture, as a session waits for its drills.
constexpr std::chrono::seconds kDrawWait{10};

// The drill file on disk behind a store path; none for a ready-made drill or a path leaving the root.
std::optional<std::filesystem::path> drillFile(const std::string& path) {
    if (path.starts_with(':')) return std::nullopt;
    const auto store = SessionStores::current().drills();
    if (!store) return std::nullopt;
    const auto joined = utils::SafePath::join(store->get_baseFolder(), path);
    if (!joined) return std::nullopt;
    return std::filesystem::path(*joined);
}

// Steps over declarations, comments and text to the first element; without one the returned node
// is empty and tests false.
pugi::xml_node firstElement(const pugi::xml_node& xml) {
    for (auto child = xml.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return child;
    return {};
}

} // namespace

std::shared_ptr<DrillVOModel> DrillVOModel::create(std::string path) {
    return std::make_shared<DrillVOModel>(std::move(path));
}

DrillVOModel::DrillVOModel(std::string p) : path(std::move(p)) {
    // Both layout types get a record from the start, so a lookup by type finds real defaults. The
    // Notes2 defaults tick exactly two notes, which is the most the panel accepts for layouts
    // other than 1.
    selectedNotes[LayoutType::Notes2] = {.objective = false, .description = true, .coaching = true,
                                         .progression = false};
    selectedNotes[LayoutType::Notes4] = {.objective = true, .description = true, .coaching = true,
                                         .progression = true};
}

std::string DrillVOModel::shownTitle() const {
    if (!drillData) return {};
    // The emptiness test comes first, so the chain through notes and training is followed only
    // when a title is reported.
    return drillData->notesTitleIsEmpty() ? drillData->name : drillData->notes->training->title->text;
}

std::string DrillVOModel::generateFlattenedPathName(const std::string& p) { return drill::PreviewName::flattened(p); }

std::string DrillVOModel::getFullPath(const std::string& p) {
    return settings::ApplicationSettings::get_LIBRARY_PATH() + "/Cache/" + drill::PreviewName::colorFileName(p);
}

void DrillVOModel::updateImagePNGColorPath(const std::string& p) {
    const std::filesystem::path file(p);
    // The match is exact and case-sensitive. For "a/b.drl" the folder "a" is kept and only "b.drl"
    // is turned into a preview name; a path such as "a/b.png" is taken as the key unchanged.
    if (file.extension() != ".drl") {
        imagePNGColorPath = p;
        return;
    }
    imagePNGColorPath = (file.parent_path() / drill::PreviewName::colorFileName(file.filename().string())).string();
}

bool DrillVOModel::loadCachedPNGS() {
    imagePNGColorPath = getFullPath(path);
    platform::trace(": loadCachedPNGS: " + path + ", " + *imagePNGColorPath);
    // A save writes its preview after the drill: one still on its way is waited for, not taken for stale.
    drill::PreviewWriter::waitFor(*imagePNGColorPath);
    // Must come before the cache is asked, or an outdated picture would be found and reported as
    // usable.
    dropStalePreview(*imagePNGColorPath);
    const auto cache = DrillPitchImageCache::get_instance();
    cache->getBitmapData(*imagePNGColorPath);
    // cacheDrillPitch tells whether the picture is available, so the answer is inverted: true here
    // means the caller has to draw.
    return !cache->cacheDrillPitch(*imagePNGColorPath);
}

void DrillVOModel::dropStalePreview(const std::string& preview) {
    const auto drillPath = drillFile(path);
    if (!drillPath) return;
    std::error_code ec;
    const auto previewTime = std::filesystem::last_write_time(preview, ec);
    // A preview that is missing or whose time can't be read leaves nothing to compare, so nothing
    // is dropped.
    if (ec) return;
    const auto drillTime = std::filesystem::last_write_time(*drillPath, ec);
    // Equal times count as fresh. A preview of 10:00 is dropped for a drill saved at 10:05, but
    // kept for one saved at 10:00.
    if (ec || drillTime <= previewTime) return;
    platform::trace(": loadCachedPNGS: preview older than its drill: " + preview);
    // The cached picture and the file go together; if either stayed, the old drawing could be
    // picked up again. An error on deleting the file goes into ec and does not stop the load.
    DrillPitchImageCache::get_instance()->remove(preview);
    std::filesystem::remove(preview, ec);
}

void DrillVOModel::saveCachedPNGS() {
    imagePNGColorPath = getFullPath(path);
    platform::trace(": saveCachedPNGS: " + path + ", " + *imagePNGColorPath);
    const auto bitmap = DrillPitchImageCache::get_instance()->getBitmapData(*imagePNGColorPath);
    if (!bitmap) {
        platform::trace(": saveCachedPNGS: no picture: " + *imagePNGColorPath);
        return;
    }
    try {
        drill::DrillData::savePNGToFile(*bitmap, "", *imagePNGColorPath);
    } catch (const std::exception& e) {
        platform::trace(std::string(": saveCachedPNGS: not written: ") + e.what());
    }
}

void DrillVOModel::loadDrillData(LoadCallback callback) {
    // A stored callback doubles as the mark of a pending load, and callCallback clears it.
    if (_callback) throw std::runtime_error("Load in progress");
    _callback = std::move(callback);
    const auto store = SessionStores::current().drills();
    // The store's handler does not keep the entry alive: if the entry is gone when the text
    // arrives, the text is ignored and no callback runs.
    std::weak_ptr<DrillVOModel> weak = weak_from_this();
    store->loadXML(path, false, [weak](const std::optional<std::string>& text) {
        if (const auto self = weak.lock()) self->loadXmlHandler(text);
    });
}

void DrillVOModel::loadXmlHandler(const std::optional<std::string>& text) {
    platform::trace(": loadXmlHandler: " + path);
    try {
        // Missing text is parsed as an empty string, so a failed read takes the same route to the
        // callback as unreadable content.
        const auto document = drill::xml::parse(text.value_or(""));
        if (loadXml(document, utils::FileUtil::documentName(path))) {
            if (utils::ThreadsUtil::get_isMainThread()) {
                // Drawn over the next frames; the callback follows the saved preview.
                if (loadCachedPNGS()) {
                    PitchDrawQueue::add(shared_from_this(), [weak = weak_from_this()] {
                        if (const auto self = weak.lock()) self->callCallback();
                    });
                    // Leaves without reaching the callCallback at the end, because the queue's
                    // completion makes that call once the preview is handled.
                    return;
                }
            } else {
                // The picture cache and the canvas are the main thread's; this thread waits for the drawing.
                auto drawn = std::make_shared<std::promise<void>>();
                auto finished = drawn->get_future();
                utils::ThreadsUtil::runInMainThread([self = shared_from_this(), drawn] {
                    // With a usable picture nothing is queued, so the waiting thread is released
                    // at once.
                    if (!self->loadCachedPNGS()) return drawn->set_value();
                    PitchDrawQueue::add(self, [drawn] { drawn->set_value(); });
                });
                // A timeout is only traced: after ten seconds the callback still receives the
                // drill, though its picture may not be ready.
                if (finished.wait_for(kDrawWait) != std::future_status::ready)
                    platform::trace(": loadXmlHandler: picture not drawn in time: " + path);
            }
        }
    } catch (const std::exception& e) {
        platform::trace(std::string(": loadXmlHandler: not read: ") + path + ", " + e.what());
    }
    callCallback();
}

std::shared_ptr<drill::DrillData> DrillVOModel::loadXml(const pugi::xml_node& xml, const std::string& name) {
    const auto child = firstElement(xml);
    if (!child) return nullptr;
    auto data = drill::DrillData::create(name);
    // Accepts a whole document or the drill's element itself: a document hands on its first
    // element, an element is parsed as given. Either needs at least one child element, otherwise
    // null is returned and the drill read earlier stays.
    data->parse(xml.type() == pugi::node_document ? child : xml);
    // Assigned only after parsing succeeds, so an exception from parse leaves the previous drill
    // in place.
    drillData = data;
    return drillData;
}

void DrillVOModel::cachePitchArea() {
    if (!drillData || !imagePNGColorPath) return;
    platform::trace(": cachePitchArea: " + path + ", " + *imagePNGColorPath);
    const auto canvas = editor::pitch::PitchArea::create();
    canvas->setDrillDataX(*drillData);
    DrillPitchImageCache::get_instance()->cacheDrillPitch(*imagePNGColorPath,
                                                          DrillPitchImageCache::canvasOf(*canvas), {}, false);
    // The picture has to be in the cache by now, since saveCachedPNGS takes it from there and not
    // from the canvas.
    saveCachedPNGS();
    canvas->cleanup();
}

void DrillVOModel::callCallback() {
    if (!_callback) return;
    const auto callback = std::move(_callback);
    // Cleared before the call, so the callback may start another load on this entry without
    // meeting "Load in progress".
    _callback = nullptr;
    callback(drillData);
}

bool DrillVOModel::allLoaded() {
    if (!imagePNGColorPath) return false;
    const auto cache = DrillPitchImageCache::get_instance();
    // Both answers are needed: the cache must report the picture as available and also hand out a
    // bitmap. Before a key is set the result is simply false.
    if (!cache->cacheDrillPitch(*imagePNGColorPath)) return false;
    return cache->getBitmapData(*imagePNGColorPath) != nullptr;
}

} // namespace popups::sessionPlanner
