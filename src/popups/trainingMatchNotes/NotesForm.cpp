/*
 * Keeps a notes form, its page fields and the popup's Cancel button in step. An edit in a text
 * area is replayed on the page field by mirror; when that field overflows, formatOverFlow
 * schedules cut, which copies the field's shorter text back into the area and saves it to the data
 * source's copy. Focus receivers are registered by setFocus and renewed when the form's tab
 * becomes active. A form calls initShared before startShared, and dispose undoes the shared
 * set-up.
 */
#include "popups/trainingMatchNotes/NotesForm.h"

#include "common/keyboard/XKeyboardManager.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "platform/Utf16.h"
#include "popups/Popup.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/MultiLineTextField.h"

#include <algorithm>

namespace popups::trainingMatchNotes {

using common::ui::components::form::RoundedTextInput;

namespace {

constexpr int kFormFocusPriority = 999;

qv::signals::XSignalManager* signalManager() {
    auto* hub = common::keyboard::XKeyboardManager::get_instance();
    return hub ? &hub->signalManager() : nullptr;
}

// Without a keyboard manager the signal stands alone, so a form can still be built and listened
// to.
std::shared_ptr<qv::signals::XSignal<>> makeSignal() {
    if (auto* manager = signalManager()) return manager->createXSignal<>();
    return std::make_shared<qv::signals::XSignal<>>();
}

void dropSignal(const std::shared_ptr<qv::signals::XSignal<>>& signal) {
    if (!signal) return;
    signal->removeAllListeners();
    if (auto* manager = signalManager()) manager->removeXSignal(signal);
}

// Turns UTF-8 into UTF-16 units, because mirror passes the field its positions and counts in those
// units. A code point above 0xFFFF becomes two: 0x1F600 gives 0xD83D and 0xDE00.
std::u16string units(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        char32_t c = platform::utf16::decode(text, i, n);
        i += n;
        if (c > 0xFFFF) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a high surrogate with the unit after it and steps over both. A high surrogate at
        // the very end has no partner and is appended as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        platform::utf16::append(out, c);
    }
    return out;
}

bool highSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool lowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

} // namespace

// Null when the group's control is not a RoundedTextInput.
std::shared_ptr<platform::TextField> inputField(const common::ui::FormGroup& group) {
    const auto input = std::dynamic_pointer_cast<RoundedTextInput>(group.control);
    return input ? input->textField() : nullptr;
}

