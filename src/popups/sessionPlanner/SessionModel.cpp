/*
 * Holds a session's values, writes them as XML text, reads them back, and tracks the loads of its
 * drills. Reading goes through a scratch model: the text is parsed there, the results are moved
 * over once that has succeeded, and after that the drills' loads start and unused cached pictures
 * are marked. The load callbacks share a block of flags with the model under a mutex, and the
 * waiting and reporting methods look at those flags. Cloning and thumbnails use the same text
 * form, so whatever the text leaves out is lost to them.
 */
#include "popups/sessionPlanner/SessionModel.h"

#include "drill/DrillPath.h"
#include "drill/Printer.h"
#include "drill/XmlText.h"
#include "drill/nodes/Today.h"
#include "language/LanguageManager.h"
#include "platform/Application.h"
#include "platform/Trace.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/SessionReader.h"
#include "popups/sessionPlanner/SessionStores.h"
#include "popups/sessionPlanner/SessionValues.h"
#include "popups/trainingMatchNotes/AgeGroups.h"
#include "documentstore/FileSystemInterface.h"
#include "utils/ThreadsUtil.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

namespace popups::sessionPlanner {

namespace {

using language::LanguageManager;

constexpr std::string_view kBlank = " \t\n\v\f\r";

std::string boolText(bool value) { return value ? "true" : "false"; }

} // namespace

// One batch of loads, owned jointly by the model and the callbacks: a callback that comes late
// still has valid flags to write to, even when the model is gone or has begun another batch. Flags
// go by position, so two entries with the same path report separately.
struct SessionModel::LoadFlags {
    mutable std::mutex mutex;
    std::vector<std::pair<std::string, bool>> flags;
};

std::shared_ptr<SessionModel> SessionModel::create() { return std::make_shared<SessionModel>(); }

std::shared_ptr<SessionModel> SessionModel::get_instance() {
    static const auto instance = create();
    return instance;
}

SessionModel::SessionModel() : VERSION(platform::Application::meta("version").value_or("")) { init(); }

void SessionModel::init() {
    name.clear();
    layout = "2";
    drillVOModels = {};
    date = drill::nodes::todayText();
    hour = std::string(SessionValues::NOT_AVAILABLE);
    min = std::string(SessionValues::NOT_AVAILABLE);
    duration = std::string(SessionValues::NOT_AVAILABLE);
    level.clear();
    objective.clear();
    // Without a batch silentLoads() is empty, so an emptied model counts as fully reported.
    loads_.reset();
}

pugi::xml_document SessionModel::serialize() const {
    pugi::xml_document document;
    auto session = document.append_child("session");
    session.append_attribute("name") = name.c_str();
    session.append_attribute("layout") = layout.c_str();
    session.append_attribute("version") = VERSION.c_str();
    const LayoutType type = getLayoutType();
    for (const auto& entry : drillVOModels) {
        auto element = session.append_child("drill");
        element.append_attribute("path") = entry->path.c_str();
        // Notes are chosen per layout and the file holds those of the current layout alone. at()
        // throws when the drill has no choice for this layout, where [] would quietly add a
        // default one.
        const SelectedNotes notes = entry->selectedNotes.at(type);
        element.append_attribute("objectiveSelected") = boolText(notes.objective).c_str();
        element.append_attribute("descriptionSelected") = boolText(notes.description).c_str();
        element.append_attribute("coachingSelected") = boolText(notes.coaching).c_str();
        element.append_attribute("progressionSelected") = boolText(notes.progression).c_str();
    }
    auto training = session.append_child("notes").append_child("training");
    for (const auto& [key, value] : std::array<std::pair<const char*, const std::string*>, 5>{
             {{"date", &date}, {"hour", &hour}, {"min", &min}, {"duration", &duration}, {"level", &level}}})
        training.append_attribute(key) = value->c_str();
    auto objectiveElement = training.append_child("objective");
    // An objective of nothing but blanks leaves its element empty. Other text goes into CDATA, so
    // markup characters and line breaks in it need no escaping.
    if (objective.find_first_not_of(kBlank) != std::string::npos) drill::xml::appendCData(objectiveElement, objective);
    return document;
}

void SessionModel::deserialize(const std::string& text, bool cull, bool noWait) {
    SessionModel fresh;
    fresh.VERSION = VERSION;
    fresh.read(text);
    name = std::move(fresh.name);
    layout = std::move(fresh.layout);
    drillVOModels = std::move(fresh.drillVOModels);
    date = std::move(fresh.date);
    hour = std::move(fresh.hour);
    min = std::move(fresh.min);
    duration = std::move(fresh.duration);
    level = std::move(fresh.level);
    objective = std::move(fresh.objective);
    // Forgets the former batch, whose late callbacks then no longer count here. With noWait no
    // loads start at all, so loadsReported() is true at once.
    loads_.reset();
    if (!noWait) startLoads();
    if (cull) cullUnusedImagesFromCache();
    // Waiting on the main thread would freeze it for up to ten seconds, so there the caller has to
    // poll loadsReported().
    if (!noWait && !utils::ThreadsUtil::get_isMainThread()) waitForLoads();
}

void SessionModel::read(const std::string& text) {
    SessionText values{name, layout, date, hour, min, duration, level, objective, {}};
    values = SessionReader::read(text, std::move(values), {verifyDrillPath, &SessionValues::toStored});
    name = std::move(values.name);
    layout = std::move(values.layout);
    date = std::move(values.date);
    hour = std::move(values.hour);
    min = std::move(values.min);
    duration = std::move(values.duration);
    level = std::move(values.level);
    objective = std::move(values.objective);
    // Taken after the file's layout has been moved in, because the notes just read belong to that
    // layout; taken earlier, they would be filed under the default layout "2".
    const LayoutType type = getLayoutType();
    for (auto& drill : values.drills) {
        auto entry = DrillVOModel::create(std::move(drill.path));
        entry->selectedNotes[type] = drill.notes;
        drillVOModels.push_back(std::move(entry));
    }
}

void SessionModel::startLoads() {
    auto loads = std::make_shared<LoadFlags>();
    // All flags exist before the first load starts: a callback may come while the loop is still
    // running, and a growing vector would move the flags under it.
    for (const auto& entry : drillVOModels) loads->flags.emplace_back(entry->path, false);
    loads_ = loads;
    for (std::size_t i = 0; i < drillVOModels.size(); ++i) {
        try {
            drillVOModels[i]->loadDrillData([loads, i](const std::shared_ptr<drill::DrillData>&) {
                std::lock_guard lock(loads->mutex);
                loads->flags[i].second = true;
            });
        } catch (const std::exception& e) {
            // A load that could not start will never call back, so it is marked as reported here;
            // otherwise waitForLoads() would sit out its full time for it.
            platform::trace(std::string(": deserialize: load not started: ") + drillVOModels[i]->path + ", " + e.what());
            std::lock_guard lock(loads->mutex);
            loads->flags[i].second = true;
        }
    }
}

// Looks at the flags every 10 ms until all loads have reported or LOAD_WAIT is over. Running out
// of time is traced, not thrown, so the model stays usable with some drills unloaded.
void SessionModel::waitForLoads() const {
    const auto until = std::chrono::steady_clock::now() + LOAD_WAIT;
    while (!loadsReported() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (const auto& path : silentLoads()) platform::trace(": deserialize: no answer for drill: " + path);
}

bool SessionModel::loadsReported() const { return silentLoads().empty(); }

std::vector<std::string> SessionModel::silentLoads() const {
    std::vector<std::string> silent;
    if (!loads_) return silent;
    std::lock_guard lock(loads_->mutex);
    for (const auto& [path, reported] : loads_->flags)
        if (!reported) silent.push_back(path);
    return silent;
}

std::shared_ptr<SessionModel> SessionModel::clone() const {
    auto copy = create();
    // The temporary document lives to the end of this full expression, so the node given to the
    // printer stays valid. Culling is off, as a copy has no reason to touch the shared picture
    // cache. Off the main thread this call can wait for the copy's loads.
    copy->deserialize(drill::Printer::print(serialize().first_child()), false);
    return copy;
}

LayoutType SessionModel::getLayoutType() const { return SessionReader::layoutType(layout); }

std::string SessionModel::getUserFacingLevel() const {
    return trainingMatchNotes::AgeGroups::getUserFacingLevel(level);
}

void SessionModel::cullUnusedImagesFromCache() {
    const auto cache = DrillPitchImageCache::get_instance();
    std::vector<std::string> keys;
    // The keys are copied first, so marking pictures does not happen while the cache's entries are
    // being walked.
    for (const auto& entry : cache->getCachedImages()) keys.push_back(entry.first);
    for (const auto& key : keys) {
        const bool used = std::any_of(drillVOModels.begin(), drillVOModels.end(),
                                      [&](const auto& entry) { return entry->imagePNGColorPath == key; });
        platform::trace(": cullUnusedImagesFromCache: " + key + ", " + boolText(used));
        if (!used) cache->markImageForDeletion(key);
    }
}

// Stops at the first drill whose picture is not ready, so a caller may have to ask repeatedly. A
// session without drills counts as loaded.
bool SessionModel::allDrillVOLoaded() {
    const auto cache = DrillPitchImageCache::get_instance();
    for (const auto& entry : drillVOModels) {
        if (!entry->imagePNGColorPath) return false;
        if (!cache->cacheDrillPitch(*entry->imagePNGColorPath)) return false;
        if (!cache->getBitmapData(*entry->imagePNGColorPath)) return false;
    }
    return true;
}

std::vector<std::string> SessionModel::verifyDrills(const std::string& text) const {
    std::vector<std::string> missing;
    for (auto& path : SessionReader::drillPaths(text))
        if (!verifyDrillPath(path)) missing.push_back(std::move(path));
    return missing;
}

bool SessionModel::verifyDrillPath(const std::string& path) {
    // The path comes from a file, so its form is checked before the store is asked about it.
    if (!drill::DrillPath::isAccepted(path)) {
        platform::trace(": verifyDrillPath: refused: " + path);
        return false;
    }
    const auto store = SessionStores::current().drills();
    // Without a drills store no drill counts as held, so reading a session then yields an empty
    // drill list.
    return store && store->doesFileExist(path);
}

pugi::xml_node SessionModel::getFirstNode(const pugi::xml_node& parent, const char* name) {
    for (const auto& child : parent.children(name))
        if (child.type() == pugi::node_element) return child;
    return {};
}

// Failures all end in the callback with null, so the caller needs no separate error path. The
// session is read without loading its drills, since just the first one's path is needed; reading
// has already dropped drills the store lacks, so front() is one it held.
void SessionModel::getFileThumbnail(const std::string& path, PictureCallback callback) {
    const auto sessions = SessionStores::current().sessions();
    if (!sessions) return callback(nullptr);
    sessions->loadXML(path, true, [callback](const std::optional<std::string>& text) {
        if (!text) return callback(nullptr);
        const auto model = create();
        try {
            model->deserialize(*text, true, true);
        } catch (const std::exception& e) {
            platform::trace(std::string(": getFileThumbnail: not read: ") + e.what());
            return callback(nullptr);
        }
        if (model->drillVOModels.empty()) return callback(nullptr);
        const auto drills = SessionStores::current().drills();
        if (!drills) return callback(nullptr);
        drills->loadThumbnail(model->drillVOModels.front()->path, true, callback);
    });
}

} // namespace popups::sessionPlanner
