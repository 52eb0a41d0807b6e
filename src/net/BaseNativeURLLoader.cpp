/*
 * Turns a request into a prepared HTTP client and runs its attempts. The load method settles
 * address, body and headers on the calling thread and ends in go, where a subclass queues the
 * loader; a worker then calls request until it returns true. The client and body are kept between
 * attempts, so a retry sends the same thing on a new socket. Status 0 stands for an exchange that
 * got no reply.
 */
#include "net/BaseNativeURLLoader.h"

#include "net/NativeURLLoaderQueue.h"
#include "net/TransportIdentity.h"
#include "platform/Trace.h"
#include "platform/net/TransportConfig.h"

#include <stdexcept>

namespace net {

using platform::net::UrlVariables;

NativeURLLoaderQueue& BaseNativeURLLoader::queue() { return queue_ ? *queue_ : NativeURLLoaderQueue::get_instance(); }

void BaseNativeURLLoader::load(const platform::net::UrlRequest& request) {
    _request = request;
    data.reset();
    responseCode = 0;
    _responseHeaders.clear();
    _uri = request.url;

    std::string formText;
    _body.reset();
    if (const auto* bytes = std::get_if<std::string>(&request.data)) {
        _body = *bytes;
    } else if (const auto* variables = std::get_if<UrlVariables>(&request.data)) {
        formText = platform::net::encodeVariables(*variables);
    }
    if (!formText.empty() && request.method == GET) {
        // Variables of a GET travel in the address: "a=1" gives "/list?a=1", or "/list?x=2&a=1"
        // when a query is already there. Clearing the text keeps it from being labelled as a form
        // body below.
        _uri += (_uri.find('?') != std::string::npos ? "&" : "?") + formText;
        formText.clear();
    } else if (!formText.empty()) {
        _body = formText;
    }
    _post = _body.has_value();

    _http = std::make_unique<platform::net::HttpClient>(_uri);
    _http->setTimings(platform::net::transportConfig().timings);
    // Both callbacks run inside perform, so on the worker's thread during an attempt.
    _http->onError([this](const std::string& text) {
        _lastError = text;
        errorHandler(text);
    });
    _http->onStatus([this](const platform::net::HttpClient::ReplyHead& head) { statusHandler(head.status); });

    std::optional<std::string> namedType;
    for (const auto& [name, value] : request.requestHeaders) {
        if (name == "Content-Type") {
            // Held back from the other headers, because the type is chosen once below.
            namedType = value;
        } else {
            _http->setHeader(name, value);
        }
    }
    // The request's own field wins over a named header, then comes the form type, then the generic
    // binary type for other data; a request without data gets none of the defaults.
    std::optional<std::string> contentType = request.contentType ? request.contentType : namedType;
    if (!contentType && !formText.empty()) contentType = "application/x-www-form-urlencoded";
    if (!contentType && !std::holds_alternative<std::monostate>(request.data)) contentType = "application/octet-stream";
    if (contentType) _http->setHeader("Content-Type", *contentType);
    _http->setHeader("User-Agent", request.userAgent.value_or("libcurl-agent/1.0"));
    const TransportIdentity identity = TransportIdentity::get();
    if (identity.appVersion) _http->setHeader("app-version", *identity.appVersion);
    _http->setHeader("device-type-id", std::to_string(identity.deviceTypeId));
    // Must stay last: a worker may start on the client as soon as the loader is queued.
    go();
}

bool BaseNativeURLLoader::request(platform::net::TlsSocket& socket) {
    if (!_http || !_request) throw std::logic_error("Unexpected error");
    std::string body;
    _lastError.clear();
    const auto outcome = _http->perform(socket, _request->method, _body, body);
    responseCode = outcome.status;
    // With the counter at its initial 3, a host that stays unreachable is tried four times: three
    // failures lower it to 0 and the fourth ends the exchange.
    const bool again = outcome.status == 0 && outcome.retryable && _requestAttempts > 0;
    // The reason only: the address may carry a query that is nobody's business.
    if (outcome.status == 0) {
        platform::trace((again ? "Attempt failed, trying again: " : "Attempt failed: ") + _lastError);
    }
    if (again) {
        --_requestAttempts;
        verbose("Host not available, try again " + std::to_string(_requestAttempts));
        return false;
    }
    // An error reply such as 404 still counts as a reply, so its body is kept.
    if (outcome.status != 0) {
        data = std::move(body);
    } else {
        data.reset();
    }
    return true;
}

void BaseNativeURLLoader::statusHandler(int status) { responseCode = status; }

void BaseNativeURLLoader::errorHandler(const std::string&) {}

// A diagnostic hook that writes nothing: request details must not reach any output.
void BaseNativeURLLoader::verbose(const std::string&) {}

} // namespace net
