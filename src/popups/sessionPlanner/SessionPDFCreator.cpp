/*
 * Builds the JSON request for a session's PDF and sends it to the PDF host. The document is put
 * together when the account id arrives through userId(), so it shows the session as it is at that
 * moment. By then the drills should be loaded, because a drill without training notes is left out
 * and a picture that is not ready is replaced by an icon.
 */
#include "popups/sessionPlanner/SessionPDFCreator.h"

#include "api/API.h"
#include "constants/Typography.h"
#include "drill/DrillData.h"
#include "platform/Assets.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionValues.h"
#include "utils/Trace.h"

#include <charconv>

namespace popups::sessionPlanner {

namespace {

utils::PositionRecord at(const char* method) { return utils::here("SessionPDFCreator", method); }

// The whole string must be a number: "2" gives 2, while "2a", " 2", an empty string and a number
// too large for int give 0.
int layoutNumber(const std::string& layout) {
    int value = 0;
    const auto [end, error] = std::from_chars(layout.data(), layout.data() + layout.size(), value);
    return error == std::errc() && end == layout.data() + layout.size() ? value : 0;
}

// An empty value is shown like one stored as not available, so the request does not carry a blank.
std::string shown(const std::string& stored) {
    return SessionValues::toDisplay(stored.empty() ? SessionValues::NOT_AVAILABLE : std::string_view(stored));
}

// A missing note is sent as null.
platform::Json textOf(const std::shared_ptr<drill::nodes::TextNode>& node) {
    return node ? platform::Json(node->text) : platform::Json();
}

std::shared_ptr<platform::BitmapData> pictureOf(const DrillVOModel& drill) {
    std::shared_ptr<platform::BitmapData> picture;
    if (drill.imagePNGColorPath) {
        const auto cache = DrillPitchImageCache::get_instance();
        // The bitmap is fetched only after the cache has said the picture is there; nothing waits
        // for one still to come.
        if (cache->cacheDrillPitch(*drill.imagePNGColorPath)) picture = cache->getBitmapData(*drill.imagePNGColorPath);
    }
    return picture ? picture : platform::Assets::getBitmapData(SessionPDFCreator::STOP_ICON);
}

} // namespace

std::shared_ptr<SessionPDFCreator> SessionPDFCreator::create(std::shared_ptr<SessionModel> model,
                                                             std::int64_t transferLimitMs) {
    // The constructor is protected, which rules out make_shared.
    auto creator = std::shared_ptr<SessionPDFCreator>(new SessionPDFCreator());
    // Set before init(), because userId() and document() dereference the model without a check.
    creator->_sessionModel = std::move(model);
    creator->init(transferLimitMs);
    return creator;
}

platform::Json SessionPDFCreator::document(int id) const {
    const auto& s = *_sessionModel;
    platform::Json drills = platform::Json::array();
    const auto type = s.getLayoutType();
    for (const auto& drill : s.drillVOModels) {
        const auto picture = pictureOf(*drill);
        const auto notes = drill->selectedNotes.find(type);
        // Borrowed from the drill's data and null as soon as one link of the chain is missing.
        const auto* training = drill->drillData && drill->drillData->notes ? drill->drillData->notes->training.get()
                                                                            : nullptr;
        if (notes == drill->selectedNotes.end() || !training) {
            utils::trace(at("userId"), "Error: selectedNotes not found");
            continue;
        }
        const auto& n = notes->second;
        platform::Json entry;
        entry["Title"] = drill->shownTitle();
        entry["ImageData"] = picture ? platform::Json(convertBitmapDataToBase64String(*picture)) : platform::Json();
        // Here and in the three notes below, a note the user did not select goes out as "", while
        // a selected note the drill lacks goes out as null.
        entry["Progression"] = n.progression ? textOf(training->progression) : platform::Json("");
        entry["Objective"] = n.objective ? textOf(training->objective) : platform::Json("");
        entry["CoachingPoints"] = n.coaching ? textOf(training->coachingPoints) : platform::Json("");
        entry["Description"] = n.description ? textOf(training->description) : platform::Json("");
        drills.push_back(std::move(entry));
    }
    platform::Json doc;
    doc["SessionObjective"] = s.objective;
    doc["SessionDuration"] = SessionValues::toDisplay(s.duration);
    doc["SessionLevel"] = s.getUserFacingLevel();
    doc["ImageWidth"] = 100;
    doc["PartialColors"] = false;
    doc["ID"] = "SessionPDF";
    doc["SessionDate"] = s.date;
    // Hour and minute are converted apart, so one can be given while the other is not available.
    doc["SessionTime"] = shown(s.hour) + ":" + shown(s.min);
    doc["Drills"] = std::move(drills);
    doc["ImageHeight"] = 100;
    doc["LanguageCode"] = constants::Typography::LANG;
    doc["LayoutNo"] = layoutNumber(s.layout);
    doc["SessionSession"] = s.name;
    doc["SessionTitle"] = s.name;
    doc["UserID"] = id;
    return doc;
}

void SessionPDFCreator::userId(int id) {
    // The id is used for this one document and is not kept in this class.
    utils::trace(at("userId"), ": createPDF: ", _sessionModel->fullColorMode);
    createPDF(document(id), api::API::get_pdfHost() + SESSION_PATH);
}

} // namespace popups::sessionPlanner
