#pragma once

#include "platform/EventDispatcher.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlRequest.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

class NativeURLLoaderQueue;

enum class DataFormat { BINARY = 0, TEXT = 1, VARIABLES = 2 };

// Carries one web-service request to the service and keeps its reply. `load` prepares the exchange on the calling
// thread; a transport worker then calls `request` once per attempt with a fresh socket.
class BaseNativeURLLoader : public platform::EventDispatcher {
public:
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";
    static constexpr const char* PUT = "PUT";
    static constexpr const char* DELETE = "DELETE";

    // Prepares the exchange and hands it on (go).
    virtual void load(const platform::net::UrlRequest& request);
    // One attempt on a socket that is not yet connected. True when the exchange is over; false when the worker is
    // to try again with a new socket after a pause (only when nothing of the request was written).
    bool request(platform::net::TlsSocket& socket);
    void statusHandler(int status);
    virtual void errorHandler(const std::string& text);
    void verbose(const std::string& text);
    const std::vector<std::pair<std::string, std::string>>& get_responseHeaders() const { return _responseHeaders; }

    // Queue hooks: hand the request on; the exchange is over; the transport shut down before it ended.
    virtual void go() {}
    virtual void requestComplete() {}
    virtual void breakRequest() {}

    // The queue this loader uses (the process's queue unless a test gives its own).
    void setQueue(NativeURLLoaderQueue& queue) { queue_ = &queue; }

    DataFormat dataFormat = DataFormat::TEXT;
    // The reply body of the last exchange; none after a failed one.
    std::optional<std::string> data;
    int responseCode = 0;

protected:
    BaseNativeURLLoader() = default;
    NativeURLLoaderQueue& queue();

    std::optional<platform::net::UrlRequest> _request;
    std::unique_ptr<platform::net::HttpClient> _http;
    std::string _uri;
    bool _post = false;
    std::optional<std::string> _body;
    int _requestAttempts = 3;
    std::vector<std::pair<std::string, std::string>> _responseHeaders;

private:
    NativeURLLoaderQueue* queue_ = nullptr;
    std::string _lastError;   // of the current attempt
};

} // namespace net
