#pragma once

#include "common/ui/Form.h"
#include "common/ui/FormGroup.h"
#include "common/ui/components/form/TextArea.h"
#include "platform/Scheduler.h"
#include "qv/signals/XSignal.h"

#include <memory>
#include <string>
#include <vector>

namespace drill {
class DrillData;
}
namespace popups {
class Popup;
}
namespace popups::export_ {
class DrillDataSource;
}
namespace popups::export_::exportpdf {
class MultiLineTextField;
}

namespace popups::trainingMatchNotes {

// What the training and the match notes forms share: their two signals, the repetition of every text-area edit in
// the page's line-limited field, the delayed cut of what a full box left out, the Cancel button's Escape while a
// field has the focus, and the release of all of it when the form leaves the stage.
class NotesForm : public common::ui::Form {
    PLATFORM_CLASS(NotesForm)

    static constexpr int CUT_DELAY_MS = 125;
    static constexpr int ESCAPE = 27;

    // A text area and the page field that holds the same note.
    struct Note {
        std::shared_ptr<common::ui::components::form::TextArea> area;
        std::shared_ptr<export_::exportpdf::MultiLineTextField> field;
    };

    // The edit turned the field's text into the area's: the differing middle removed, then the area's middle
    // inserted, each through addTextAt. When the field left some of it out the area's caret goes back before it.
    static void mirror(const Note& note);

    virtual void saveToDrillData(const std::shared_ptr<drill::DrillData>& drill) = 0;
    void formatOverFlow(bool overflow);
    void setFocus();
    void unsetFocus();
    void dispose() override;

    bool cutPending() const { return cut_.pending(); }
    const std::vector<Note>& notes() const { return notes_; }

    std::shared_ptr<qv::signals::XSignal<>> formsChangedSignal;
    std::shared_ptr<qv::signals::XSignal<>> notesChangedSignal;

protected:
    NotesForm() = default;
    void initShared(const std::shared_ptr<Popup>& popup, std::shared_ptr<export_::DrillDataSource> source,
                    int noteInputMode, std::string tabId);
    // After the base form is built: the tab listener, then the focus.
    void startShared();
    // Focus receivers of the Cancel button, in order: each group with the text field that takes the keys.
    void setFocusReceivers(std::vector<std::pair<std::shared_ptr<platform::DisplayObject>,
                                                 std::shared_ptr<platform::InteractiveObject>>> receivers) {
        receivers_ = std::move(receivers);
    }
    void addNote(Note note) { notes_.push_back(std::move(note)); }
    // The stored copy that the page shows.
    std::shared_ptr<drill::DrillData> copy() const;
    virtual void removeListeners() = 0;

    std::weak_ptr<Popup> _popup;
    std::shared_ptr<export_::DrillDataSource> _drillDataSource;
    int _noteInputMode = 1;

private:
    void cut();
    void activeTabChangeHandler(const std::string& tabId);

    std::string tabId_;
    std::vector<Note> notes_;
    std::vector<std::pair<std::shared_ptr<platform::DisplayObject>, std::shared_ptr<platform::InteractiveObject>>>
        receivers_;
    platform::CallLaterHandle cut_;
    std::int32_t tabListener_ = 0;
    bool disposed_ = false;
};

// A group's text input.
std::shared_ptr<platform::TextField> inputField(const common::ui::FormGroup& group);

} // namespace popups::trainingMatchNotes
