#pragma once

#include "common/ui/Row.h"
#include "platform/Listener.h"
#include "platform/Scheduler.h"
#include "platform/Timer.h"
#include "popups/PopupEvent.h"
#include "sync/PreloadFileSystem.h"

#include <memory>
#include <optional>
#include <string>

namespace popups::sessionPlanner {

class CreateSessionLeft;
class CreateSessionRight;
class CreateSessionSaveToPDF;
class CreateSessionPrintOptions;
class SessionModel;
class SessionPlanner;

// The planner's create and edit view: the session form (or the Save to PDF or Print Options panel) beside the
// page previews, over one session model. Keeps model and previews in step with the form through quiet periods
// (a refresh 250 ms after the last change, once every drill picture is ready; re-ticking the list 32 ms after a
// burst of reloads) and carries out the planner's actions while its tab is active, saving the session as a .ses
// file in the sessions store.
class CreateSession : public common::ui::Row {
    PLATFORM_CLASS(CreateSession)

    using Stores = utils::PreloadFileSystem::FileSystems;

    static constexpr int SessionBuilder = 0;
    static constexpr int SessionPDFBuilder = 1;
    static constexpr int SessionPDFBuilderX = 2;
    static constexpr double REFRESH_MS = 250;
    static constexpr int REFRESH_TICKS = 999;
    static constexpr double RELOAD_MS = 32;
    static constexpr int64_t PDF_FILL_MS = 100;

    static std::shared_ptr<CreateSession> create(const std::optional<Stores>& stores, int width, int height,
                                                 std::optional<bool> allowChangeName = std::nullopt);

    void setup(const std::shared_ptr<SessionPlanner>& planner, std::shared_ptr<SessionModel> model,
               int mode = SessionBuilder);
    void activate();
    void deactivate();
    void dispose();

    void initializeSessionBuilder();
    void initializeSessionPDFBuilder();
    void initializeSessionPDFBuilderX();
    void initializeSessionPrintOptions();
    // Takes every column off the row; the columns keep their fields.
    void empty();

    void onPopupButtonAction(PopupEvent& event);
    // False when an alert stopped the save.
    bool saveSession();
    void saveSessionFile(const std::string& fileName);
    virtual void createToPDFCancel();
    void debugDrillVOModels(const std::string& label) const;

    double panelWidth = 0, panelHeight = 0;
    bool inited = false;
    std::shared_ptr<CreateSessionLeft> createSessionLeft;
    std::shared_ptr<CreateSessionRight> createSessionRight;
    std::shared_ptr<CreateSessionSaveToPDF> createSessionSaveToPDF;
    std::shared_ptr<CreateSessionPrintOptions> createSessionPrintOptions;
    std::weak_ptr<SessionPlanner> _sessionPlanner;
    std::shared_ptr<SessionModel> _sessionModel;
    std::shared_ptr<platform::Timer> m_uncheckedTimer, m_changeTimer, m_reloadTimer;
    std::optional<std::string> savedSessionFile;
    std::shared_ptr<utils::FileSystemInterface> _fileSystem, _sessionFileSystem;
    bool _allowChangeName = true;

protected:
    CreateSession() = default;
    void build(const std::optional<Stores>& stores, int width, int height, std::optional<bool> allowChangeName);

private:
    enum class Tick { Refresh, Retick };
    void restart(std::shared_ptr<platform::Timer>& field, double delayMs, Tick tick);
    void onTick(platform::Timer* timer, Tick tick);
    void stopTimers();
    void buildPDF();
    void addColumn(const std::shared_ptr<platform::DisplayObject>& column);
    void onRemovedFromStage(platform::Event& event);
    void onCreateSessionLeftUIChange(platform::Event& event);
    void onCreateSessionLeftDrillChange(platform::Event& event);
    void onCreateSessionLeftDrillChecked(platform::Event& event);
    void onCreateSessionLeftDrillUnchecked(platform::Event& event);
    void onReload(platform::Event& event);
    void onCreateSessionRightChange(platform::Event& event);
    void startPDF();
    void openSavedSession();
    // The name's checks: one store name without deny-list characters, inside the sessions root.
    static bool acceptableFileName(const std::string& fileName);

    platform::CallLaterHandle pdfFill_, editFill_;
    bool active_ = false, disposed_ = false;
};

// The one-tab planner's view: cancelling "Creating PDF" keeps the Save to PDF panel.
class CreateSessionX : public CreateSession {
    PLATFORM_CLASS(CreateSessionX)

    static std::shared_ptr<CreateSessionX> create(const std::optional<Stores>& stores, int width, int height,
                                                  std::optional<bool> allowChangeName = std::nullopt);
    void createToPDFCancel() override {}

protected:
    CreateSessionX() = default;
};

} // namespace popups::sessionPlanner
