#pragma once

#include "popups/PopupEvent.h"
#include "popups/fileDialog/FileDialog.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "documentstore/FileSystemInterface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace popups::sessionPlanner {

// The planner's "My Saved Sessions" tab: the sessions store in an embedded file dialog that answers the planner's
// footer buttons. Open, Edit and Save to PDF read the chosen session through the stepwise loader; Open shows it in
// the editor's right panel, Edit and PDF raise their action on the tab for the planner.
class SavedSessions : public fileDialog::FileDialog {
    PLATFORM_CLASS(SavedSessions)

    static constexpr const char* LAST_FILE_PATH_KEY = "sessions_last_file_path";
    static constexpr const char* TAB_ID = "sessions";
    static constexpr const char* EDIT = "edit";
    static constexpr const char* SAVE_TO_PDF = "save_to_pdf";
    // Raised as "popup_action" on the tab; made once per run.
    static const std::string& sessionLoaded();
    static const std::string& saveToPDF();
    static const std::string& printPDF();
    static const std::string& openSession();

    // Shows an opened session in the editor's right panel; the editor installs it, null without one.
    using SessionShower = std::function<void(const std::shared_ptr<SessionModel>&)>;
    static void setSessionShower(SessionShower shower);
    // Hands the session to the installed shower; false (traced) without one.
    static bool showSession(const std::shared_ptr<SessionModel>& session);

    static std::shared_ptr<SavedSessions> create(const std::string& title,
                                                 std::shared_ptr<utils::FileSystemInterface> store,
                                                 ReadyCallback readyCallback, unsigned width, unsigned height);
    static std::vector<PopupButtonDescriptor> createButtons() { return {}; }

    // Binds the tab to the planner that hosts it and to the planner's session model.
    void setup(std::shared_ptr<Popup> planner, std::shared_ptr<SessionModel> sessionModel);
    void reload();
    const std::shared_ptr<common::ui::components::fileList::FileList>& getSessionFileList() const { return _fileList; }
    // Enter and Escape in the file list press the planner's Open and Cancel.
    void setFocus();
    // Letter case counts: "x.SES" is refused.
    bool isValidSessionFile() const;
    void loadSessionAndGoto(const std::string& title, std::shared_ptr<SessionModel> model,
                            std::function<void()> continuation);
    static void loadSessionAndGotoX(const std::string& title, std::shared_ptr<SessionModel> model,
                                    std::function<void()> continuation, const std::string& filePath);
    void onPopupButtonAction(PopupEvent& event);
    void dispose() override;

    const std::optional<std::string>& get_editPath() const { return editPath; }

protected:
    SavedSessions() = default;
    void init(const std::string& title, std::shared_ptr<utils::FileSystemInterface> store, ReadyCallback readyCallback,
              unsigned width, unsigned height);

    bool getShowExportSaveImage() const override { return false; }
    void saveToPDFHandler(platform::Event& event) override;
    void saveImageHandler(platform::Event&) override {}

    std::optional<std::string> editPath;
    // Weak: the planner holds the tab in its box.
    std::weak_ptr<Popup> _sessionPlanner;
    std::shared_ptr<SessionModel> _sessionModel;

private:
    void openSelected();
    void editSelected();
    void pdfOfSelected(const std::string& title);
    void onTabChange(const std::string& tabId);
    void raise(const std::string& action);

    bool _disposed = false;
};

} // namespace popups::sessionPlanner
