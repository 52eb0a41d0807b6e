/*
 * Runs one HTTPS exchange on a worker thread and replays its events on the main thread. load()
 * makes a fresh Transfer and hands it to run(), which appends body bytes under the Transfer's
 * mutex and posts closures through deliver(). close() raises the closed flag, shuts the socket
 * down, joins the worker and lets the Transfer go; closures still queued at that point see the
 * flag and do nothing.
 */
#include "platform/net/UrlStream.h"

#include "platform/HttpStatusEvent.h"
#include "platform/IoErrorEvent.h"
#include "platform/ProgressEvent.h"
#include "platform/Scheduler.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TransportConfig.h"

#include <atomic>
#include <mutex>

namespace platform::net {

// What the worker shares with the main thread for one request.
struct UrlStream::Transfer {
    std::atomic<bool> closed{false};
    std::atomic<bool> connected{false};
    std::mutex mutex;
    ByteArray received;   // read from its position on
    // Body bytes received so far. Reading does not lower it, unlike bytesAvailable().
    std::uint64_t loaded = 0;
    std::shared_ptr<TlsSocket> socket;
};

std::shared_ptr<UrlStream> UrlStream::create() { return std::shared_ptr<UrlStream>(new UrlStream()); }

UrlStream::~UrlStream() { close(); }

void UrlStream::close() {
    if (!transfer_) return;
    transfer_->closed = true;
    {
        std::lock_guard lock(transfer_->mutex);
        if (transfer_->socket) transfer_->socket->shutdown();
    }
    // The join stays outside the lock above: the worker takes the same mutex to store a chunk, and
    // the two would wait for each other for good.
    if (worker_.joinable()) worker_.join();  // quick: every wait of the socket ends at its shutdown
    // Unread bytes are given up here: afterwards bytesAvailable() is 0 and readBytes() throws.
    transfer_.reset();
}

bool UrlStream::connected() const { return transfer_ && transfer_->connected; }

std::size_t UrlStream::bytesAvailable() const {
    if (!transfer_) return 0;
    std::lock_guard lock(transfer_->mutex);
    return transfer_->received.length() - transfer_->received.position;
}

void UrlStream::readBytes(ByteArray& target, std::size_t offset, std::size_t length) {
    if (!transfer_) throw std::out_of_range("UrlStream::readBytes: nothing received");
    std::lock_guard lock(transfer_->mutex);
    transfer_->received.readBytes(target, offset, length);
}

void UrlStream::load(const UrlRequest& request) {
    // Assigning to a std::thread that is still joinable terminates the process, and a finished
    // worker stays joinable until joined, so this must come first.
    close();
    // A new object rather than a cleared one, because closures queued for the previous request
    // still hold theirs, with its closed flag set.
    transfer_ = std::make_shared<Transfer>();
    worker_ = std::thread(&UrlStream::run, weak_from_this(), transfer_, request);
}

void UrlStream::deliver(const Weak& stream, const std::shared_ptr<Transfer>& transfer,
                        std::function<void(UrlStream&)> fn) {
    postToMainThread([stream, transfer, fn = std::move(fn)] {
        // Tested when the closure runs, not when it is posted, so events queued before a close()
        // are dropped as well.
        if (transfer->closed) return;
        if (const auto live = stream.lock()) fn(static_cast<UrlStream&>(*live));
    });
}

void UrlStream::run(Weak weak, std::shared_ptr<Transfer> transfer, UrlRequest request) {
    const TransportConfig config = transportConfig();
    auto post = [&](std::function<void(UrlStream&)> fn) { deliver(weak, transfer, std::move(fn)); };
    if (request.url.rfind("https://", 0) != 0) {
        post([](UrlStream& s) { s.dispatchEvent(IoErrorEvent(IoErrorEvent::IO_ERROR, "Only https:// addresses are allowed")); });
        return;
    }
    HttpClient client(request.url);
    Timings timings = config.timings;
    // Waiting for the reply gets the same limit as a silent stream; the change is made on a copy,
    // so the shared configuration stays as it is.
    timings.replyTimeoutMs = timings.streamIdleMs;
    client.setTimings(timings);
    std::optional<std::string> body;
    std::optional<std::string> contentType = request.contentType;
    if (const auto* variables = std::get_if<UrlVariables>(&request.data)) {
        body = encodeVariables(*variables);
        if (!contentType) contentType = "application/x-www-form-urlencoded";
    } else if (const auto* bytes = std::get_if<std::string>(&request.data)) {
        body = *bytes;
    }
    for (const auto& [name, value] : request.requestHeaders) client.setHeader(name, value);
    if (contentType) client.setHeader("Content-Type", *contentType);
    if (request.userAgent) client.setHeader("User-Agent", *request.userAgent);

    std::string failure;
    client.onError([&failure](const std::string& text) { failure = text; });
    client.onConnected([&] {
        transfer->connected = true;
        post([](UrlStream& s) { s.dispatchEvent(Event(Event::OPEN)); });
    });
    std::uint64_t total = 0;  // 0 while the reply states no length
    client.onStatus([&](const HttpClient::ReplyHead& head) {
        total = head.length.value_or(0);
        HttpStatusEvent event(HttpStatusEvent::HTTP_STATUS, head.status);
        event.responseUrl = request.url;
        event.headers = head.headers;
        post([event](UrlStream& s) { s.dispatchEvent(HttpStatusEvent(event)); });
    });
    auto progress = [&](std::uint64_t loaded) {
        post([loaded, total](UrlStream& s) {
            s.dispatchEvent(ProgressEvent(ProgressEvent::PROGRESS, false, false, loaded, total));
        });
    };
    auto socket = std::make_shared<TlsSocket>(config.caBundlePath, timings.ioTimeoutMs);
    {
        std::lock_guard lock(transfer->mutex);
        transfer->socket = socket;
    }
    // close() sets the flag before it looks for the socket, and this side stores the socket before
    // it reads the flag. Whichever thread is first, one of them shuts the socket down.
    if (transfer->closed) socket->shutdown();
    const auto outcome = client.perform(*socket, request.method, body, [&](std::string_view chunk) {
        std::uint64_t loaded;
        {
            std::lock_guard lock(transfer->mutex);
            // Writing happens at the position, so it goes to the end and back: with 10 bytes held
            // and 4 read, a 6-byte chunk lands at 10 and the position returns to 4, leaving 12
            // unread.
            const std::size_t keep = transfer->received.position;
            transfer->received.position = transfer->received.length();
            transfer->received.writeBytes(chunk);
            transfer->received.position = keep;
            loaded = transfer->loaded += chunk.size();
        }
        progress(loaded);
    });
    socket->close();
    transfer->connected = false;
    // An error status still brings its body and "complete": judging the status is the caller's job.
    if (outcome.status == 0) {
        post([failure](UrlStream& s) { s.dispatchEvent(IoErrorEvent(IoErrorEvent::IO_ERROR, failure)); });
        return;
    }
    // Only this thread changes the count, so it may be read here without the lock.
    progress(transfer->loaded);
    post([](UrlStream& s) { s.dispatchEvent(Event(Event::COMPLETE)); });
}

} // namespace platform::net
