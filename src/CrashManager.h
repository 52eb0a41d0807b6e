#pragma once

#include "platform/CrashKit.h"

#include <memory>
#include <string>

// Catches errors that escape event handlers: the crash kit writes its files (in "<library>/Crashes") and the
// application keeps running, and each crash is reported to the web service's log entity.
class CrashManager {
public:
    static constexpr const char* RUN_ID_PREFIX = "Vellora 4.0";

    // Turns on uncaught-error events of the running application's stage and activates the kit.
    CrashManager();

    platform::CrashKit& kit() { return *kit_; }

private:
    static void sendCrashRecord(platform::CrashKit& kit);
    static void postCrash(platform::CrashKit& kit);

    std::unique_ptr<platform::CrashKit> kit_;
};
