/*
 * Builds a yes/no box around a list of missing drills and turns the pressed button into an event.
 * The drill names are stored first, then the base's init runs and calls back into createContents,
 * which lays out a stop sign, the message and the list. Button presses arrive in
 * onPopupDialogAction, which reports the answer to listeners before it closes the box.
 */
#include "popups/sessionPlanner/alerts/MissingDrillsInSessionAlert.h"

#include "common/ui/Box.h"
#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/FixedSizeContainer.h"
#include "common/ui/components/RoundedButton.h"
#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/MovieClip.h"
#include "popups/sessionPlanner/alerts/MissingDrillsEvent.h"
#include "utils/Trace.h"

#include <algorithm>

namespace popups::sessionPlanner::alerts {

using ::common::ui::components::FixedSizeContainer;
using language::LanguageManager;

// Construction and init are separate steps because the base's building step calls virtual methods,
// which would not reach this class's overrides from a base constructor. The shared_ptr must also
// own the alert before shared_from_this() can work.
std::shared_ptr<MissingDrillsInSessionAlert> MissingDrillsInSessionAlert::create(std::vector<std::string> drills) {
    std::shared_ptr<MissingDrillsInSessionAlert> alert(new MissingDrillsInSessionAlert());
    alert->init(std::move(drills));
    return alert;
}

void MissingDrillsInSessionAlert::init(std::vector<std::string> drills) {
    // The base's building step reads the list through createContents.
    m_nonexistentDrills = std::move(drills);
    const std::string message =
        LanguageManager::t("The following drill(s) are missing from this session because the file(s) have either "
                           "been renamed or moved to a different folder.\n\nIs it OK to continue loading this "
                           "session and ignore the missing drill(s)?",
                           "606");
    StopAlert::init(LanguageManager::t("Session Builder", "9977"), message);
}

// The buttons carry the same action strings as getCancelAction() and getOKAction(), so a click and
// the matching key press end in the same branch of onPopupDialogAction.
std::optional<std::vector<PopupButtonDescriptor>> MissingDrillsInSessionAlert::getButtons() const {
    return std::vector<PopupButtonDescriptor>{
        {.title = LanguageManager::t("No", "80"), .action = noAction,
         .semantic = ::common::ui::components::RoundedButton::OUTLINE},
        {.title = LanguageManager::t("Yes", "79"), .action = yesAction}};
}

void MissingDrillsInSessionAlert::createContents(const std::string&, const std::string& message) {
    auto holder = platform::Sprite::create();
    auto sign = constants::AssetLibrary::getMovieClip("assets:StopSign");
    // Scaled before its size is read, as the offsets below are half of the width and height
    // reported after scaling.
    sign->setScaleX(SIGN_SCALE);
    sign->setScaleY(SIGN_SCALE);
    sign->setX(sign->width() * 0.5);
    sign->setY(sign->height() * 0.5 + SIGN_DROP);
    holder->addChild(sign);
    auto band = ::common::ui::Box::create(holder, CONTENT_WIDTH, BAND_HEIGHT, 0, 1, 0, 0, "center", "middle");
    auto text = ::common::ui::Label::create(message, constants::Typography::getLargeAlertMessage(), CONTENT_WIDTH,
                                            MESSAGE_HEIGHT, 0xFFFFFF, 1, 0, true);
    // Kept in a member so that missingDrillsList() can return it; it is null until this step has
    // run.
    _list = MissingDrillsList::create(CONTENT_WIDTH, BAND_HEIGHT);
    setupMissingDrillsList(*_list, m_nonexistentDrills);
    const ::common::ui::Ordered::Items items{
        FixedSizeContainer::create(band, CONTENT_WIDTH, BAND_HEIGHT),
        ::common::ui::Spacer::create(CONTENT_WIDTH, GAP),
        FixedSizeContainer::create(text, CONTENT_WIDTH, MESSAGE_HEIGHT),
        ::common::ui::Spacer::create(CONTENT_WIDTH, GAP),
        FixedSizeContainer::create(_list, CONTENT_WIDTH, BAND_HEIGHT)};
    // As tall as the content area, not the whole box: taller, it would reach over the header and its close box.
    const double height = std::min<double>(getHeight(), get_contentBox()->height());
    // The five items add up to 200 + 40 + 40 + 40 + 200 = 520 px, so a change to a band, gap or
    // message height has to be weighed against the height available here.
    auto column = ::common::ui::Col::create(&items, CONTENT_WIDTH, height);
    auto contents = ::common::ui::Box::create(column, getWidth(), height, 0, 1, 0, 0, "center", "top");
    get_contentBox()->set_content(contents);
}

// Pads short lists with blank records up to MIN_ROWS. At 50 px a row, four rows fill the 200 px
// band: one missing drill gives one named and three blank rows, while six drills give 300 px of
// rows and no padding.
void MissingDrillsInSessionAlert::setupMissingDrillsList(MissingDrillsList& list,
                                                         const std::vector<std::string>& drills) {
    auto records = nlohmann::ordered_json::array();
    for (const auto& drill : drills) records.push_back({{"label", drill}});
    while (records.size() < MIN_ROWS) records.push_back({{"label", ""}});
    list.set_dataSource(std::move(records));
}

void MissingDrillsInSessionAlert::onPopupDialogAction(PopupEvent& event) {
    utils::trace(utils::here("MissingDrillsInSessionAlert", "onPopupDialogAction"),
                 "onPopupActionAction(): " + event.action);
    // An action other than the two answers stops here: no event is raised, and this handler does
    // not close the alert.
    if (event.action != yesAction && event.action != noAction) return;
    // Listeners hear the answer while the alert still shows.
    dispatchEvent(MissingDrillsEvent(MissingDrillsEvent::ACTION, event.action));
    // The pointer made by shared_from_this() keeps the alert alive until closePopup returns, even
    // if the manager drops its own reference.
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

} // namespace popups::sessionPlanner::alerts
