#pragma once

#include "platform/DisplayObject.h"

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace managers {

// The screens that higher layers make, reached by id so that views below them need not include them. A maker
// gets the arguments its id documents; an id nobody has registered makes nothing and writes one trace line.
class ScreenFactory {
public:
    using Maker = std::function<std::shared_ptr<platform::DisplayObject>(const std::any& args)>;

    // The session planner of the editor's menu, opened behind the loading view (makes nothing itself); no args.
    static constexpr const char* SESSION_PLANNER = "sessionPlanner.SessionPlanner";
    // The one-tab session planner that exports the open session; args: SessionPlannerArgs.
    static constexpr const char* SESSION_PLANNER_EXPORT = "sessionPlanner.export";
    // The export popups of one drill; args: std::string, the drill's path in the drills store.
    static constexpr const char* EXPORT_PDF_POPUP = "export.exportpdf.ExportPDFPopup";
    static constexpr const char* EXPORT_JPEG_POPUP = "export.exportjpeg.ExportJPEGPopup";
    // The alert shown when a PDF is asked for while signed out or offline; no args.
    static constexpr const char* EXPORT_PDF_NOT_ONLINE_ALERT = "export.exportpdf.ExportPDFNotOnlineAlert";
    // The training and match notes of the open drill; no args.
    static constexpr const char* NOTES_POPUP = "trainingMatchNotes.TrainingMatchNotes";
    // How a coach who is not signed in goes on (sign in, register, guest); no args.
    static constexpr const char* ACCESS_OPTIONS = "account.registerLoginTypePopup";
    // The signed-in coach's profile; no args.
    static constexpr const char* PROFILE_POPUP = "account.profilePopup";
    // The settings window; no args.
    static constexpr const char* SETTINGS_POPUP = "settings.Settings";
    // The help window; no args.
    static constexpr const char* HELP_POPUP = "help.Help";

    // Replaces a maker registered under the same id.
    static void registerMaker(const std::string& id, Maker maker);
    static void unregisterMaker(const std::string& id);
    // The screen, or null when no maker is registered or it made none.
    static std::shared_ptr<platform::DisplayObject> make(const std::string& id, const std::any& args = {});
};

} // namespace managers
