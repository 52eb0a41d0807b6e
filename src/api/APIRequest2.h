#pragma once

#include "api/APIFileUploadBase.h"
#include "api/APIRequestState.h"
#include "platform/EventDispatcher.h"
#include "platform/Json.h"
#include "platform/Listener.h"
#include "platform/net/UrlRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
class SimpleNativeURLLoader;
}

namespace api {

using platform::Json;

// A handler of a request's result. A handler made from a bare callable has an identity of its own; one made with
// an owner and a key is the same handler whenever the pair is the same (so adding it twice keeps it once).
class Handler {
public:
    using Fn = std::function<void(const Json& result)>;
    template <class F>
        requires(std::is_invocable_v<F&, const Json&> && !std::is_same_v<std::decay_t<F>, Handler>)
    Handler(F&& fn) : id_(platform::detail::freshListenerId()), fn_(std::forward<F>(fn)) {}
    Handler(const void* owner, std::string key, Fn fn) : id_{owner, std::move(key)}, fn_(std::move(fn)) {}

    const platform::ListenerId& id() const { return id_; }
    void operator()(const Json& result) const { fn_(result); }

private:
    platform::ListenerId id_;
    Fn fn_;
};

// One exchange with the web service: sent asynchronously with go() on the main thread (handlers run there after
// a frame's poll) or blocking with goBlocked() on any other thread (handlers run on it). A 401 to a request that
// carried the token refreshes the token and sends the request once more.
class APIRequest2 : public platform::EventDispatcher {
public:
    static std::shared_ptr<APIRequest2> create(std::string url, std::string httpMethod, Json data = nullptr,
                                               std::optional<std::string> formType = std::nullopt,
                                               std::optional<FileParts> files = std::nullopt, bool authorize = true);
    // A request that fails as soon as it is sent, without an exchange, with this text as its message.
    static std::shared_ptr<APIRequest2> refused(std::string url, std::string httpMethod, std::string reason,
                                                bool authorize);

    std::shared_ptr<APIRequest2> go();
    std::shared_ptr<APIRequest2> goBlocked();
    // Ends the request with a reply that came by other means (recorded replies, fuzzing) as if the transport had
    // delivered it on this thread: status rules, result, log and handlers; a refused token sends nothing again.
    std::shared_ptr<APIRequest2> completeWith(int status, const std::optional<std::string>& reply);
    std::shared_ptr<APIRequest2> success(Handler handler);
    std::shared_ptr<APIRequest2> error(Handler handler);
    platform::net::UrlRequest prepareURLRequest();
    void log(const std::string& message);
    void verbose(const std::string&) {}

    bool hasError() const { return _hasError; }
    APIRequestState state() const { return _state; }
    bool authorizeActive() const;

    std::string url;
    std::string httpMethod;
    Json data;
    std::string formType;
    std::optional<FileParts> files;
    int httpStatus = 0;
    std::shared_ptr<net::SimpleNativeURLLoader> urlLoader;
    Json result;

protected:
    APIRequest2() = default;
    void init(std::string url, std::string httpMethod, Json data, std::optional<std::string> formType,
              std::optional<FileParts> files, bool authorize);

private:
    enum class Mode { ASYNC, BLOCKING };
    void start(Mode mode);
    void doRequest();
    void doBlockedRequest();
    void tokenError();
    void _onHttpStatus(platform::Event& event);
    void _onError(platform::Event& event);
    void _onComplete(platform::Event& event);
    void applyStatusRules();
    void _executeCompletion(const std::optional<std::string>& reply, Mode mode);
    void resendAfterRefusedToken(Mode mode);
    void shapeResult(const std::optional<std::string>& reply);
    void logFinished(const std::optional<std::string>& reply);
    void endRefused();
    void _runHandlers();
    void _runSuccessHandlers();
    void _runErrorHandlers();
    std::shared_ptr<APIRequest2> attach(Handler handler, APIRequestState runsAt, std::vector<Handler>& list);
    std::string requestText() const;

    bool _hasError = false;
    bool _unauthoirsed = false;
    bool _waitToken = false;
    std::optional<std::string> _ioError;
    std::vector<Handler> _errorHandlers;
    std::vector<Handler> _successHandlers;
    APIRequestState _state = APIRequestState::READY;
    bool _authorize = true;
    bool _resendAllowed = true;
    std::optional<std::string> _refusal;
    // Keeps an asynchronous request alive while it runs, so callers may drop it.
    std::shared_ptr<APIRequest2> _self;
};

} // namespace api