// Finds the common head and tail of the two texts and replaces just what lies between. From "abcd"
// to "abXd" begin is 2 and end is 1, so one unit is removed and "X" is inserted at 2.
void NotesForm::mirror(const Note& note) {
    const auto& area = note.area->textField();
    const std::u16string before = units(note.field->text());
    const std::u16string after = units(area->text());
    std::size_t begin = 0;
    while (begin < before.size() && begin < after.size() && before[begin] == after[begin]) ++begin;
    // The tail stops where the head ended, so the two never overlap when text repeats: "aa" to
    // "aaa" has a head of 2 and a tail of 0, and one "a" is inserted.
    std::size_t end = 0;
    while (end < before.size() - begin && end < after.size() - begin &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    // Never between the halves of a pair.
    if (begin > 0 && highSurrogate(before[begin - 1])) --begin;
    // The tail's first unit is at size minus end. If it is a low surrogate, its other half lies in
    // the replaced middle, so the tail gives it up.
    if (end > 0 && lowSurrogate(before[before.size() - end])) --end;
    const int removed = static_cast<int>(before.size() - begin - end);
    const std::u16string inserted = after.substr(begin, after.size() - begin - end);
    // Removal is given as the end of the run and a negative count: 3 and -1 in the example above.
    if (removed > 0) note.field->addTextAt("", static_cast<int>(begin) + removed, -removed);
    if (inserted.empty()) return;
    note.field->addTextAt(utf8(inserted), static_cast<int>(begin), static_cast<int>(inserted.size()));
    if (note.field->removedText() <= 0) return;
    // With 10 units inserted and removedText() at 4, kept is 7, so the caret goes no further than
    // begin + 7. It never moves forward, as the smaller position wins.
    const int kept = static_cast<int>(inserted.size()) - (note.field->removedText() - 1);
    const int caret = std::min(area->caretIndex(), static_cast<int>(begin) + std::max(kept, 0));
    area->setSelection(caret, caret);
}

void NotesForm::initShared(const std::shared_ptr<Popup>& popup, std::shared_ptr<export_::DrillDataSource> source,
                           int noteInputMode, std::string tabId) {
    notesChangedSignal = makeSignal();
    formsChangedSignal = makeSignal();
    _popup = popup;
    _drillDataSource = std::move(source);
    _noteInputMode = noteInputMode;
    tabId_ = std::move(tabId);
}

void NotesForm::startShared() {
    setFocus();
    if (const auto popup = _popup.lock()) {
        // The popup's listener holds the form weakly, so the registration does not keep it alive.
        std::weak_ptr<NotesForm> weak = sharedAs<NotesForm>();
        tabListener_ = popup->addActiveTabChangeListener([weak](const std::string& tabId) {
            if (const auto form = weak.lock()) form->activeTabChangeHandler(tabId);
        });
    }
}

std::shared_ptr<drill::DrillData> NotesForm::copy() const {
    return _drillDataSource ? _drillDataSource->get_drillData() : nullptr;
}

void NotesForm::formatOverFlow(bool overflow) {
    // Modes 3 and 4 never schedule a cut.
    if (_noteInputMode == 3 || _noteInputMode == 4 || !overflow || disposed_) return;
    // One cut at a time: it reads the boxes as they are when it fires.
    if (cut_.pending()) return;
    std::weak_ptr<NotesForm> weak = sharedAs<NotesForm>();
    cut_ = platform::callLater(CUT_DELAY_MS, [weak] {
        if (const auto form = weak.lock()) form->cut();
    });
}

void NotesForm::cut() {
    if (disposed_) return;
    bool wrote = false;
    for (const auto& note : notes_) {
        if (!note.field->overflowFlag()) continue;
        const auto& area = note.area->textField();
        // Equal texts are skipped, which leaves the area's caret and selection alone.
        if (area->text() == note.field->text()) continue;
        const int caret = area->caretIndex();
        area->setText(note.field->text());
        // The text may now be shorter than the old caret position: a caret at 50 in a text cut to
        // 40 goes to 40.
        const int at = std::min(caret, area->length());
        area->setSelection(at, at);
        note.area->textInputChange();
        wrote = true;
    }
    // The copy sends what the page shows.
    if (wrote) saveToDrillData(copy());
}

// Reads receivers_, so setFocusReceivers has to come before startShared. Does nothing once the
// popup is gone.
void NotesForm::setFocus() {
    const auto popup = _popup.lock();
    if (!popup) return;
    if (const auto cancel = popup->getFooterButtonFromAction("cancel")) {
        for (const auto& [receiver, target] : receivers_) {
            cancel->addFocusReceiver(receiver, target, 0);
            // A focused input makes its own field the input focus: that field must count as well.
            if (target) cancel->addFocusReceiver(target, target, 0);
        }
        cancel->setActionKey(ESCAPE);
    }
    if (auto* manager = popup->get_focusManager()) {
        const auto self = sharedAs<NotesForm>();
        manager->addFocusReceiver(self, nullptr, kFormFocusPriority);
        common::keyboard::XFocusManager::setCurrentInputFocus(self);
    }
}

void NotesForm::unsetFocus() {
    const auto popup = _popup.lock();
    if (!popup) return;
    if (const auto cancel = popup->getFooterButtonFromAction("cancel")) cancel->removeAllFocusReceivers();
}

void NotesForm::activeTabChangeHandler(const std::string& tabId) {
    if (disposed_ || tabId != tabId_) return;
    // Clearing first keeps the receivers from being added twice to the Cancel button.
    unsetFocus();
    setFocus();
}

void NotesForm::dispose() {
    if (disposed_) return;
    // Set before anything is released, so a repeated dispose, a late cut or a tab change returns
    // at once.
    disposed_ = true;
    Form::dispose();
    removeListeners();
    cut_.cancel();
    dropSignal(formsChangedSignal);
    dropSignal(notesChangedSignal);
    unsetFocus();
    // A tabListener_ of 0 means that none was registered.
    if (const auto popup = _popup.lock(); popup && tabListener_) popup->removeActiveTabChangeListener(tabListener_);
    tabListener_ = 0;
}

} // namespace popups::trainingMatchNotes
