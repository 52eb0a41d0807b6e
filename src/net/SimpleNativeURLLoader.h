#pragma once

#include "net/BaseNativeURLLoader.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class DisplayObject;
}

namespace net {

// A request made on the main thread: it joins the back of the queue, `load` returns at once, and a per-frame poll
// on the stage raises "progress" while it runs and then "httpStatus" followed by "complete", "securityError" or
// "ioError" (nothing when the transport shut down).
class SimpleNativeURLLoader : public BaseNativeURLLoader {
public:
    static std::shared_ptr<SimpleNativeURLLoader> create();

    void load(const platform::net::UrlRequest& request) override;
    void go() override;
    void requestComplete() override;
    void breakRequest() override;
    void errorHandler(const std::string& text) override;
    void timerRun();
    void dispatchStatus();
    void dispatchError();
    // Requests still polled on the stage (main thread only); a test waits for none before its process ends.
    static int polling();

    int bytesLoaded = 0;
    int bytesTotal = 1000;

protected:
    SimpleNativeURLLoader() = default;

private:
    // Written by the worker before it publishes ioThreadFinished.
    std::optional<std::string> ioError;
    bool cancelRequest = false;
    std::atomic<bool> ioThreadFinished{true};
    std::weak_ptr<platform::DisplayObject> pollRoot_;
    bool polled_ = false;
};

} // namespace net
