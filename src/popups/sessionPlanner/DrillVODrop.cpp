/*
 * Builds a panel of four tick boxes from a drill's stored note choice and writes the ticks back
 * when it closes. The drill index is resolved once, in init, to a weak reference; record later
 * looks for that same drill in the session's list, so reading and saving follow the drill when the
 * list is reordered. Ticking a box only refreshes the title through checkSelected, while the limit
 * itself is applied in saveToModel. A click on the close box runs dispose, which saves and
 * detaches the panel, and then the exit callback, which therefore finds an accepted choice already
 * stored.
 */
#include "popups/sessionPlanner/DrillVODrop.h"

#include "common/ui/Col.h"
#include "common/ui/Image.h"
#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/MouseEvent.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "utils/EventUtils.h"
#include "utils/Trace.h"

#include <algorithm>

namespace popups::sessionPlanner {

using common::ui::components::CheckBox;
using language::LanguageManager;
using platform::listener;

namespace {
constexpr double kBoxWidth = 120;
constexpr double kBoxHeight = 30;
constexpr double kCloseScale = 0.4;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
} // namespace

std::shared_ptr<DrillVODrop> DrillVODrop::create(std::shared_ptr<SessionModel> sessionModel, int drillIndex,
                                                 int layoutNum, std::function<void()> onExitClick) {
    auto drop = std::shared_ptr<DrillVODrop>(new DrillVODrop());
    drop->init(std::move(sessionModel), drillIndex, layoutNum, std::move(onExitClick));
    return drop;
}

void DrillVODrop::init(std::shared_ptr<SessionModel> model, int index, int layout, std::function<void()> exit) {
    padding = 20;
    sessionModel = std::move(model);
    drillIndex = index;
    layoutNum = layout;
    onExitClick = std::move(exit);
    // An index outside the list leaves drill_ empty; record then returns null, so the boxes stay
    // unticked and saving changes nothing.
    if (sessionModel && index >= 0 && index < static_cast<int>(sessionModel->drillVOModels.size()))
        drill_ = sessionModel->drillVOModels[index];

    title = common::ui::Label::create(LanguageManager::t("Display up to 2", "614"),
                                      constants::Typography::getFormatSessionBuilderDropDown());
    const auto makeBox = [](const char* text, const char* key) {
        return CheckBox::create(LanguageManager::t(text, key), kBoxWidth, kBoxHeight, false, CheckBox::TYPE_WHITE);
    };
    objective = makeBox("Objective", "151");
    description = makeBox("Description", "150");
    coaching = makeBox("Coaching Points", "152");
    progression = makeBox("Progression", "153");
    title->textField->setAutoSize("left");
    const common::ui::Ordered::Items items{title, objective, description, coaching, progression};
    // Sized from its rows, so the panel behind it covers them.
    const double columnWidth = std::max({kBoxWidth, title->width(), objective->width(), description->width(),
                                         coaching->width(), progression->width()});
    double columnHeight = title->height();
    for (const auto& box : {objective, description, coaching, progression}) columnHeight += box->height();
    auto column = common::ui::Col::create(&items, columnWidth, columnHeight);
    column->set_horizontalAlignment("left");
    column->set_verticalAlignment("top");
    for (const auto& box : {objective, description, coaching, progression})
        box->addEventListener(platform::Event::CHANGE, listener(this, &DrillVODrop::onBoxChange));
    // Restores the ticks after the title and all four boxes exist, since checkSelected, the
    // handler attached above, uses every one of them.
    updateFromModel();
    set_content(column);

    auto symbol = common::ui::Image::makePicture(constants::AssetLibrary::ICON_CLOSE, {}, {});
    symbol->setScaleX(kCloseScale);
    symbol->setScaleY(kCloseScale);
    closeBox = common::ui::Box::create(symbol, CLOSE_SIZE, CLOSE_SIZE, 0, 1, 0, 0, "center", "middle");
    closeBox->setButtonMode(true);
    closeBox->setUseHandCursor(true);
    // Placed once the content is set, because the position depends on the panel's width: a width
    // of 160 puts the box at x = 131, flush with the right edge.
    closeBox->setX(width() - CLOSE_SIZE);
    closeBox->setY(0);
    // The handler holds the panel weakly, as closeBox belongs to the panel and a strong reference
    // would keep both alive forever. The lock then keeps the panel alive through dispose, so
    // onExitClick can still be read after the panel has left its parent.
    std::weak_ptr<DrillVODrop> weak = sharedAs<DrillVODrop>();
    utils::EventUtils::addManagedDisplayObjectEventListener(*closeBox, platform::MouseEvent::CLICK, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->dispose();
        if (self->onExitClick) self->onExitClick();
    });
    addChild(closeBox);
    checkSelected();
    addEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &DrillVODrop::onRemovedFromStage));
}

