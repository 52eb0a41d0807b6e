/*
 * Routes static notification calls to whichever sink is installed, or to trace lines when there is
 * none. Posting calls copy the sink pointer under a mutex and then call it without the lock.
 * initialize creates a NoticeBoard and makes it the sink, and shutdown undoes both. The queue
 * controls bypass the sink and go straight to the installed board, so they do nothing when a
 * different sink is used without a board.
 */
#include "notifications/Notifications.h"

#include "notifications/NoticeBoard.h"
#include "platform/Trace.h"

#include <mutex>

namespace notifications {
namespace {

// A function-local static is built on first use, so a post during static initialization finds a
// ready mutex.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<NotificationSink>& sinkSlot() {
    static std::shared_ptr<NotificationSink> sink;
    return sink;
}

// The sink is called outside the lock, so one that posts to the main thread never holds up a setSink.
std::shared_ptr<NotificationSink> currentSink() {
    // The returned copy shares ownership, so a sink replaced during a call lives until that call
    // returns.
    std::lock_guard lock(sinkMutex());
    return sinkSlot();
}

class AlertToasts : public utils::ErrorToasts {
public:
    void addAlert(const std::string& caption, const std::string& message) override {
        Notifications::addAlert(caption, message);
    }
};

std::shared_ptr<NoticeBoard>& board() {
    return NoticeBoard::installed();
}

} // namespace

void NotificationSink::addInfo(const std::string& caption, const std::string& message) {
    platform::trace("[Notifications] info: " + caption + ": " + message);
}

void NotificationSink::addSuccess(const std::string& caption, const std::string& message) {
    platform::trace("[Notifications] success: " + caption + ": " + message);
}

void Notifications::show(const std::string& message, double displayTime, double fadeIn, double fadeOut) {
    if (const auto sink = currentSink()) return sink->show(message, displayTime, fadeIn, fadeOut);
    platform::trace("[Notifications] " + message);
}

void Notifications::addAlert(const std::string& caption, const std::string& message) {
    if (const auto sink = currentSink()) return sink->addAlert(caption, message);
    platform::trace("[Notifications] alert: " + caption + ": " + message);
}

void Notifications::addInfo(const std::string& caption, const std::string& message) {
    if (const auto sink = currentSink()) return sink->addInfo(caption, message);
    platform::trace("[Notifications] info: " + caption + ": " + message);
}

void Notifications::addSuccess(const std::string& caption, const std::string& message) {
    if (const auto sink = currentSink()) return sink->addSuccess(caption, message);
    platform::trace("[Notifications] success: " + caption + ": " + message);
}

void Notifications::setSink(std::shared_ptr<NotificationSink> sink) {
    std::lock_guard lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

std::shared_ptr<utils::ErrorToasts> Notifications::errorToasts() {
    return std::make_shared<AlertToasts>();
}

void Notifications::initialize() {
    // A second call keeps the existing board together with its queued notices and toasts.
    if (board()) return;
    board() = NoticeBoard::create();
    setSink(board());
}

void Notifications::shutdown() {
    // Without a board this returns early, so a sink installed through setSink alone stays in
    // place.
    if (!board()) return;
    board()->shutdown();
    board().reset();
    setSink(nullptr);
}

void Notifications::showLastNotification() {
    if (board()) board()->showLastNotification();
}

void Notifications::offworkQueue(bool instant) {
    if (board()) board()->offworkQueue(instant);
}

} // namespace notifications
