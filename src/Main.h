#pragma once

#include "CrashManager.h"
#include "LoadView.h"
#include "OverlayResizable.h"
#include "common/Resizable.h"
#include "common/keyboard/XKeyboardManager.h"
#include "platform/Sprite.h"
#include "platform/Timer.h"
#include "qv/signals/XSignalManager.h"
#include "qv/task/XTaskManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The web-service client's token state as the refresh check reads it (the web client plugs itself in).
class TokenRefreshClient {
public:
    virtual ~TokenRefreshClient() = default;
    virtual bool get_loggedIn() = 0;
    virtual bool get_offline() = 0;
    // Seconds since 1970.
    virtual std::int64_t get_localTimestamp() = 0;
    virtual std::int64_t get_accessTokenTime() = 0;
    virtual std::int64_t get_accessTokenExpiration() = 0;
    virtual void refresh() = 0;
};

// The application object: the letterboxed scene, the dialog overlay and the other layers, the managers every
// part reaches through it, and the start-up duties of log trimming and token refreshing. Main thread.
class Main : public common::Resizable {
    PLATFORM_CLASS(Main)

    static inline double FRAMERATE_ORIGINAL = 30;
    static constexpr double FRAMERATE_IDLE = 1;
    static constexpr bool FIXED_INNER_SIZE = true;
    static constexpr double SCENELAYER_DEPTH = 0;
    static constexpr double OVERLAYBACKDROP_DEPTH = 100;
    static constexpr double DISMISSDROPLAYER_DPETH = 200;
    static constexpr double OVERLAY_DEPTH = 400;
    static constexpr double POPUP_DEPTH = 1000;
    static constexpr double FIRST_POPUP_DEPTH = 1002;
    static constexpr double CONTENTALIGNEDOVERLAY_DEPTH = 1100;
    static constexpr double TOPMOST_DEPTH = 999999;
    static constexpr int INNER_WIDTH = 1080;
    static constexpr int INNER_HEIGHT = 670;
    static constexpr double API_REFRESH_INTERVAL_MS = 60000;
    static constexpr int PERMISSION_ATTEMPTS = 3;
    static constexpr double ERROR_TEXT_SIZE = 32;
    // Tests make a construction step fail through this.
    static inline std::function<void()> constructionFault;

    static std::shared_ptr<Main> create();
    // Null before the constructor set it.
    static std::shared_ptr<Main> get_instance();

    int get_innerWidth() const { return INNER_WIDTH; }
    int get_innerHeight() const { return INNER_HEIGHT; }
    // min(stage width / 1080, stage height / 670); 1 off the stage.
    double getScaleRatio() const;
    const std::shared_ptr<OverlayResizable>& get_overlay() const { return overlay_; }
    const std::shared_ptr<platform::Sprite>& get_contentAlignedOverlay() const { return contentAlignedOverlay_; }
    const std::shared_ptr<platform::Sprite>& get_dismissDropLayer() const { return dismissDropLayer_; }
    const std::shared_ptr<platform::Sprite>& get_overlayBackdrop() const { return overlayBackdrop_; }
    LoadView& get_loadView() const { return *loadView_; }

    // Replaces the scene (not disposing the old one); a full-window scene is laid out at 1080 × 670.
    std::shared_ptr<platform::DisplayObject> set_currentScene(std::shared_ptr<platform::DisplayObject> scene);
    const std::shared_ptr<platform::DisplayObject>& get_currentScene() const { return currentScene_; }

    common::keyboard::XKeyboardManager::Focus get_currentInputFocus() const;
    common::keyboard::XKeyboardManager::Focus set_currentInputFocus(common::keyboard::XKeyboardManager::Focus focus);
    std::int32_t addKeyDownListener(std::function<void(int, common::keyboard::XKeyboardManager::Focus)> listener);
    void removeKeyDownListener(std::int32_t id);

