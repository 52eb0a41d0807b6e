#pragma once

#include "platform/net/Timings.h"
#include "platform/net/TlsSocket.h"
#include "platform/net/Url.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

// One HTTP/1.1 exchange over a TLS socket that the caller hands in (not yet connected): "Connection: close",
// the body framed by Content-Length, the reply read by its length, in chunks or until the peer's TLS close alert.
// Callbacks run on the calling thread.
class HttpClient {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    // The reply's head: status, headers in the order received, and the body length when the reply states it.
    struct ReplyHead {
        int status = 0;
        Headers headers;
        std::optional<std::uint64_t> length;
    };
    using StatusCallback = std::function<void(const ReplyHead& head)>;
    using ErrorCallback = std::function<void(const std::string& text)>;
    using BodySink = std::function<void(std::string_view chunk)>;
    // Reads up to `size` bytes into `buffer`; 0 at the end of the stream (TlsSocket::read's contract).
    using ByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;
    // Whether the source's end was a clean one (TlsSocket::closeNotified); none: every end is.
    using CleanEnd = std::function<bool()>;

    struct Outcome {
        int status = 0;           // 0 unless the whole reply arrived
        bool retryable = false;   // the connection or handshake failed before any byte of the request was written
    };

    explicit HttpClient(std::string url);

    // A header already held (any case) has its value replaced in place; others are appended.
    void setHeader(const std::string& name, const std::string& value);
    const Headers& headers() const { return headers_; }
    const std::string& url() const { return url_; }
    void setTimings(const Timings& timings) { timings_ = timings; }
    void onStatus(StatusCallback callback) { onStatus_ = std::move(callback); }
    void onError(ErrorCallback callback) { onError_ = std::move(callback); }
    void onConnected(std::function<void()> callback) { onConnected_ = std::move(callback); }

    // Connects the socket to the URL's host, writes the request and hands the reply body to the sink.
    // The status callback runs before the body; a failure reaches the error callback with its text, and a status
    // below 200 or from 400 up is reported there as "Http Error #" + status after its body.
    Outcome perform(TlsSocket& socket, const std::string& method, const std::optional<std::string>& body,
                    const BodySink& sink);
    // The same, collecting the body into `out`.
    Outcome perform(TlsSocket& socket, const std::string& method, const std::optional<std::string>& body,
                    std::string& out);
    // Reads a reply to a request made with `method` from any byte source, as perform() does after writing the
    // request: callbacks, body and outcome alike. Lets replies be replayed from memory.
    Outcome readReply(const ByteSource& source, const std::string& method, const BodySink& sink,
                      const CleanEnd& cleanEnd = {}) const;

private:
    // The request's bytes; throws NetError when the URL, the method or a header cannot be sent safely.
    std::string buildRequest(const std::string& method, const std::optional<std::string>& body, Url& url) const;
    Outcome fail(const std::string& text, bool retryable) const;

    std::string url_;
    Headers headers_;
    Timings timings_;
    StatusCallback onStatus_;
    ErrorCallback onError_;
    std::function<void()> onConnected_;
};

} // namespace platform::net
