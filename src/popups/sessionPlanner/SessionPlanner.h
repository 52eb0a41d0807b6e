#pragma once

#include "platform/Listener.h"
#include "popups/Popup.h"
#include "popups/PopupHorizontalTabButton.h"
#include "sync/PreloadFileSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace popups::sessionPlanner {

class CreateSession;
class SavedSessions;
class SessionModel;

// The planner's top tab: at least 125 wide, else its caption plus 25.
class SessionPlannerHorizontalTabButton : public PopupHorizontalTabButton {
    PLATFORM_CLASS(SessionPlannerHorizontalTabButton)

    static constexpr double MIN_TAB_WIDTH = 125;

    static std::shared_ptr<SessionPlannerHorizontalTabButton> create(const std::string& id, const std::string& title,
                                                                     const std::optional<std::string>& icon,
                                                                     const std::shared_ptr<Popup>& popup);
    double getTabWidth() const override;

protected:
    SessionPlannerHorizontalTabButton() = default;
};

// The session planner, 900 × 658: "Create New Session", "Edit Session" (disabled until a saved session is opened
// for editing) and "My Saved Sessions", each with its own footer. Builds its views one step per frame while the
// opener's wait mask is up, calls the ready function (which hides the mask) once usable, routes the footer actions
// to the create or edit view of the active tab and shows the cloud spinner while syncing. If it is not usable
// within INIT_LIMIT_MS it gives up: mask hidden, planner closed, the coach told.
class SessionPlanner : public Popup {
    PLATFORM_CLASS(SessionPlanner)

    using Stores = utils::PreloadFileSystem::FileSystems;

    enum class InitStep : int {
        START = 0,
        CREATE_SESSION_UI,
        SAVED_SESSION_UI,
        WAIT_CREATE_SAVED_SESSION_UI,
        CREATE_SESSION_SETUP,
        SAVED_SESSION_SETUP,
        CREATE_SESSION_UI_WAIT,
        COMPLETE,
        ENDED
    };
    static void next(InitStep& step) { step = static_cast<InitStep>(static_cast<int>(step) + 1); }

    static constexpr unsigned WIDTH = 900, HEIGHT = 658;
    static constexpr std::int64_t INIT_LIMIT_MS = 30000;
    static constexpr const char* INIT_ERROR = "Session planner init error";
    static constexpr const char* INIT_GAVE_UP = "The session planner could not be started.";

    static std::shared_ptr<SessionPlanner> create(const Stores& stores, std::function<void()> ready,
                                                  std::shared_ptr<SessionModel> model);
    // The editor's menu entry: "Starting Session Planner" over the window until both stores are there and the
    // planner is usable.
    static void open();

    void setFooterVisible(const TabEntry& entry, const std::string& tabId, const std::string& activeId) override;
    TabButtonFactory getPopupTabButtonClass() const override;
    void dispose() override;
    virtual void createUI();
    virtual std::vector<PopupTabDescriptor> getTabs() const;

    // One frame of the start-up; throws INIT_ERROR past its last step.
    void initLoop();
    void putContent(const std::string& tabId, const std::shared_ptr<platform::DisplayObject>& view);
    void changeActiveTabHandler(const std::string& tabId);
    const std::shared_ptr<CreateSession>& getCreateSession() const { return createSession; }
    const std::shared_ptr<SavedSessions>& getSavedSessions() const { return savedSessions; }
    // A create/edit view says whether its own mode shows the tab's Cancel and Save: the footer of its tab follows
    // at once when that tab is active, and whenever the tab is activated later.
    void viewFooterVisible(const CreateSession* view, bool visible);

    std::shared_ptr<SessionModel> sessionModel;
    std::shared_ptr<CreateSession> createSession, editSession;
    std::shared_ptr<SavedSessions> savedSessions;
    bool footerVisible = true;
    // Each view's own footer flag; a PDF panel in one tab leaves the other tab's Cancel and Save alone.
    bool createFooterVisible = true, editFooterVisible = true;
    InitStep initStep = InitStep::START;
    Stores _fileSystems;
    std::function<void()> _ready;

protected:
    SessionPlanner() = default;
    void build(const Stores& stores, std::function<void()> ready, std::shared_ptr<SessionModel> model);
    void callReady();

private:
    void onDraw();
    void giveUp();

    std::int64_t startedMs_ = 0;
    platform::ListenerId initListener_, drawListener_;
    bool initListening_ = false, disposed_ = false, readyCalled_ = false;
};

// The planner reduced to one "Save to PDF" tab over a given session, built at once; cancelling "Creating PDF"
// keeps its panel.
class SessionPlannerX : public SessionPlanner {
    PLATFORM_CLASS(SessionPlannerX)

    static std::shared_ptr<SessionPlannerX> create(const Stores& stores, std::function<void()> ready,
                                                   std::shared_ptr<SessionModel> model);
    // Shows it for the session. With a hide function the opener's mask is already up and the planner, which reads
    // no store, is shown at once and returned; without one it is shown behind "Starting Session Planner" once both
    // stores are there, and null is returned.
    static std::shared_ptr<SessionPlannerX> open(std::shared_ptr<SessionModel> model, std::function<void()> hide);

    void createUI() override;
    std::vector<PopupTabDescriptor> getTabs() const override;

protected:
    SessionPlannerX() = default;
};

} // namespace popups::sessionPlanner
