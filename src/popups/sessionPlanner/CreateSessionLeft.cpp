/*
 * Binds the session form to a session model in both directions and passes the form's events on to
 * the column's own listeners. Model to form runs through updateFromModel, which silences the
 * form's change events while it fills the fields. Form to model runs through saveToModel, which
 * copies the text and choice fields first and then adds entries for newly ticked drills. Both
 * routes refresh the drill counter. The three relay handlers go quiet on the column's own flag,
 * which is separate from the one on the form.
 */
#include "popups/sessionPlanner/CreateSessionLeft.h"

#include "common/ui/DatePicker.h"
#include "common/ui/Shell.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "common/ui/components/form/DatePickerFormControl.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionPlannerEvent.h"
#include "popups/sessionPlanner/SessionValues.h"
#include "utils/Trace.h"

#include <algorithm>

namespace popups::sessionPlanner {

namespace fl = common::ui::components::fileList;
using language::LanguageManager;

namespace {

auto here(const char* operation) { return utils::here("CreateSessionLeft", operation); }

// Gives an empty string for anything that is not JSON text, such as null or an array, where get
// would throw.
std::string textOf(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

} // namespace

// The form is built completely, including the start of its file list, before the column listens to
// it, so nothing the form dispatches during its own construction is relayed from here. The ready
// callback is handed through to the form.
std::shared_ptr<CreateSessionLeft> CreateSessionLeft::create(std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                             const std::shared_ptr<Popup>& sessionPlanner, int width,
                                                             int height, bool allowChangeName,
                                                             std::function<void()> readyCallback) {
    std::shared_ptr<CreateSessionLeft> column(new CreateSessionLeft());
    column->init(nullptr, width, height, 0, 1, 0, {}, {}, 0);
    column->leftForm = CreateSessionLeftForm::create(std::move(fileSystem), width, sessionPlanner, allowChangeName,
                                                     std::move(readyCallback));
    column->set_horizontalAlignment("left");
    column->set_verticalAlignment("top");
    column->addItem(column->leftForm);
    auto* self = column.get();
    column->leftForm->addEventListener("change", platform::listener(self, &CreateSessionLeft::leftFormChangeHandler));
    column->leftForm->addEventListener(fl::FileListEvent::RELOAD,
                                       platform::listener(self, &CreateSessionLeft::leftFormReloadHandler));
    column->leftForm->addEventListener(fl::FileListEvent::UNCHECKED,
                                       platform::listener(self, &CreateSessionLeft::leftFormItemUncheckedHandler));
    column->addEventListener(platform::Event::REMOVED_FROM_STAGE,
                             platform::listener(self, &CreateSessionLeft::onRemovedFromStage));
    return column;
}

// A null model leaves the form as it is. If a step inside the try block throws, the fields set
// before it keep their new values, the later steps are skipped, and the error is traced instead of
// reaching the caller.
void CreateSessionLeft::updateFromModel(const std::shared_ptr<SessionModel>& model) {
    if (!model) return;
    auto& form = *leftForm;
    // Keeps the form's handlers from reporting these programmatic changes to duration, time, level
    // and ticks as edits by the user.
    form.disableChangeEvents = true;
    form.sessionName->set_value(model->name);
    try {
        form.sessionObjective->set_value(model->objective);
        auto& date = static_cast<common::ui::components::form::DatePickerFormControl&>(*form.sessionDate->control);
        date.datePicker()->set_date(model->date);
        form.sessionDuration->set_value(model->duration);
        // Hour and minute travel as one array in this order, the same order saveToModelFromUI
        // reads back.
        form.sessionTime->set_value(nlohmann::ordered_json::array({model->hour, model->min}));
        form.ageGroups->set_value(model->level);
        setDrillsSelected(model);
        reload(model);
    } catch (const std::exception& error) {
        utils::trace(here("updateFromModel"), ": updateFromModel error: ", error.what());
    }
    form.disableChangeEvents = false;
}

// Writes into the given model, which must not be null, and returns that same pointer. Drill
// entries are left alone here.
std::shared_ptr<SessionModel> CreateSessionLeft::saveToModelFromUI(const std::shared_ptr<SessionModel>& model) {
    auto& form = *leftForm;
    model->name = form.nameInput().textField()->text();
    model->objective = form.objectiveInput().textField()->text();
    model->duration = SessionValues::toStored(textOf(form.sessionDuration->get_value()));
    auto& date = static_cast<common::ui::components::form::DatePickerFormControl&>(*form.sessionDate->control);
    model->date = date.datePicker()->get_date();
    const auto time = form.sessionTime->get_value();
    // Anything but an array counts as size 0 and empties both hour and minute; an array of one
    // sets the hour and leaves the minute empty.
    const auto size = time.is_array() ? time.size() : 0;
    // The time lists show "N/A" in the current language; the model keeps the stored text.
    model->hour = size >= 1 ? SessionValues::toStored(textOf(time[0])) : std::string();
    model->min = size >= 2 ? SessionValues::toStored(textOf(time[1])) : std::string();
    model->level = form.ageGroups->get_value();
    return model;
}

// Ticks only add entries: a path already in the model keeps its entry and place, a new one is
// appended, and an entry no longer ticked stays unless its path arrives as uncheckedPath. With
// entries A and B, ticks B and C, and unchecked path A, the list grows to A, B, C and ends as B,
// C.
std::shared_ptr<SessionModel> CreateSessionLeft::saveToModelFromDrills(const std::shared_ptr<SessionModel>& model,
                                                                       const std::optional<std::string>& uncheckedPath) {
    auto list = model->drillVOModels;
    for (const auto& path : leftForm->check->getCheckedItems()) {
        const bool present = std::any_of(list.begin(), list.end(), [&](const auto& d) { return d && d->path == path; });
        if (present) continue;
        auto entry = DrillVOModel::create(path);
        // When this returns true, the mask goes up and the read is put off; otherwise the drill
        // data is read at once, without a mask.
        if (entry->loadCachedPNGS()) {
            utils::trace(here("saveToModelFromDrills"), "showing mask");
            common::ui::Shell::asyncMask(false, LanguageManager::t("Please Wait...") + "\n\n" +
                                                    LanguageManager::t("Loading Drill"));
            // The drill is read on the second frame, once the mask has been drawn.
            auto firstFrame = std::make_shared<bool>(true);
            // The id is known only after addEventListener returns, yet the callback needs it to
            // remove itself, so the two share it through this pointer.
            auto id = std::make_shared<platform::ListenerId>();
            // Held weakly so that a listener stored on the column does not keep the column alive.
            const std::weak_ptr<CreateSessionLeft> weak = sharedAs<CreateSessionLeft>();
            *id = addEventListener(platform::Event::ENTER_FRAME, [weak, entry, firstFrame, id](platform::Event&) {
                const auto self = weak.lock();
                if (!self) return;
                if (*firstFrame) {
                    *firstFrame = false;
                    return;
                }
                self->removeEventListener(platform::Event::ENTER_FRAME, *id);
                entry->loadDrillData([](const auto&) { common::ui::Shell::noAsyncMask(); });
            });
        } else {
            entry->loadDrillData([](const auto&) {});
        }
        // The entry joins the list at once, even while its drill data still waits for the second
        // frame, so the counter already includes it.
        list.push_back(std::move(entry));
    }
    // Every entry of the cleared drill goes, however often the session held it.
    const std::string gone = uncheckedPath.value_or("");
    // Removal follows the additions, so the path goes even if the file list still reports it as
    // ticked.
    if (uncheckedPath)
        std::erase_if(list, [&](const auto& d) { return d && d->path == gone; });
    model->drillVOModels = std::move(list);
    // Has to follow the assignment, because the count is taken from the model's own list.
    setDrillsSelected(model);
    model->cullUnusedImagesFromCache();
    return model;
}

// No unchecked path is passed on, so a full save picks up new ticks but drops no entry.
std::shared_ptr<SessionModel> CreateSessionLeft::saveToModel(const std::shared_ptr<SessionModel>& model) {
    const auto& form = *leftForm;
    utils::trace(here("saveToModel"), ": name: ", form.nameInput().textField()->text(),
                 ": duration: ", textOf(form.sessionDuration->get_value()), ": level: ", form.ageGroups->get_value());
    saveToModelFromUI(model);
    return saveToModelFromDrills(model);
}

// A null model shows 0. The count is black up to 11 and red from 12. The format is set again after
// each caption, both as the default and on the text now shown.
void CreateSessionLeft::setDrillsSelected(const std::shared_ptr<SessionModel>& model) {
    const auto n = model ? model->drillVOModels.size() : 0;
    auto& label = *leftForm->drillsSelected;
    label.set_htmlCaption(LanguageManager::t("Drills selected", "10086") + ": " + std::to_string(n));
    platform::TextFormat format(constants::Typography::get_fontNameItalic(), 11,
                                n > 11 ? COUNTER_RED : 0x000000, false, false, false);
    format.align = "center";
    label.textField->setDefaultTextFormat(format);
    label.textField->setTextFormat(format);
}

// The reverse of saveToModelFromDrills: the model's paths become the ticks. Null entries are
// skipped, and the model must not be null.
void CreateSessionLeft::reload(const std::shared_ptr<SessionModel>& model) {
    std::vector<std::string> paths;
    for (const auto& drill : model->drillVOModels)
        if (drill) paths.push_back(drill->path);
    leftForm->check->setCheckedItems(paths);
}

void CreateSessionLeft::leftFormChangeHandler(platform::Event&) {
    utils::trace(here("leftFormChangeHandler"), "leftFormChangeHandler");
    if (_disableChangeEvents) return;
    SessionPlannerEvent event(SessionPlannerEvent::LEFT_UI_CHANGE);
    dispatchEvent(event);
}

void CreateSessionLeft::leftFormReloadHandler(platform::Event&) {
    utils::trace(here("leftFormReloadHandler"), "leftFormReloadHandler");
    if (_disableChangeEvents) return;
    fl::FileListEvent event(fl::FileListEvent::RELOAD, nullptr);
    dispatchEvent(event);
}

// The relay is a fresh event carrying the same item data, which tells the listener which drill was
// cleared; an event of another type gives null data.
void CreateSessionLeft::leftFormItemUncheckedHandler(platform::Event& event) {
    utils::trace(here("leftFormItemUncheckedHandler"), "leftFormItemUncheckedHandler");
    if (_disableChangeEvents) return;
    const auto* received = dynamic_cast<fl::FileListEvent*>(&event);
    fl::FileListEvent relay(fl::FileListEvent::UNCHECKED, received ? received->itemData : nullptr);
    dispatchEvent(relay);
}

// Acts only when the column itself is the target, so an event aimed at a child does not cut the
// relays. The form pointer stays set, so its fields can still be reached afterwards.
void CreateSessionLeft::onRemovedFromStage(platform::Event& event) {
    if (event.target() != this) return;
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &CreateSessionLeft::onRemovedFromStage).id());
    leftForm->removeEventListener("change", platform::listener(this, &CreateSessionLeft::leftFormChangeHandler));
    leftForm->removeEventListener(fl::FileListEvent::RELOAD,
                                  platform::listener(this, &CreateSessionLeft::leftFormReloadHandler));
    leftForm->removeEventListener(fl::FileListEvent::UNCHECKED,
                                  platform::listener(this, &CreateSessionLeft::leftFormItemUncheckedHandler));
}

} // namespace popups::sessionPlanner
