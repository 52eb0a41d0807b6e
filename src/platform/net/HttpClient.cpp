/*
 * Turns one HTTP request into bytes, sends it over a TLS socket and parses the reply as it streams
 * in. perform() builds and checks the whole request before it touches the network, then connects,
 * writes, and passes the socket's read function to readReply(). There one ReplyReader buffer
 * serves the status line, the headers and the body in turn, so body bytes that arrive along with
 * the headers are not lost. Helpers report trouble by throwing NetError, which perform() and
 * readReply() turn into an Outcome with status 0 and a call to the error callback.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace platform::net {
namespace {

constexpr std::size_t kLineLimit = 16 * 1024;
// Counted over header lines without their line breaks, and afresh for each interim reply.
constexpr std::size_t kHeadLimit = 64 * 1024;

// The sizes must be compared first: this form of std::equal reads as many characters of b as a
// has. The unsigned char parameters matter too, since std::tolower is undefined for negative
// values.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
    });
}

// A space or line break here would end the target early and let the rest be read as further parts
// of the request. Bytes from 0x80 up pass.
bool isSafeTarget(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

// The explicit length 3 keeps the NUL in the set; built from the bare literal, the view would stop
// after the line feed.
bool isSafeValue(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Buffered reading of the reply.
class ReplyReader {
public:
    ReplyReader(const HttpClient::ByteSource& source, const HttpClient::CleanEnd& cleanEnd)
        : source_(source), cleanEnd_(cleanEnd) {}

    // One line without its line break; nullopt when the stream ends before any byte of it.
    std::optional<std::string> line() {
        // Each round searches the unread bytes again after fill() has added more, so a line may
        // arrive in any number of pieces.
        for (;;) {
            const auto end = buffer_.find('\n', position_);
            if (end != std::string::npos) {
                std::string text = buffer_.substr(position_, end - position_);
                // The line break is consumed as well, so the next line() or some() starts at the
                // byte after it.
                position_ = end + 1;
                if (!text.empty() && text.back() == '\r') text.pop_back();
                return text;
            }
            // Reached only while no line break is buffered: 16384 unread bytes still allow another
            // fill, 16385 do not.
            if (buffer_.size() - position_ > kLineLimit) throw NetError("Reply line too long");
            if (!fill()) {
                if (buffer_.size() == position_) return std::nullopt;
                throw NetError("Connection closed in the middle of a line");
            }
        }
    }

    bool endedCleanly() const { return !cleanEnd_ || cleanEnd_(); }

    // Up to `count` bytes; empty only at the end of the stream.
    std::string_view some(std::size_t count) {
        // The view points into buffer_ and holds only until the next line() or some(), as fill()
        // moves the contents. Buffered bytes are handed out without waiting for more, so callers
        // must expect fewer than they asked for.
        if (position_ == buffer_.size() && !fill()) return {};
        const std::size_t n = std::min(count, buffer_.size() - position_);
        std::string_view out(buffer_.data() + position_, n);
        position_ += n;
        return out;
    }

private:
    // Drops what was consumed, then appends one read. With 100 bytes held and position_ at 60, the
    // last 40 move to the front and the source writes from offset 40; a read of 500 leaves 540. At
    // the end of the stream just the unread bytes remain.
    bool fill() {
        buffer_.erase(0, position_);
        position_ = 0;
        const std::size_t old = buffer_.size();
        buffer_.resize(old + 16 * 1024);
        const std::size_t n = source_(buffer_.data() + old, 16 * 1024);
        buffer_.resize(old + n);
        return n > 0;
    }

    const HttpClient::ByteSource& source_;
    const HttpClient::CleanEnd& cleanEnd_;
    std::string buffer_;
    std::size_t position_ = 0;
};

struct Head {
    int status = 0;
    bool chunked = false;
    // Tells a stated length of 0, which means an empty body, from no length at all, which means
    // reading until the close.
    bool hasLength = false;
    std::uint64_t contentLength = 0;
    HttpClient::Headers headers;
};

// Returns 0 for a line that does not fit. In "HTTP/1.1 200 OK" the code is at offsets 9 to 11 and
// offset 12 must be a space; "HTTP/1.1 200" with nothing after it is accepted too.
int parseStatusLine(const std::string& line) {
    // HTTP/1.x SP 3DIGIT [SP reason]
    if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || !std::isdigit((unsigned char)line[7]) ||
        line[8] != ' ' || (line.size() > 12 && line[12] != ' ')) {
        return 0;
    }
    int status = 0;
    const auto [end, error] = std::from_chars(line.data() + 9, line.data() + 12, status);
    // Checking the end pointer refuses "20x", where the parse stops after two digits; the lower
    // bound refuses "099".
    return error == std::errc() && end == line.data() + 12 && status >= 100 ? status : 0;
}

// Stops right after the blank line, which leaves the reader at the first byte of the body or of
// the next reply.
void readHeaders(ReplyReader& reader, Head& head) {
    std::size_t total = 0;
    for (;;) {
        auto line = reader.line();
        if (!line) throw NetError("Connection closed in the reply's headers");
        if (line->empty()) return;
        total += line->size();
        if (total > kHeadLimit) throw NetError("Reply headers too long");
        const auto colon = line->find(':');
        if (colon == std::string::npos) throw NetError("Malformed reply header");
        const std::string_view name(line->data(), colon);
        const std::string value = trimmed(std::string_view(*line).substr(colon + 1));
        head.headers.emplace_back(name, value);
        if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            std::string lowered = value;
            std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
            // The coding applied last decides the framing, so the end of the value is compared:
            // "gzip, chunked" counts as chunked. A later header of this name overrides an earlier
            // one.
            head.chunked = lowered.size() >= 7 && lowered.compare(lowered.size() - 7, 7, "chunked") == 0;
        } else if (equalsIgnoringCase(name, "Content-Length")) {
            std::uint64_t length = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            // The whole value must be one number that fits 64 bits, so "42x" and "42, 42" are
            // refused. A repeated header is accepted if it states the same length; two different
            // lengths would leave the end of the body ambiguous.
            if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
                (head.hasLength && head.contentLength != length)) {
                throw NetError("Malformed Content-Length");
            }
            head.hasLength = true;
            head.contentLength = length;
        }
    }
}

class BodyReader {
public:
    BodyReader(ReplyReader& reader, const HttpClient::BodySink& sink, std::size_t limit)
        : reader_(reader), sink_(sink), limit_(limit) {}

    void byLength(std::uint64_t length) {
        // Counting first refuses an oversized reply before the sink gets a single byte.
        count(length);
        pass(length);
    }

    // Each chunk is a hexadecimal size line, that many bytes and an empty line. "1a;x=y" is cut at
    // the semicolon to "1a", so 26 bytes go to the sink.
    void chunked() {
        for (;;) {
            const auto line = reader_.line();
            if (!line) throw NetError("Connection closed before the end of the body");
            const std::string sizeText = trimmed(std::string_view(*line).substr(0, line->find(';')));
            std::uint64_t size = 0;
            const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size, 16);
            // Fifteen hexadecimal digits keep a size below 2^60, so adding it to total_ cannot
            // wrap under the default body limit.
            if (sizeText.empty() || sizeText.size() > 15 || error != std::errc() ||
                end != sizeText.data() + sizeText.size()) {
                throw NetError("Malformed chunked body");
            }
            // The final chunk has neither data nor an empty line of its own, so the loop must end
            // before looking for them.
            if (size == 0) break;
            count(size);
            pass(size);
            const auto after = reader_.line();
            if (!after) throw NetError("Connection closed before the end of the body");
            if (!after->empty()) throw NetError("Malformed chunked body");
        }
        for (;;) {  // trailers
            const auto line = reader_.line();
            if (!line) throw NetError("Connection closed before the end of the body");
            if (line->empty()) return;
        }
    }

    // Only the TLS close alert tells the whole body from one cut short.
    void untilClose() {
        for (;;) {
            const std::string_view chunk = reader_.some(64 * 1024);
            if (chunk.empty()) {
                if (!reader_.endedCleanly()) throw NetError("Connection closed before the end of the body");
                return;
            }
            count(chunk.size());
            sink_(chunk);
        }
    }

private:
    // Runs ahead of the sink on each path, so the sink never receives more than limit_ bytes;
    // exactly limit_ is allowed.
    void count(std::uint64_t bytes) {
        total_ += bytes;
        if (total_ > limit_) throw NetError("Reply body larger than " + std::to_string(limit_) + " bytes");
    }

    void pass(std::uint64_t length) {
        while (length > 0) {
            // The minimum is taken in 64 bits before narrowing, so a huge length is not truncated
            // where size_t is smaller.
            const std::string_view chunk = reader_.some(std::size_t(std::min<std::uint64_t>(length, 64 * 1024)));
            if (chunk.empty()) throw NetError("Connection closed before the end of the body");
            sink_(chunk);
            length -= chunk.size();
        }
    }

    ReplyReader& reader_;
    const HttpClient::BodySink& sink_;
    std::uint64_t limit_;
    std::uint64_t total_ = 0;
};

} // namespace

HttpClient::HttpClient(std::string url) : url_(std::move(url)) {}

// Nothing is checked here; buildRequest() refuses a bad name or value when the request is made.
void HttpClient::setHeader(const std::string& name, const std::string& value) {
    const auto held = std::find_if(headers_.begin(), headers_.end(),
                                   [&](const auto& header) { return equalsIgnoringCase(header.first, name); });
    if (held != headers_.end()) {
        held->second = value;
    } else {
        headers_.emplace_back(name, value);
    }
}

HttpClient::Outcome HttpClient::fail(const std::string& text, bool retryable) const {
    if (onError_) onError_(text);
    return {0, retryable};
}

// Also fills `url`, which perform() needs for connecting.
std::string HttpClient::buildRequest(const std::string& method, const std::optional<std::string>& body,
                                     Url& url) const {
    const auto parsed = parseUrl(url_);
    if (!parsed) throw NetError("Invalid URL");
    url = *parsed;
    if (url.scheme != "https") throw NetError("Only https:// addresses are allowed");
    if (!isToken(method) || !isSafeTarget(url.target) || !isSafeTarget(url.host)) {
        throw NetError("Request refused: forbidden character in the request line");
    }
    std::string out = method + " " + url.target + " HTTP/1.1\r\n";
    // A colon in the host means an IPv6 literal, which needs brackets to set it apart from the
    // port: host "::1" with explicit port 8443 becomes "[::1]:8443".
    const bool literalV6 = url.host.find(':') != std::string::npos;
    out += "Host: " + (literalV6 ? "[" + url.host + "]" : url.host);
    if (url.explicitPort) out += ":" + std::to_string(url.port);
    out += "\r\n";
    // A body that is present but empty still announces length 0; only a missing one leaves the
    // header out.
    if (body) out += "Content-Length: " + std::to_string(body->size()) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [name, value] : headers_) {
        if (!isToken(name)) throw NetError("Request refused: forbidden character in a header name");
        if (!isSafeValue(value)) throw NetError("Request refused: forbidden character in the header " + name);
        // A second copy of one of these could contradict the framing written above.
        for (const char* own : {"Host", "Content-Length", "Connection", "Transfer-Encoding"}) {
            if (equalsIgnoringCase(name, own)) throw NetError("Request refused: the header " + name + " is the transport's");
        }
        out += name + ": " + value + "\r\n";
    }
    out += "\r\n";
    if (body) out += *body;
    return out;
}

HttpClient::Outcome HttpClient::perform(TlsSocket& socket, const std::string& method,
                                        const std::optional<std::string>& body, std::string& out) {
    // Appends without clearing, so earlier content of `out` stays, and a failed exchange may leave
    // part of a body there.
    return perform(socket, method, body, [&out](std::string_view chunk) { out.append(chunk); });
}

HttpClient::Outcome HttpClient::perform(TlsSocket& socket, const std::string& method,
                                        const std::optional<std::string>& body, const BodySink& sink) {
    Url url;
    std::string request;
    try {
        request = buildRequest(method, body, url);
    } catch (const NetError& e) {
        return fail(e.what(), false);
    }
    socket.setTimeoutMs(timings_.ioTimeoutMs);
    try {
        socket.connect(url.host, url.port);
    } catch (const FinalTlsError& e) {
        // This handler must precede the NetError one, its base class, or a refused certificate
        // would be reported as retryable.
        return fail(e.what(), false);
    } catch (const NetError& e) {
        return fail(e.what(), true);
    }
    if (onConnected_) onConnected_();
    std::size_t written = 0;
    try {
        socket.writeAll(request, written);
    } catch (const NetError& e) {
        // Once some bytes were accepted, the server may have acted on them, and a repeat could
        // carry out the request twice.
        return fail(e.what(), written == 0);
    }
    socket.setTimeoutMs(timings_.replyTimeoutMs);
    return readReply([&socket](char* buffer, std::size_t size) { return socket.read(buffer, size); }, method, sink,
                     [&socket] { return socket.closeNotified(); });
}

HttpClient::Outcome HttpClient::readReply(const ByteSource& source, const std::string& method, const BodySink& sink,
                                          const CleanEnd& cleanEnd) const {
    try {
        ReplyReader reader(source, cleanEnd);
        Head head;
        do {  // interim 1xx replies are skipped
            const auto line = reader.line();
            // Starting from a fresh Head keeps the headers and length of an interim reply out of
            // the final one.
            head = Head();
            head.status = line ? parseStatusLine(*line) : 0;
            if (head.status == 0) return fail("Response status error", false);
            readHeaders(reader, head);
        } while (head.status < 200);
        if (onStatus_) {
            std::optional<std::uint64_t> length;
            // Chunked framing wins over a stated length, here as in the choice of body reader
            // below.
            if (head.hasLength && !head.chunked) length = head.contentLength;
            onStatus_({head.status, head.headers, length});
        }
        BodyReader body(reader, sink, timings_.maxBodyBytes);
        // These replies may state a length yet carry no body; reading by it would wait for bytes
        // that never come.
        if (method == "HEAD" || head.status == 204 || head.status == 304) {
            // no body
        } else if (head.chunked) {
            body.chunked();
        } else if (head.hasLength) {
            body.byLength(head.contentLength);
        } else {
            body.untilClose();
        }
        // The exchange itself succeeded, so the outcome keeps the real status, such as 404, unlike
        // fail(), which gives 0.
        if (head.status >= 400 && onError_) onError_("Http Error #" + std::to_string(head.status));
        return {head.status, false};
    } catch (const NetError& e) {
        // Not retryable, because the request has already gone out; the sink may hold part of the
        // body by now.
        return fail(e.what(), false);
    }
}

} // namespace platform::net
