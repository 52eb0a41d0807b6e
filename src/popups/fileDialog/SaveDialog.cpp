/*
 * Runs the Save dialog: it keeps the name box and the list's file name in step and turns a save
 * request into a call of the save callback. Typing goes from the box to the list, and selecting an
 * item goes from the list to the box; save() then reads the list, not the box. A request passes
 * the name check, the path and the test for an existing file, with a question before overwriting,
 * and ends in hand(). init() has to make the name box before createContent() runs, which places it
 * and hooks its events.
 */
#include "popups/fileDialog/SaveDialog.h"

#include "common/ui/Label.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Listener.h"
#include "popups/alerts/OverwriteFileAlert.h"
#include "popups/fileDialog/FileDialogOperations.h"
#include "store/Store.h"
#include "utils/EventUtils.h"
#include "utils/StringUtil.h"
#include "utils/Trace.h"
#include "documents/Validation.h"

#include <algorithm>

namespace popups::fileDialog {

namespace fl = common::ui::components::fileList;
using language::LanguageManager;

namespace {

// The deny list's characters, each a whole UTF-8 sequence.
std::vector<std::string> deniedCharacters() {
    std::vector<std::string> out;
    const std::string_view list = utils::Validation::denyFileSymbols;
    for (std::size_t i = 0; i < list.size();) {
        // A byte of the form 10xxxxxx continues a character, so n grows up to the next byte that
        // is not one. The bytes 41 C3 A9 give "A" with n = 1, then C3 A9 with n = 2. Starting at 1
        // keeps the outer loop moving even on a stray continuation byte.
        std::size_t n = 1;
        while (i + n < list.size() && (static_cast<unsigned char>(list[i + n]) & 0xC0) == 0x80) ++n;
        out.emplace_back(list.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

std::shared_ptr<SaveDialog> SaveDialog::create(std::shared_ptr<utils::FileSystemInterface> store,
                                               SaveCallback saveCallback, ReadyCallback readyCallback) {
    std::shared_ptr<SaveDialog> dialog(new SaveDialog());
    dialog->init(std::move(store), std::move(saveCallback), std::move(readyCallback));
    return dialog;
}

std::vector<PopupButtonDescriptor> SaveDialog::createButtons() {
    return createButtonsInternal({.title = LanguageManager::t("Save", "25"), .action = SAVE, .semantic = {}, .width = {}, .left = false});
}

std::string SaveDialog::unsupportedCharactersText() {
    std::string spaced;
    // The separator goes before each character but the first, so "a", "b", "c" become "a b c" with
    // no space at either end.
    for (const auto& c : deniedCharacters()) spaced += (spaced.empty() ? "" : " ") + c;
    return utils::StringUtil::findAndReplaceValue(
        LanguageManager::t("These characters are not supported {value}", "10210"), spaced);
}

// Answers the message to show, or nullopt for a name that may be used. The order matters: a blank
// name is told that nothing was entered, not that its characters are wrong.
std::optional<std::string> SaveDialog::refusalOf(const std::string& name) {
    // all_of is true for an empty range, so "" counts as nothing, just like " .. "; "a." passes
    // because of its letter.
    const bool nothing = std::all_of(name.begin(), name.end(), [](char c) { return c == '.' || c == ' ' || c == '\t'; });
    if (nothing) return LanguageManager::t("No file to save has been entered.");
    // The input's restrict stops typing them, not a paste or an input method. "^" stays allowed.
    for (const auto& c : deniedCharacters())
        if (c != "^" && name.find(c) != std::string::npos) return unsupportedCharactersText();
    // The list's own rule is asked last, and its refusal shows the same text about characters
    // whatever it objected to.
    if (!fl::FileListSelect::isAcceptableName(name)) return unsupportedCharactersText();
    return std::nullopt;
}

void SaveDialog::init(std::shared_ptr<utils::FileSystemInterface> store, SaveCallback saveCallback,
                      ReadyCallback readyCallback) {
    const auto stored = store::Store::get_instance()->get(LAST_FILE_PATH_KEY);
    const std::string folder = stored.is_string() ? stored.get<std::string>() : std::string();
    auto source = fl::FileListDataSource::create(std::move(store), folder, false);
    FileDialog::init(std::move(source), LanguageManager::t("Save", "25"), DEFAULT_WIDTH, DEFAULT_HEIGHT,
                     createButtons(), RESERVED_HEIGHT);
    _saveCallback = std::move(saveCallback);
    // Made between the two base init calls: its width is what the label leaves of the dialog's
    // content width, and the second call comes when box, callback and listener are all ready.
    _fileNameTextInput = common::ui::components::form::RoundedTextInput::create(_fileDialogContentWidth - LABEL_WIDTH,
                                                                                NAME_HEIGHT);
    addEventListener(PopupEvent::ACTION, platform::listener(this, &SaveDialog::onPopupDialogAction));
    FileDialog::init(std::move(readyCallback));
}

// Adds two rows beneath the base dialog's components: the label with the name box, and the note on
// unsupported characters.
std::shared_ptr<platform::DisplayObject> SaveDialog::createContent() {
    auto items = createStandartComponents();
    const common::ui::Ordered::Items nameItems{
        common::ui::Label::create(labelText(), constants::Typography::getFormatPopupRoundedTextInput(), LABEL_WIDTH,
                                  NAME_HEIGHT),
        _fileNameTextInput};
    auto nameRow = common::ui::Row::create(&nameItems);
    // The spacer is as wide as the label above it, so the note starts at the left edge of the name
    // box.
    const common::ui::Ordered::Items warningItems{
        common::ui::Spacer::create(LABEL_WIDTH, 1),
        common::ui::Label::create(unsupportedCharactersText(), constants::Typography::getFileDialogUnsupportedChars(),
                                  _fileDialogContentWidth - LABEL_WIDTH, WARNING_HEIGHT)};
    auto warningRow = common::ui::Row::create(&warningItems);
    items.push_back(nameRow);
    items.push_back(warningRow);
    auto column = common::ui::Col::create(&items);
    // The rows are raised only after the column is made, because the shift is taken from the
    // positions they have in it.
    nameRow->setY(nameRow->y() - NAME_ROW_RAISE);
    warningRow->setY(warningRow->y() - WARNING_ROW_RAISE);

    _fileNameTextInput->set_placeholder(hintText());
    _fileNameTextInput->set_restrict(utils::Validation::get_fileNameRestrict());
    _fileNameTextInput->set_maxChars(MAX_NAME_CHARS);
    _fileNameTextInput->addEventListener(platform::Event::CHANGE,
                                         platform::listener(this, &SaveDialog::onFileNameTextInputChange));
    _fileList->addEventListener(fl::FileListEvent::ITEM_SELECT, platform::listener(this, &SaveDialog::fileListItemClickHandler));
    return column;
}

void SaveDialog::fileListItemClickHandler() {
    const auto name = _fileList->get_fileName();
    // No name leaves the typed text alone, while an empty name clears the box and brings its hint
    // back.
    if (!name) return;
    _fileNameTextInput->hintTextInput()->setVisible(name->empty());
    _fileNameTextInput->textField()->setText(*name);
    // Called by hand because the text was set from code. If this raises CHANGE, the list merely
    // gets back the name it just gave.
    _fileNameTextInput->textInputChange();
}

// save() takes name and path from the list, so a typed name counts only once it has passed through
// here.
void SaveDialog::onFileNameTextInputChange() { _fileList->set_fileName(_fileNameTextInput->textField()->text()); }

void SaveDialog::onPopupDialogAction(PopupEvent& event) {
    utils::trace(utils::here("SaveDialog", "onPopupDialogAction"), "onPopupActionAction(): " + event.action);
    // A double click takes the same way as the Save button, with the same checks and the same
    // question before overwriting.
    if (event.action == SAVE || event.action == DOUBLE_CLICK) save();
    else if (event.action == NEW_FOLDER) _dialogOperations->createFolder();
    else if (event.action == OPEN_FILE_LOCATION) _fileList->openFileManager();
}

void SaveDialog::save() {
    // A name never typed or chosen: nothing to say.
    const auto name = _fileList->get_fileName();
    if (!name) return;
    const auto path = _fileList->get_saveItemPath();
    // Stops on a refused name or a missing path. If the name passed but there is no path, refusal
    // is empty and the text about characters is shown instead.
    if (const auto refusal = refusalOf(*name); refusal || !path)
        return showInformation(refusal.value_or(unsupportedCharactersText()));
    const std::string folder = fl::FileListOperations::getItemParent(*path);
    utils::trace(utils::here("SaveDialog", "onPopupDialogAction"), "store path", folder);
    // Remembered before the overwrite question and the callback, so the folder stays stored even
    // if the user then declines.
    store::Store::get_instance()->put(LAST_FILE_PATH_KEY, folder);
    const auto exists = _dialogOperations->saveAvailable(path);
    // There are three answers: nullopt ends the save here, true asks first, and false hands the
    // path over at once.
    if (!exists) return;
    // The question and the later save use the path of the item already there when one is found,
    // otherwise the path built from the name.
    if (*exists) return askOverwrite(_dialogOperations->existingItemPath(*path).value_or(*path));
    hand(*path);
}

void SaveDialog::askOverwrite(const std::string& path) {
    using alerts::OverwriteFileAlert;
    auto alert = OverwriteFileAlert::create(LanguageManager::t("Save File Alert", "9935"), path);
    managers::PopupManager::get_instance()->showPopup(alert);
    // A weak pointer, so the waiting question does not keep a closed dialog alive. The path is
    // captured by value because the caller's string is gone by the time the user answers.
    std::weak_ptr<SaveDialog> weak = sharedAs<SaveDialog>();
    // The box has closed itself by the time this runs.
    utils::EventUtils::addManagedDisplayObjectEventListener(*alert, PopupEvent::ACTION, [weak, path](PopupEvent& event) {
        utils::trace(utils::here("SaveDialog", "askOverwrite"), ": save drills file:", event.action);
        const auto dialog = weak.lock();
        // Any answer but yes leaves the dialog open for another name; if the dialog is gone,
        // nothing is saved.
        if (dialog && event.action == OverwriteFileAlert::yesAction()) dialog->hand(path);
    });
}

void SaveDialog::hand(const std::string& path) {
    // Holds the dialog through the callback, which may drop the last other reference, since
    // closeSelf() still needs it afterwards. The dialog closes only when the callback answers
    // true.
    const auto self = sharedAs<SaveDialog>();
    if (_saveCallback && _saveCallback(_fileListSource->fileSystem, path)) closeSelf();
}

// Needs the name box and the list, so init() must have run. This class's listeners come off before
// the base takes down its own part.
void SaveDialog::dispose() {
    _fileNameTextInput->removeEventListener(platform::Event::CHANGE,
                                            platform::listener(this, &SaveDialog::onFileNameTextInputChange));
    _fileList->removeEventListener(fl::FileListEvent::ITEM_SELECT,
                                   platform::listener(this, &SaveDialog::fileListItemClickHandler));
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &SaveDialog::onPopupDialogAction));
    FileDialog::dispose();
}

} // namespace popups::fileDialog
