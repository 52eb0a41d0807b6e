/*
 * Fills a three-tab popup with thumbnail grids and maps a view's name to its pitch id. The three
 * name lists feed both jobs: init hands each to its grid, and getPitchIdByButtonName counts
 * through them in the order 3D, eye level, 2D. The active tab is kept in a static string, so a new
 * instance can restore what an earlier one showed.
 */
#include "popups/pitchAngles/PitchAngles.h"

#include "language/LanguageManager.h"
#include "platform/Listener.h"
#include "popups/pitchAngles/PitchAnglesGrid.h"

#include <algorithm>

namespace popups::pitchAngles {

// The order is data: a view's id is its position, not the number in its name. "3DBtn18" stands
// third and so has id "3". Inserting or moving a name shifts the ids of those behind it, including
// those in the two later lists.
const std::vector<std::string> PitchAngles::items_3d = {
    "3DBtn1",  "3DBtn2",  "3DBtn18", "3DBtn19", "3DBtn3",  "3DBtn4",  "3DBtn20", "3DBtn21",
    "3DBtn22", "3DBtn5",  "3DBtn8",  "3DBtn6",  "3DBtn7",  "3DBtn9",  "3DBtn10", "3DBtn11",
    "3DBtn12", "3DBtn13", "3DBtn14", "3DBtn15", "3DBtn16", "3DBtn17"};
const std::vector<std::string> PitchAngles::items_3dEye = {"3DBtn23", "3DBtn24", "3DBtn25", "3DBtn26", "3DBtn27",
                                                           "3DBtn28", "3DBtn29", "3DBtn30", "3DBtn31", "3DBtn32",
                                                           "3DBtn33", "3DBtn34", "3DBtn35", "3DBtn36"};
const std::vector<std::string> PitchAngles::items_2d = {"2DBtn1", "2DBtn2",  "2DBtn3",  "2DBtn4", "2DBtn5",
                                                        "2DBtn6", "2DBtn7",  "2DBtn8",  "2DBtn9", "2DBtn10",
                                                        "2DBtn11", "2DBtn12", "2DBtn13"};

namespace {

// Zero-based position, or -1 when absent, as 0 is a valid hit.
long positionIn(const std::vector<std::string>& list, const std::string& name) {
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<long>(it - list.begin());
}

} // namespace

std::string PitchAngles::getPitchIdByButtonName(const std::string& name) {
    const long i3 = positionIn(items_3d, name);
    const long iE = positionIn(items_3dEye, name);
    const long i2 = positionIn(items_2d, name);
    const long n3 = static_cast<long>(items_3d.size()), nE = static_cast<long>(items_3dEye.size());
    // Ids start at 1 and run on from list to list. With 22 and 14 names ahead, "3DBtn23" gives 22
    // + 0 + 1 = "23", "2DBtn1" gives 0 + 22 + 14 + 1 = "37" and "2DBtn13" gives "49".
    if (i3 >= 0) return std::to_string(i3 + 1);
    if (iE >= 0) return std::to_string(n3 + iE + 1);
    if (i2 >= 0) return std::to_string(i2 + n3 + nE + 1);
    return "0";
}

std::shared_ptr<PitchAngles> PitchAngles::create() {
    auto popup = std::shared_ptr<PitchAngles>(new PitchAngles());
    popup->init();
    return popup;
}

void PitchAngles::init() {
    using language::LanguageManager;
    Options options;
    options.showFooter = false;
    auto tab = [](const char* id, const char* title, const char* key) {
        PopupTabDescriptor descriptor;
        descriptor.id = id;
        descriptor.title = LanguageManager::t(title, key);
        return descriptor;
    };
    options.tabs = std::vector<PopupTabDescriptor>{tab(TAB_3D, "3D", "581"), tab(TAB_3D_EYE, "3D Eye Level", "582"),
                                                   tab(TAB_2D, "2D", "583")};
    // The tabs must be handed over before the loop below looks up their boxes by the same ids.
    Popup::init(WIDTH, HEIGHT, std::move(options));
    const std::pair<const char*, std::shared_ptr<platform::DisplayObject>> grids[] = {
        {TAB_3D, PitchAngles3D::create(items_3d)},
        {TAB_3D_EYE, PitchAngles3DEyeLevel::create(items_3dEye)},
        {TAB_2D, PitchAngles2D::create(items_2d)},
    };
    for (const auto& [tab, grid] : grids) {
        const auto& box = get_tabs().at(tab).box;
        if (box->get_verticalAlignment() != "top") box->set_verticalAlignment("top");
        box->set_content(grid);
    }
    // Restored before any CHANGE listener exists, so this call does not run onTabChange.
    set_activeTab(_lastActiveTab);
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &PitchAngles::onAddedToStage));
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &PitchAngles::onRemovedFromStage));
}

void PitchAngles::onAddedToStage() {
    // Tab changes are recorded only while the popup is on the stage; onRemovedFromStage ends it.
    addEventListener(platform::Event::CHANGE, platform::listener(this, &PitchAngles::onTabChange));
}

// Nothing to collect: the thumbnails' pictures stay with the asset cache.
void PitchAngles::onRemovedFromStage() {
    removeEventListener(platform::Event::CHANGE, platform::listener(this, &PitchAngles::onTabChange));
}

void PitchAngles::onTabChange() { _lastActiveTab = get_activeTab(); }

} // namespace popups::pitchAngles
