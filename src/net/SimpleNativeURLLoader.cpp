/*
 * Runs a request in the background and reports it as events from a per-frame poll. The go method
 * marks the request pending, adds the frame listener and queues the loader; the worker's hooks
 * only store results and set ioThreadFinished. The next poll that sees the flag stops polling and
 * dispatches the events, so listeners run on the stage's frame and not on a worker. The release
 * store and acquire load of that flag make the worker's earlier writes visible to the poll.
 */
#include "net/SimpleNativeURLLoader.h"

#include "net/NativeURLLoaderQueue.h"
#include "platform/HttpStatusEvent.h"
#include "platform/IoErrorEvent.h"
#include "platform/ProgressEvent.h"
#include "platform/Stage.h"
#include "platform/Trace.h"

#include <stdexcept>

namespace net {

namespace {
// Loaders whose frame poll is still running.
int pollingCount = 0;
}

int SimpleNativeURLLoader::polling() { return pollingCount; }

std::shared_ptr<SimpleNativeURLLoader> SimpleNativeURLLoader::create() {
    return std::shared_ptr<SimpleNativeURLLoader>(new SimpleNativeURLLoader());
}

void SimpleNativeURLLoader::load(const platform::net::UrlRequest& request) {
    if (!ioThreadFinished.load(std::memory_order_acquire)) {
        platform::trace("load(): a request is already pending: " + request.url);
        return;
    }
    BaseNativeURLLoader::load(request);
}

void SimpleNativeURLLoader::go() {
    platform::Stage* stage = platform::Stage::active();
    // Thrown before the flag is cleared, so the loader does not stay pending.
    if (!stage) throw std::logic_error("an asynchronous request needs the stage for its per-frame poll");
    ioError.reset();
    cancelRequest = false;
    // Cleared before queueing, because a worker, or add itself after a shutdown, may set it again
    // at once.
    ioThreadFinished.store(false, std::memory_order_release);
    auto root = stage->sharedAs<platform::DisplayObject>();
    root->addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &SimpleNativeURLLoader::timerRun));
    pollRoot_ = root;
    // A new load can begin after the worker finished but before the next frame; the loader is then
    // still counted and must not count twice.
    if (!polled_) ++pollingCount;
    polled_ = true;
    queue().add(sharedAs<SimpleNativeURLLoader>());
}

void SimpleNativeURLLoader::requestComplete() { ioThreadFinished.store(true, std::memory_order_release); }

void SimpleNativeURLLoader::breakRequest() {
    // Written before the flag, so a poll that sees the end also sees the cancellation.
    cancelRequest = true;
    ioThreadFinished.store(true, std::memory_order_release);
}

// Called during an attempt on the worker; the text waits here for dispatchError.
void SimpleNativeURLLoader::errorHandler(const std::string& text) { ioError = text; }

void SimpleNativeURLLoader::timerRun() {
    if (!ioThreadFinished.load(std::memory_order_acquire)) {
        // A moving figure, not a measured one: it wraps at the total, so with a total of 1000, 960
        // would be followed by 80.
        bytesLoaded = (bytesLoaded + 120) % bytesTotal;
        dispatchEvent(platform::ProgressEvent(platform::ProgressEvent::PROGRESS, false, false, bytesLoaded, bytesTotal));
        return;
    }
    // Polling is torn down before any event goes out, so a listener that calls load again keeps
    // its new poll.
    if (const auto root = pollRoot_.lock()) {
        root->removeEventListener(platform::Event::ENTER_FRAME,
                                  platform::listener(this, &SimpleNativeURLLoader::timerRun));
    }
    if (polled_) --pollingCount;
    polled_ = false;
    pollRoot_.reset();
    // A broken request ends silently, with neither a completion nor an error event.
    if (cancelRequest) return;
    // Redirect codes count as success too, so 304 completes while 404 and 0 go to the error path.
    if (responseCode >= 200 && responseCode <= 399) {
        dispatchStatus();
        dispatchEvent(platform::Event(platform::Event::COMPLETE));
    } else {
        dispatchError();
    }
}

void SimpleNativeURLLoader::dispatchStatus() {
    platform::HttpStatusEvent event(platform::HttpStatusEvent::HTTP_STATUS, responseCode);
    event.responseUrl = _uri;
    event.headers = get_responseHeaders();
    dispatchEvent(event);
}

void SimpleNativeURLLoader::dispatchError() {
    dispatchStatus();
    // A 403 gets its own event type with the text "403". Other failures carry the transport's text
    // if there is one, otherwise a line such as "Unhandled response code: 500".
    if (responseCode == 403) {
        dispatchEvent(platform::IoErrorEvent("securityError", std::to_string(responseCode)));
    } else {
        dispatchEvent(platform::IoErrorEvent(platform::IoErrorEvent::IO_ERROR,
                                             ioError ? *ioError : "Unhandled response code: " + std::to_string(responseCode)));
    }
}

} // namespace net