    // A dialog at 1000 + depth; with the backdrop the scene is shielded and the mask goes beneath it.
    void addPopup(const std::shared_ptr<platform::DisplayObject>& popup, double depth = 0, bool backdrop = true);
    // The shield and the mask go only with the last dialog; otherwise the mask moves under the topmost one left.
    void removePopup(const std::shared_ptr<platform::DisplayObject>& popup);
    // A plain child of the overlay; the backdrop dims the scene over 0.5 s.
    void addToOverlay(const std::shared_ptr<platform::DisplayObject>& object, bool backdrop = true);
    void removeFromOverlay(const std::shared_ptr<platform::DisplayObject>& object);

    void createTaskManager();
    void removeTaskManager();

    // Lays the layers out for the stage size (the arguments are ignored).
    void resize(std::optional<double> width, std::optional<double> height) override;
    void onResize(platform::Event& event);
    void onApplicationActivate(platform::Event& event);
    void onApplicationDectivate(platform::Event& event);
    // A press or a key in a window left at the idle rate: the coach is working in it.
    void onInputWhileIdle(platform::Event& event);
    // Keyboard hub and stage resizes, then the documents-folder check and the preparations (or the dialog).
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);

    // The documents folder: one read of "Drills" (made when missing); the system reset between attempts.
    static bool checkPermission();
    static bool resetPermission();
    static bool requestPermission();
    void showPermissionDialog();
    void tryGetPermisson(platform::Event& event);
    // What runs once the documents folder can be read: caches, settings, the token and the language list.
    void prepareStart();
    static bool scrollDirectionIsInverted();
    void onLanguagesLoaded(platform::Event& event);
    // A fresh editor becomes the scene.
    void openEditor();

    // Cuts "<library>/<fileName>" back to its last keepMB megabytes once it holds limitMB or more. Returns the
    // path, or none when an error occurred (a trace line says which).
    static std::optional<std::string> truncateLog(const std::string& fileName, int limitMB = 10, int keepMB = 5);
    // The trimming at start-up, of every named log in order.
    static void truncateLogs();
    // Three quarters of the token's lifetime have passed; in 64 bits, so times after 2038 work.
    static bool tokenNeedsRefresh(std::int64_t now, std::int64_t tokenTime, std::int64_t lifetime);
    // One refresh check: signed in, online and tokenNeedsRefresh asks the client for a new token.
    void apiRefreshTimerFunc();
    // Creates apiRefreshTimer (60 s, repeating), once.
    void startApiRefreshTimer();
    static void setTokenRefreshClient(std::shared_ptr<TokenRefreshClient> client);

    std::unique_ptr<qv::signals::XSignalManager> signalManager;
    std::unique_ptr<qv::task::XTaskManager> taskManager;
    std::unique_ptr<common::keyboard::XKeyboardManager> keyboardManager;
    std::unique_ptr<platform::Timer> apiRefreshTimer;
    std::shared_ptr<platform::Sprite> topMostLayer;
    std::shared_ptr<platform::Sprite> sceneLayer;

protected:
    Main() = default;
    void init();
    // Whether being put on the stage starts the program (documents check, preparations, the editor). The
    // program's root object does; an application object on its own only provides its layers and keys.
    virtual bool startsProgram() const { return false; }

private:
    void construct();
    void showConstructionError(const std::exception_ptr& error);
    void loadLanguageListAfterRefresh();
    void addLayers();
    // Where the controls put their pop-ups and tooltips.
    void shareLayersWithControls();
    // The highest depth of a dialog still in the overlay, besides the one given.
    std::optional<double> topDialogDepth(const platform::DisplayObject* except) const;

    std::shared_ptr<platform::Sprite> overlayBackdrop_;
    std::shared_ptr<platform::Sprite> contentAlignedOverlay_;
    std::shared_ptr<platform::Sprite> dismissDropLayer_;
    std::shared_ptr<OverlayResizable> overlay_;
    std::shared_ptr<platform::DisplayObject> currentScene_;
    std::unique_ptr<LoadView> loadView_;
    std::unique_ptr<CrashManager> crashManager_;
    std::weak_ptr<platform::EventDispatcher> languages_;
    bool prepared_ = false;
    bool idle_ = false;
};
