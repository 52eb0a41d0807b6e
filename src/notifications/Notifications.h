#pragma once

#include "utils/ErrorServices.h"

#include <memory>
#include <string>

namespace notifications {

// Where notices and alert toasts go: the dialogs' notice row and the toast stack once the display is up; tests put a
// recorder here. Called from any thread; an implementation queues and returns at once.
class NotificationSink {
public:
    virtual ~NotificationSink() = default;
    virtual void show(const std::string& message, double displayTime, double fadeIn, double fadeOut) = 0;
    virtual void addAlert(const std::string& caption, const std::string& message) = 0;
};

// The notification queue of the program: notices for the current dialog's notice row and stacked alert toasts.
// Any thread. Without a sink, each notice and alert is written as a trace line.
class Notifications {
public:
    static void show(const std::string& message, double displayTime = 0.5, double fadeIn = 0.3,
                     double fadeOut = 0.5);
    static void addAlert(const std::string& caption, const std::string& message);
    // Replaces the sink; null restores the trace lines.
    static void setSink(std::shared_ptr<NotificationSink> sink);
    // Error reports' alert toasts, sent on to addAlert.
    static std::shared_ptr<utils::ErrorToasts> errorToasts();
};

} // namespace notifications
