#include "popups/permisson/DocumentPermissionDialog.h"

#include "PopupStage.h"
#include "platform/MouseEvent.h"

using popups::permisson::DocumentPermissionDialog;
using popups::permisson::DocumentPermissionForm;

namespace {

struct DocumentPermissionDialogTest : popuptest::PopupStage {
    int relayed = 0, raised = 0;
    std::shared_ptr<DocumentPermissionDialog> open() {
        auto dialog = DocumentPermissionDialog::create();
        dialog->addEventListener(DocumentPermissionForm::TRY_AGAIN, [this] { ++relayed; });
        dialog->get_form()->addEventListener(DocumentPermissionForm::TRY_AGAIN, [this] { ++raised; });
        popups().showPopup(dialog);
        frames(1);
        return dialog;
    }
    void pressTryAgain(const DocumentPermissionDialog& dialog) {
        click(*dialog.get_form()->get_tryAgainButton(), 215, 12);
    }
};

TEST_F(DocumentPermissionDialogTest, EveryPressIsRelayedByTheDialogUntilItIsDisposed) {
    const auto dialog = open();
    EXPECT_EQ(dialog->get_closeButtonBox(), nullptr);
    EXPECT_EQ(dialog->get_mainFooter(), nullptr);
    frame("permission_dialog");
    pressTryAgain(*dialog);
    pressTryAgain(*dialog);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(relayed, 2);
    EXPECT_EQ(popups().currentPopup(), dialog) << "a press does not close it";
    // The dialog's departure disposes both: the form raises nothing more and the dialog passes nothing on.
    popups().closePopup(dialog);
    dialog->get_form()->get_tryAgainButton()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
    platform::Event direct(DocumentPermissionForm::TRY_AGAIN);
    dialog->get_form()->dispatchEvent(direct);
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(relayed, 2);
}

TEST_F(DocumentPermissionDialogTest, TextsAreEnglishWhateverTheLanguage) {
    const auto dialog = open();
    const std::string captions = captionsIn(*dialog);
    for (const auto* text : {"Permisson", "Please, allow access to Documents directory", "Try again"})
        EXPECT_NE(captions.find(std::string(text) + "|"), std::string::npos) << text;
}

} // namespace
