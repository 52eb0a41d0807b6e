#pragma once

#include "platform/Listener.h"
#include "documentstore/FileSystemInterface.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {
class EventDispatcher;
}

namespace utils {

// Gets the drills and sessions stores ready in the background while a signed-in coach works, so that dialogs get
// their store at once. One instance. Waits, cancel and the event handlers run on the main thread; preloads on their
// own threads. Every waiting callback is called exactly once, on the main thread.
class PreloadFileSystem {
public:
    using Store = std::shared_ptr<FileSystemInterface>;
    using StoreCallback = std::function<void(Store)>;
    struct FileSystems {
        Store drills;
        Store sessions;
    };
    using FileSystemsCallback = std::function<void(FileSystems)>;
    // What the preloader uses of layers above it; the defaults obtain the library stores and see no notice row.
    struct Services {
        std::function<Store(bool checkFileNames)> getDrillsFileSystem;
        std::function<Store(bool checkFileNames)> getSessionsFileSystem;
        std::function<bool()> topPopupHasNotice;
    };

    static PreloadFileSystem& get_instance();
    void setServices(Services services);

    // Listens to the settings store (once) and to the window's activation on `stage`; starts nothing itself.
    void init(platform::EventDispatcher& stage);
    void startPreload(bool force = false);
    void startPreloadInternal(bool force = false);
    void drillsWait(StoreCallback callback);
    void sessionsWait(StoreCallback callback);
    void fileSystemsWait(FileSystemsCallback callback);
    bool drillsFastLoad();
    bool sessionsFastLoad();
    bool filesystemsFastLoad();
    // Sign-out: running preloads stop at their next step; everything obtained is forgotten.
    void cancel();
    bool checkDrillsFileNames();
    bool checkSessionsFileNames();
    // A preload of either root is running.
    bool isPreloading();
    static void log(const std::string& message);

    void storeMutationHandler(platform::Event& event);
    void activateHandler(platform::Event& event);

private:
    enum RootIndex { DRILLS = 0, SESSIONS = 1 };
    struct Root {
        Root(const char* rootName, const char* lastPathSetting) : name(rootName), lastPathKey(lastPathSetting) {}
        const char* name;
        const char* lastPathKey; // the settings key of the folder last used in the dialogs
        bool inProgress = false;
        Store fs;
        StoreCallback callback;
        bool checkFileNames = true;
    };

    bool startRoot(RootIndex index, bool force);
    void preloadThread(RootIndex index);
    void preloadRoot(RootIndex index);
    void endPreload(RootIndex index);
    void wait(RootIndex index, StoreCallback callback);
    Store obtain(RootIndex index, bool checkFileNames);
    bool readAndClearCheck(RootIndex index);

    std::mutex _lock;
    Root _roots[2] = {Root("Drills", "last_file_path"), Root("Sessions", "sessions_last_file_path")};
    bool _cancel = false;
    Services _services;
    bool _listening = false;
    std::optional<platform::ListenerId> _refreshListener;
};

} // namespace utils