SelectedNotes* DrillVODrop::record() const {
    const auto drill = drill_.lock();
    if (!drill || !sessionModel) return nullptr;
    const auto& drills = sessionModel->drillVOModels;
    // Holding the drill is not enough: another owner may keep it alive after it was taken out of
    // the session, so membership is checked as well.
    if (std::find(drills.begin(), drills.end(), drill) == drills.end()) return nullptr;
    // The pointer leads into the drill's own map, so writes through it change the model directly.
    // The layout type is asked for on each call, not remembered from opening.
    return &drill->selectedNotes[sessionModel->getLayoutType()];
}

void DrillVODrop::updateFromModel() {
    const SelectedNotes* notes = record();
    if (!notes) return;
    const bool flags[] = {notes->objective, notes->description, notes->coaching, notes->progression};
    const std::shared_ptr<CheckBox> boxes[] = {objective, description, coaching, progression};
    int ticked = 0;
    for (int i = 0; i < 4; ++i) {
        if (layoutNum == 1) {
            boxes[i]->set_value(flags[i]);
        } else if (flags[i]) {
            boxes[i]->set_value(true);
            // Outside layout 1 the restoring stops at the second tick, in box order: stored flags
            // for objective, coaching and progression tick the first two and leave progression
            // clear.
            if (++ticked == MAX_SELECTED) break;
        }
    }
}

int DrillVODrop::countSelected() const {
    int count = 0;
    for (const auto& box : {objective, description, coaching, progression})
        if (box->get_value().get<bool>()) ++count;
    return count;
}

int DrillVODrop::checkSelected() {
    const int count = countSelected();
    utils::trace(utils::here("DrillVODrop", "checkSelected"), ": ", count, layoutNum);
    // Three ticks pass in layout 1 but turn the title into the red warning in any other; the boxes
    // themselves are never unticked here.
    const bool withinLimit = count <= MAX_SELECTED || layoutNum == 1;
    title->set_caption(withinLimit ? LanguageManager::t("Display up to 2", "614")
                                   : LanguageManager::t("At most, 2 can be selected"));
    title->textField->setDefaultTextFormat(constants::Typography::getFormLabel(withinLimit ? kWhite : kRed));
    return count;
}

std::shared_ptr<SessionModel> DrillVODrop::saveToModel() {
    // Too many ticks reject the whole choice, so the drill keeps its earlier record instead of an
    // arbitrary two of the three or four.
    if (layoutNum != 1 && checkSelected() > MAX_SELECTED) return sessionModel;
    if (SelectedNotes* notes = record()) {
        notes->objective = objective->get_value().get<bool>();
        notes->description = description->get_value().get<bool>();
        notes->coaching = coaching->get_value().get<bool>();
        notes->progression = progression->get_value().get<bool>();
    }
    return sessionModel;
}

void DrillVODrop::dispose() {
    saveToModel();
    // Detaches only while the remembered container still exists and is the actual parent, so a
    // panel already removed or moved elsewhere is left where it is.
    if (const auto parent = parentContainer.lock(); parent && parent.get() == this->parent()) parent->removeChild(this);
}

void DrillVODrop::onBoxChange(platform::Event&) { checkSelected(); }

void DrillVODrop::onRemovedFromStage(platform::Event& event) {
    // Ignores a removal whose target is another object, so the listeners stay until the panel
    // itself goes.
    if (event.target() != this) return;
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &DrillVODrop::onRemovedFromStage).id());
    for (const auto& box : {objective, description, coaching, progression})
        box->removeEventListener(platform::Event::CHANGE, listener(this, &DrillVODrop::onBoxChange).id());
}

} // namespace popups::sessionPlanner
