#pragma once

#include "utils/ErrorServices.h"

#include <memory>
#include <string>

namespace notifications {

// Where notices and toasts go: the dialogs' notice row and the toast stack once the display is up; tests put a
// recorder here. Called from any thread; an implementation queues and returns at once.
class NotificationSink {
public:
    virtual ~NotificationSink() = default;
    virtual void show(const std::string& message, double displayTime, double fadeIn, double fadeOut) = 0;
    virtual void addAlert(const std::string& caption, const std::string& message) = 0;
    // A trace line unless the sink shows them.
    virtual void addInfo(const std::string& caption, const std::string& message);
    virtual void addSuccess(const std::string& caption, const std::string& message);
};

// The notification queue of the program: notices for the current dialog's notice row and stacked toasts. The posting
// calls run on any thread; without a sink each notice and toast is written as a trace line. The rest is main thread.
class Notifications {
public:
    static constexpr const char* INFO_BACKGROUND = "info_background";
    static constexpr const char* ALERT_BACKGROUND = "alert_background";
    static constexpr const char* SUCCESS_BACKGROUND = "success_background";

    static void show(const std::string& message, double displayTime = 0.5, double fadeIn = 0.3,
                     double fadeOut = 0.5);
    static void addInfo(const std::string& caption, const std::string& message);
    static void addAlert(const std::string& caption, const std::string& message);
    static void addSuccess(const std::string& caption, const std::string& message);
    // Replaces the sink; null restores the trace lines.
    static void setSink(std::shared_ptr<NotificationSink> sink);
    // Error reports' alert toasts, sent on to addAlert.
    static std::shared_ptr<utils::ErrorToasts> errorToasts();

    // Installs the display side as the sink and starts its per-frame drain.
    static void initialize();
    // Stops the drain and restores the trace lines.
    static void shutdown();
    // The notice held while no dialog could show it goes into the queue (a dialog with a notice row was shown).
    static void showLastNotification();
    // Starts the next queued notice when none is under way.
    static void offworkQueue(bool instant = false);
};

} // namespace notifications
