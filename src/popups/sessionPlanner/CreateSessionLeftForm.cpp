/*
 * Lays out the session form, with its text fields, duration, date, time and age groups above a
 * searchable tick list of drills, and turns the controls' events into planner and file list
 * events. The build step creates the controls, wires the listeners, takes keyboard focus,
 * subscribes to the planner's tab changes and starts the file list last. Edits, drill changes and
 * ticks pass through handlers that share one flag, which the owner sets while filling the form
 * from code. Removal from the stage undoes the wiring once and marks the form released, after
 * which focus and tab calls do nothing.
 */
#include "popups/sessionPlanner/CreateSessionLeftForm.h"

#include "common/keyboard/XFocusManager.h"
#include "common/ui/Col.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/FixedSizeContainer.h"
#include "common/ui/components/Line.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/TimeInputControl.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "common/ui/components/form/DatePickerFormControl.h"
#include "constants/KeyboardCodes.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "popups/Popup.h"
#include "popups/sessionPlanner/SessionDuration.h"
#include "popups/sessionPlanner/SessionPlannerEvent.h"
#include "utils/Trace.h"
#include "documents/Validation.h"

namespace popups::sessionPlanner {

namespace fl = common::ui::components::fileList;
using common::ui::FormGroupCompact;
using common::ui::Spacer;
using common::ui::components::FixedSizeContainer;
using common::ui::components::RoundedButton;
using common::ui::components::form::ControlArgs;
using common::ui::components::form::RoundedTextInput;
using common::ui::components::form::RoundedTextInputCompact;
using language::LanguageManager;

namespace {

auto here(const char* operation) { return utils::here("CreateSessionLeftForm", operation); }

// Without a value the alignment stays unset, as for the label with the drill limit; the counter
// passes "center".
platform::TextFormat italic(std::optional<std::string> align) {
    platform::TextFormat format(constants::Typography::get_fontNameItalic(), 11, 0x000000, false, true, false);
    format.align = std::move(align);
    return format;
}

} // namespace

// Construction and build are separate steps because build asks the form for shared pointers to
// itself, which works only once a shared pointer owns it.
std::shared_ptr<CreateSessionLeftForm> CreateSessionLeftForm::create(
    std::shared_ptr<utils::FileSystemInterface> fileSystem, int width, const std::shared_ptr<Popup>& sessionPlanner,
    bool allowChangeName, std::function<void()> readyCallback) {
    std::shared_ptr<CreateSessionLeftForm> form(new CreateSessionLeftForm());
    form->build(std::move(fileSystem), width, sessionPlanner, allowChangeName, std::move(readyCallback));
    return form;
}

// The planner may be null: the form then works without footer keys and tab tracking. The ready
// callback goes to the file list's init.
void CreateSessionLeftForm::build(std::shared_ptr<utils::FileSystemInterface> fileSystem, int width,
                                  const std::shared_ptr<Popup>& sessionPlanner, bool allowChangeName,
                                  std::function<void()> readyCallback) {
    const double W = width;
    // Leaves 12 on each side of the fields, matching the left padding of 12 set on their column
    // below. A width of 400 gives 376.
    const double inner = W - 24;
    ageGroups = trainingMatchNotes::AgeGroups::create(300, 30);
    sessionTime = FormGroupCompact::create("time", LanguageManager::t("Time", "195"), {}, {}, {},
                                           common::ui::components::TimeInputControl::fromArgs, {}, 6);
    sessionDate = FormGroupCompact::create("date", LanguageManager::t("Date", "171"), {}, 120, {},
                                           common::ui::components::form::DatePickerFormControlCompact::fromArgs,
                                           ControlArgs{120.0, 32.0}, 2.5);
    sessionDuration = FormGroupCompact::create("Duration", LanguageManager::t("Duration", "168"), {}, {}, {},
                                               SessionDurationControl::fromArgs, {}, 6);
    // Stored before setFocus runs, which reads the planner from this weak pointer; the form does
    // not keep the planner alive.
    _sessionPlanner = sessionPlanner;
    const ControlArgs textArgs{inner, 32.0, std::string("left"), std::monostate{}, 0.0};
    sessionName = FormGroupCompact::create("session_name", LanguageManager::t("Session / Topic Name", "193"), {},
                                           inner, {}, RoundedTextInputCompact::fromArgs, textArgs);
    sessionObjective = FormGroupCompact::create("session_objective", LanguageManager::t("Session Objective", "197"),
                                                {}, inner, {}, RoundedTextInputCompact::fromArgs, textArgs);
    // Must come after sessionName is created, since nameInput reaches through it. When renaming is
    // not allowed, the name is still shown but cannot be edited.
    nameInput().set_editable(allowChangeName);

    const common::ui::Ordered::Items timeItems{sessionDuration, sessionDate, sessionTime};
    auto timeRow = common::ui::Row::create(&timeItems, inner, 50, 0, 1, 0, "spaceBetween");
    // The fixed heights add up to 119 (15, 12, 12, 50 and 30), which leaves 96 of the 215 high
    // container below for the two text groups.
    const common::ui::Ordered::Items fieldItems{Spacer::create(inner, 15),
                                                sessionName,
                                                Spacer::create(inner, 12),
                                                sessionObjective,
                                                Spacer::create(inner, 12),
                                                FixedSizeContainer::create(timeRow, inner, 50),
                                                FixedSizeContainer::create(ageGroups, 300, 30)};
    auto fields = common::ui::Col::create(&fieldItems, inner);

    // The shares 0.539 and 0.461 split the full width between search box and counters, with 18
    // taken off the box for padding. At a width of 400 the box gets 197.6 and the counter row 184
    // after the cast drops the fraction.
    searchInput = RoundedTextInputCompact::create(0.539 * W - 18, 30, "left", "filelist:filedialog_search_icon.svg");
    drillsSelected = common::ui::Label::create(LanguageManager::t("Drills selected", "10086") + ": 0",
                                               italic("center"), 0.25 * W, 30);
    std::string allowed = LanguageManager::t("({x} allowed)", "10087");
    // Puts the advised number in place of the three characters of the marker. A translation
    // without the marker is shown unchanged, and only its first occurrence is replaced.
    if (const auto at = allowed.find("{x}"); at != std::string::npos)
        allowed.replace(at, 3, std::to_string(DRILLS_ADVISED));
    auto limit = common::ui::Label::create(allowed, italic(std::nullopt), W / 6, 30);
    const common::ui::Ordered::Items counterItems{drillsSelected, limit};
    auto counterRow = common::ui::Row::create(&counterItems, static_cast<int>(0.461 * W), 30, 0, 1, 0, "spaceAround");
    const common::ui::Ordered::Items searchItems{searchInput, counterRow};
    auto searchRow = common::ui::Row::create(&searchItems, W, 40, 0, 1, 0, "start");
    searchRow->set_paddingLeft(10);

    auto source = fl::FileListDataSource::create(std::move(fileSystem), "", false, std::nullopt);
    fl::FileListStyle style;
    style.borders = true;
    _fileList = fl::FileList::create(W, LIST_HEIGHT, std::move(source), fl::FileListViewType::LIST, style,
                                     fl::ListType::CHECK_BOX);
    // Check and search are both made from the list, so the list has to exist first. They are kept
    // as fields because the column reads and sets ticks through one and the search box filters
    // through the other.
    check = _fileList->createCheck(fl::SelectMode::FILES_ONLY);
    _fileSearch = _fileList->createSearch(true);

    const Items items{FixedSizeContainer::create(fields, W, 215),
                      common::ui::components::Line::create(W, 1, 1, 0xCCCCCC),
                      Spacer::create(W, 6),
                      FixedSizeContainer::create(searchRow, W, 35),
                      common::ui::components::Line::create(W, 1, 1, 0xCCCCCC),
                      _fileList};
    init(items, VERTICAL);

    nameInput().set_maxChars(NAME_MAX_CHARS);
    // The name accepts only the characters of the file name rule, while the objective is limited
    // in length alone.
    nameInput().set_restrict(utils::Validation::get_fileNameRestrict());
    objectiveInput().set_maxChars(OBJECTIVE_MAX_CHARS);
    searchInput->set_placeholder(LanguageManager::t("Search for Drills", "576"));
    searchInput->set_cancelable(true);

    // The listeners go on before the list's init at the end of build, so events raised while it
    // loads already find their handlers.
    searchInput->addEventListener("change", platform::listener(this, &CreateSessionLeftForm::onSearchTextInputChange));
    searchInput->addEventListener("cancel", platform::listener(this, &CreateSessionLeftForm::onSearchCancel));
    fields->set_paddingLeft(12);
    sessionDuration->control->addEventListener("change", platform::listener(this, &CreateSessionLeftForm::onChange));
    sessionTime->control->addEventListener("change", platform::listener(this, &CreateSessionLeftForm::onChange));
    ageGroups->addEventListener("change", platform::listener(this, &CreateSessionLeftForm::onChange));
    _fileList->addEventListener("change", platform::listener(this, &CreateSessionLeftForm::onDrillChange));
    _fileList->addEventListener(fl::FileListEvent::CHECKED, platform::listener(this, &CreateSessionLeftForm::onChecked));
    _fileList->addEventListener(fl::FileListEvent::UNCHECKED,
                                platform::listener(this, &CreateSessionLeftForm::onUnchecked));
    _fileList->addEventListener(fl::FileListEvent::RELOAD, platform::listener(this, &CreateSessionLeftForm::onReload));

    // Called directly because no tab change announces the first showing; later calls come from
    // changeActiveTabHandler.
    setFocus();
    if (sessionPlanner) {
        // The planner holds this callback, so it captures the form weakly; otherwise the
        // subscription would keep the form alive. The returned id is needed to unsubscribe on
        // removal.
        std::weak_ptr<CreateSessionLeftForm> weak = sharedAs<CreateSessionLeftForm>();
        tabListener_ = sessionPlanner->addActiveTabChangeListener([weak](const std::string& tabId) {
            if (const auto form = weak.lock()) form->changeActiveTabHandler(tabId);
        });
    }
    addEventListener(platform::Event::REMOVED_FROM_STAGE,
                     platform::listener(this, &CreateSessionLeftForm::onRemovedFromStage));
    // Last on purpose: the fields, listeners and tab subscription are in place before the list
    // starts.
    _fileList->init(std::move(readyCallback));
}

// The cast is unchecked. It relies on build having made the control with
// RoundedTextInputCompact::fromArgs, and it must not be called before sessionName exists.
RoundedTextInput& CreateSessionLeftForm::nameInput() const {
    return static_cast<RoundedTextInput&>(*sessionName->control);
}

// Same conditions as nameInput, for the objective group.
RoundedTextInput& CreateSessionLeftForm::objectiveInput() const {
    return static_cast<RoundedTextInput&>(*sessionObjective->control);
}

// Ties Return to the save button and Escape to the cancel button for the form's inputs and list,
// then makes the form the current input focus. A button the planner does not offer is skipped, and
// nothing happens once the planner is gone or the form is released.
void CreateSessionLeftForm::setFocus() {
    const auto planner = _sessionPlanner.lock();
    if (!planner || released_) return;
    const auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    if (const auto save = planner->getFooterButtonFromAction("save")) {
        // A focused text input holds the keyboard itself, so its field is the receiver beside its group.
        for (auto* input : {&nameInput(), &objectiveInput()}) save->addFocusReceiver(input->textField(), input->textField());
        save->addFocusReceiver(sessionName, nameInput().textField());
        save->addFocusReceiver(sessionObjective, objectiveInput().textField());
        save->addFocusReceiver(_fileList);
        save->setActionKey(constants::KeyboardCodes::KEYBOARD_RETURN);
    }
    if (const auto cancel = planner->getFooterButtonFromAction("cancel")) {
        for (auto* input : {&nameInput(), &objectiveInput()})
            cancel->addFocusReceiver(input->textField(), input->textField());
        cancel->addFocusReceiver(sessionName, nameInput().textField());
        cancel->addFocusReceiver(sessionObjective, objectiveInput().textField());
        cancel->addFocusReceiver(_fileList);
        // Unlike save, cancel also takes the form itself as a receiver, so Escape is tied to the
        // form as a whole and Return is not.
        cancel->addFocusReceiver(self);
        cancel->setActionKey(constants::KeyboardCodes::KEYBOARD_ESCAPE);
    }
    if (auto* focus = planner->get_focusManager()) {
        focus->addFocusReceiver(self, nullptr, 999);
        common::keyboard::XFocusManager::setCurrentInputFocus(self);
        focus->addFocusReceiver(searchInput, searchInput->textField(), 999);
    }
}

// Both buttons lose their receivers on each tab change, even on a change to "create", where
// setFocus then adds them again. Clearing first keeps repeated visits from piling up duplicates,
// and on another tab the form's fields no longer drive the buttons.
void CreateSessionLeftForm::changeActiveTabHandler(const std::string& tabId) {
    const auto planner = _sessionPlanner.lock();
    if (!planner || released_) return;
    for (const char* action : {"save", "cancel"})
        if (const auto button = planner->getFooterButtonFromAction(action)) button->removeAllFocusReceivers();
    if (tabId == "create") setFocus();
}

// Shared by duration, time and age groups, so the event does not tell which of them changed; a
// listener has to read the form again.
void CreateSessionLeftForm::onChange(platform::Event&) {
    if (disableChangeEvents) return;
    utils::trace(here("onChange"), "onChange");
    SessionPlannerEvent event(SessionPlannerEvent::LEFT_UI_CHANGE);
    dispatchEvent(event);
}

// Reports list changes under a separate event, so that listeners can tell them from edits to the
// session's fields.
void CreateSessionLeftForm::onDrillChange(platform::Event&) {
    if (disableChangeEvents) return;
    utils::trace(here("onDrillChange"), "onDrillChange");
    SessionPlannerEvent event(SessionPlannerEvent::DRILLS_CHANGE);
    dispatchEvent(event);
}

// Sends a fresh event from the form with the item data of the list's event, or null when the event
// is of another type.
void CreateSessionLeftForm::onChecked(platform::Event& event) {
    if (disableChangeEvents) return;
    utils::trace(here("onChecked"), "onChecked");
    const auto* received = dynamic_cast<fl::FileListEvent*>(&event);
    fl::FileListEvent relay(fl::FileListEvent::CHECKED, received ? received->itemData : nullptr);
    dispatchEvent(relay);
}

// Same relay for a cleared tick; the column listens for it and passes it on in turn.
void CreateSessionLeftForm::onUnchecked(platform::Event& event) {
    if (disableChangeEvents) return;
    utils::trace(here("onUnchecked"), "onUnchecked");
    const auto* received = dynamic_cast<fl::FileListEvent*>(&event);
    fl::FileListEvent relay(fl::FileListEvent::UNCHECKED, received ? received->itemData : nullptr);
    dispatchEvent(relay);
}

// Does not test disableChangeEvents, unlike the handlers above: a reload passes even while the
// form is being filled from a model, and the column's own flag decides whether it goes further.
void CreateSessionLeftForm::onReload(platform::Event&) {
    utils::trace(here("onReload"), "onReload");
    fl::FileListEvent relay(fl::FileListEvent::RELOAD, nullptr);
    dispatchEvent(relay);
}

// Filters by the field's current text on each change, so emptying it by hand passes an empty
// string, while cancelling passes no search at all.
void CreateSessionLeftForm::onSearchTextInputChange(platform::Event&) {
    _fileSearch->set_search(searchInput->textField()->text());
}

void CreateSessionLeftForm::onSearchCancel(platform::Event&) { _fileSearch->set_search(std::nullopt); }

// Runs once, and only for the form's own removal. Nothing here wires the form up again, so a
// released form put back on the stage stays without its handlers and focus keys.
void CreateSessionLeftForm::onRemovedFromStage(platform::Event& event) {
    if (event.target() != this || released_) return;
    // Set before the rest, so that a tab change or focus call arriving during the teardown already
    // finds the form released.
    released_ = true;
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &CreateSessionLeftForm::onRemovedFromStage).id());
    searchInput->removeEventListener("change",
                                     platform::listener(this, &CreateSessionLeftForm::onSearchTextInputChange));
    searchInput->removeEventListener("cancel", platform::listener(this, &CreateSessionLeftForm::onSearchCancel));
    sessionDuration->control->removeEventListener("change", platform::listener(this, &CreateSessionLeftForm::onChange));
    sessionTime->control->removeEventListener("change", platform::listener(this, &CreateSessionLeftForm::onChange));
    ageGroups->removeEventListener("change", platform::listener(this, &CreateSessionLeftForm::onChange));
    _fileList->removeEventListener("change", platform::listener(this, &CreateSessionLeftForm::onDrillChange));
    _fileList->removeEventListener(fl::FileListEvent::CHECKED,
                                   platform::listener(this, &CreateSessionLeftForm::onChecked));
    _fileList->removeEventListener(fl::FileListEvent::UNCHECKED,
                                   platform::listener(this, &CreateSessionLeftForm::onUnchecked));
    _fileList->removeEventListener(fl::FileListEvent::RELOAD,
                                   platform::listener(this, &CreateSessionLeftForm::onReload));
    // Follows the removal of the list's listeners, so nothing the list dispatches while being
    // disposed of reaches the form's handlers.
    _fileList->dispose();
    // A form left behind by a mode change must not answer the planner's tab changes any more.
    if (const auto planner = _sessionPlanner.lock(); planner && tabListener_ >= 0)
        planner->removeActiveTabChangeListener(tabListener_);
    // A value below zero means no subscription, the state the check above tests for.
    tabListener_ = -1;
}

} // namespace popups::sessionPlanner
