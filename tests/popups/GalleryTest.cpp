/*
 * Renders a set of dialogs and the notification toasts at four window sizes, in English and in
 * German, so that their look can be judged by eye. The dialogs come from a list of named makers;
 * look() shows them one after the other, lets them settle, takes an image and closes them. Nothing
 * is compared with a stored picture, and the test skips itself unless images are asked for.
 */
#include "PopupStage.h"
#include "common/Translations.h"
#include "notifications/NoticeBoard.h"
#include "popups/PopupVerticalTabButton.h"
#include "popups/alerts/Alert.h"
#include "popups/alerts/OKAlert.h"
#include "popups/alerts/OverwriteFileAlert.h"
#include "popups/alerts/SaveFileAlert.h"
#include "popups/clouddatabasemigration/MigrationPopUp.h"
#include "popups/permisson/DocumentPermissionDialog.h"

#include <functional>

using popups::Popup;
using popups::PopupButtonDescriptor;
using popups::PopupTabDescriptor;

namespace {

class SideTabPopup : public Popup {
public:
    // init() runs on the finished object, because virtual calls made from a base constructor would
    // not reach the two overrides below.
    static std::shared_ptr<SideTabPopup> create() {
        std::shared_ptr<SideTabPopup> popup(new SideTabPopup());
        popup->init(700, 450, {.tabs = std::vector<PopupTabDescriptor>{{.id = "1", .title = "1"}, {.id = "2", .title = "2"},
                                                                       {.id = "3", .title = "3"}, {.id = "4", .title = "4"}},
                               .footers = std::vector<PopupButtonDescriptor>{{.title = "Save PDF", .action = "pdf", .width = 120}}});
        return popup;
    }
    Orientation getOrientation() const override { return Orientation::Vertical; }
    // The vertical tab buttons belong with the vertical orientation above; the two overrides have
    // to be changed together.
    TabButtonFactory getPopupTabButtonClass() const override {
        return [](const std::string& id, const std::string& title, const std::optional<std::string>& icon,
                  const std::shared_ptr<Popup>& popup) -> std::shared_ptr<popups::PopupTabButton> {
            return popups::PopupVerticalTabButton::create(id, title, icon, popup);
        };
    }
};

using Maker = std::function<std::shared_ptr<Popup>()>;

// The list is built once, but it holds makers and not popups, so each pass creates its dialogs
// anew and they can take up the language set at that moment. The names become part of the image
// names and must stay distinct.
const std::vector<std::pair<std::string, Maker>>& dialogs() {
    using namespace popups::alerts;
    static const std::vector<std::pair<std::string, Maker>> list = {
        {"default", [] { return Popup::create(600, 400); }},
        {"tabbed", [] {
             // Puts the less common parts into one picture: a tab with its own button, a disabled
             // tab with a long caption, footer buttons on both sides and a notification.
             return Popup::create(700, 450, {.tabs = std::vector<PopupTabDescriptor>{
                                                 {.id = "a", .title = "Drills", .buttons = std::vector<PopupButtonDescriptor>{
                                                                                    {.title = "Open", .action = "open"}}},
                                                 {.id = "b", .title = "Sessions"},
                                                 {.id = "c", .title = "A very long caption for a tab", .disabled = true}},
                                             .footers = std::vector<PopupButtonDescriptor>{
                                                 {.title = "Back", .action = "back", .semantic = "outline", .left = true},
                                                 {.title = "Cancel", .action = "cancel", .semantic = "outline"}},
                                             .hasNotification = true});
         }},
        {"side_tabs", [] { return SideTabPopup::create(); }},
        {"alert", [] { return Alert::create("Error", "The drill could not be saved: the disk is full."); }},
        {"stop_alert", [] { return StopAlert::create("Delete", "Do you want to delete <b>Warm-up &amp; rondo</b>?"); }},
        {"ok_alert", [] { return OKAlert::create("Saved", "The session was saved."); }},
        {"save_question", [] { return SaveFileAlert::create(nullptr); }},
        {"overwrite_question", [] { return OverwriteFileAlert::create("Save Drill", "Rondo <4v2> & pressing.drl"); }},
        {"permission", [] { return popups::permisson::DocumentPermissionDialog::create(); }},
        {"conversion", [] {
             return popups::clouddatabasemigration::MigrationPopUp::create("Cloud Database Migration", "Initializing ...");
         }},
    };
    return list;
}

struct GalleryTest : popuptest::PopupStage {
    // For the prefix "gallery_en_large" the first image is "gallery_en_large_default". With ten
    // dialogs and the toasts, one call asks for eleven images.
    void look(const std::string& prefix) {
        for (const auto& [name, make] : dialogs()) {
            auto popup = make();
            popups().showPopup(popup);
            // The conversion finishes at once here (no journals): catch its first frames.
            frames(name == "conversion" ? 0 : 40);
            frame(prefix + "_" + name);
            popups().closePopup(popup);
            frames(40);
        }
        // The notifications are started and shut down within each call, so toasts from one pass do
        // not show up in the images of the next.
        notifications::Notifications::initialize();
        notifications::Notifications::addInfo("Info", "Synchronising the drills with the cloud");
        notifications::Notifications::addAlert("Cloud Error", "The web service cannot be reached. Check the connection.");
        notifications::Notifications::addSuccess("Saved", "Warm-up");
        frames(20);
        frame(prefix + "_toasts");
        notifications::Notifications::shutdown();
    }
};

// For looking at: VELLORA_KEEP_IMAGES=1 writes /tmp/gallery_*.png.
TEST_F(GalleryTest, LargeSmallEnglishGerman) {
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "only for looking at";
    // Four sizes in two languages make eight passes of eleven images, 88 in all.
    for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{{"large", 1920, 1190}, {"small", 800, 500}, {"scene", 1080, 670}, {"hd", 1920, 1080}}) {
        input.resize(w, h);
        // The resize has to be worked off before the first dialog is built, so that it is laid out
        // for the new window.
        app->runUntilIdle();
        look("gallery_en_" + size);
        // The table maps text ids to German strings; "20017", for example, is the first message of
        // the conversion dialog. The object lives until the end of the loop body, so it is gone
        // before the next size takes its English images.
        uitest::Translations german(
            "DE", {{"76", "Schließen"}, {"73", "Abbrechen"}, {"202", "Nein – Weiter ohne Notizen"}, {"9935", "Datei speichern"},
                   {"9936", "Möchten Sie die vorgenommenen Änderungen speichern?"},
                   {"9937", "Wenn <u>JA</u>, drücken Sie <b>Abbrechen</b> und dann das <b>Speichern-Symbol</b>"},
                   {"9938", "Wenn <u>NEIN</u>, drücken Sie <b>Nein – Weiter ohne Notizen</b>"},
                   {"9980", "Sind Sie sicher, dass Sie folgende Datei überschreiben möchten:"}, {"79", "Ja"},
                   {"80", "Nein"}, {"20017", "Prüfen, ob eine Aktualisierung erforderlich ist"}});
        look("gallery_de_" + size);
    }
}

} // namespace
