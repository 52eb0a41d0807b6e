#include "CrashManager.h"

#include "platform/Application.h"
#include "platform/Trace.h"
#include "settings/ApplicationSettings.h"
#include "utils/Error.h"

CrashManager::CrashManager() {
    if (auto* app = platform::Application::current()) app->stage().setUncaughtErrorEvents(true);
    try {
        platform::CrashKit::setDataFolder(settings::ApplicationSettings::get_LIBRARY_PATH());
    } catch (const std::exception& e) {
        platform::trace(std::string("[CrashManager] crash files go to the kit's own folder: ") + e.what());
    }
    kit_ = std::make_unique<platform::CrashKit>(RUN_ID_PREFIX, std::string(), false, true, &sendCrashRecord,
                                                &postCrash);
    kit_->setActive(true);
}

void CrashManager::sendCrashRecord(platform::CrashKit& kit) {
    utils::Error::reportCrash(kit.reportText(), utils::here("CrashManager", "sendCrashRecord"));
}

void CrashManager::postCrash(platform::CrashKit&) {
    platform::trace("[CrashManager] postCrash(): the crash is recorded");
}
