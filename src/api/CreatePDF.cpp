/*
 * Obtains a generated PDF in two steps: an account lookup started by init, then a form POST whose
 * reply is gathered piece by piece from stream events. A usable account id goes to the virtual
 * userId, whose override is the place to call createPDF. During the transfer the stream handlers
 * record status and bytes, and completeHandler judges both at the end. Callbacks that may run late
 * hold weak pointers and check cancelled_ before acting, so a dropped or cancelled client stays
 * silent.
 */
#include "api/CreatePDF.h"

#include "api/API.h"
#include "platform/HttpStatusEvent.h"
#include "platform/IoErrorEvent.h"
#include "platform/ProgressEvent.h"
#include "utils/Base64.h"
#include "utils/Trace.h"

#include <cmath>

namespace utils {

using platform::listener;

namespace {

PositionRecord at(const char* method) { return here("CreatePDF", method); }

constexpr const char* kEvents[] = {"complete", "httpStatus", "init", "ioError", "open", "progress", "unload"};

// The account id when the reply carries a whole number above 0 as UserInfo.id.
std::optional<int> usableId(const platform::Json& reply) {
    if (!reply.is_object() || !reply.contains("UserInfo") || !reply["UserInfo"].is_object()) return std::nullopt;
    const auto& info = reply["UserInfo"];
    if (!info.contains("id")) return std::nullopt;
    const auto& id = info["id"];
    if (id.is_number_integer() || id.is_number_unsigned()) {
        const auto value = id.get<std::int64_t>();
        // The upper bound keeps the narrowing exact: 2147483648 gives no id instead of a wrapped
        // one.
        if (value > 0 && value <= INT32_MAX) return static_cast<int>(value);
        return std::nullopt;
    }
    if (id.is_number_float()) {
        const double value = id.get<double>();
        // A whole number may arrive in floating form: 42.0 gives 42, while 42.5 fails the trunc
        // test and gives none. The range is tested before the cast because converting an
        // out-of-range double is undefined.
        if (value >= 1 && value <= INT32_MAX && std::trunc(value) == value) return static_cast<int>(value);
    }
    return std::nullopt;
}

} // namespace

CreatePDF::CreatePDF() : _urlStream(platform::net::UrlStream::create()) {}

// The stream is shared and its listeners were made from a raw this, so they must come off before
// the object is gone.
CreatePDF::~CreatePDF() {
    limit_.cancel();
    if (_urlStream) {
        removeListeners(*_urlStream);
        _urlStream->close();
    }
}

// Needs an owning shared_ptr, because shared_from_this fails without one; a constructor is
// therefore too early to call it.
void CreatePDF::init(std::int64_t transferLimitMs) {
    transferLimitMs_ = transferLimitMs;
    trace(at("new"), ": createPDF: ");
    std::weak_ptr<CreatePDF> weak = std::static_pointer_cast<CreatePDF>(shared_from_this());
    // limit_ holds the deferred failure here and the transfer timer in createPDF, so one cancel
    // covers whichever is pending.
    if (!api::API::get_loggedIn() || api::API::get_offline()) {
        // No session to ask about: fail on the next pass, once the caller listens.
        limit_ = platform::callLater(0, [weak] {
            const auto self = weak.lock();
            if (!self || self->cancelled_) return;
            trace(at("new"), "new(): userAccount: failed");
            self->fail(NO_ACCOUNT);
        });
        return;
    }
    // cancel() does not stop this lookup, so both outcomes check for a dropped or cancelled client
    // when the answer arrives.
    api::API::account.userInfo.get()
        ->success([weak](const platform::Json& reply) {
            if (const auto self = weak.lock()) self->onAccount(reply);
        })
        ->error([weak](const platform::Json&) {
            const auto self = weak.lock();
            if (!self || self->cancelled_) return;
            trace(at("new"), "new(): userAccount: failed");
            self->fail(NO_ACCOUNT);
        });
}

void CreatePDF::onAccount(const platform::Json& reply) {
    if (cancelled_) return;
    const auto id = usableId(reply);
    // Without a real account id nothing is posted: 0 or -1 could name someone else's account.
    if (!id) {
        trace(at("new"), "new(): userAccount: failed");
        return fail(NO_ACCOUNT);
    }
    trace(at("new"), ": userAccount: id: ", *id);
    userId(*id);
}

// The base hook does nothing: without an override that calls createPDF, the exchange ends after
// the lookup and no event is raised.
void CreatePDF::userId(int) {}

void CreatePDF::createPDF(const platform::Json& json, const std::string& url) {
    if (cancelled_) return;
    platform::net::UrlRequest request;
    request.url = url;
    request.data = platform::net::UrlVariables{{FIELD, platform::writeJson(json)}};
    request.method = "POST";
    // Listeners go on before load so that no early event, such as the status, is missed.
    configureListeners(*_urlStream);
    _urlStream->load(request);
    std::weak_ptr<CreatePDF> weak = std::static_pointer_cast<CreatePDF>(shared_from_this());
    limit_ = platform::callLater(transferLimitMs_, [weak] {
        const auto self = weak.lock();
        // The timer is armed after load, so the transfer may already have ended by then; ended_
        // keeps a second outcome from being raised.
        if (!self || self->ended_ || self->cancelled_) return;
        self->_urlStream->close();
        self->fail("no reply within the time limit");
    });
}

void CreatePDF::configureListeners(platform::net::UrlStream& stream) {
    stream.addEventListener("complete", listener(this, &CreatePDF::completeHandler));
    stream.addEventListener("httpStatus", listener(this, &CreatePDF::httpStatusHandler));
    stream.addEventListener("init", listener(this, &CreatePDF::initHandler));
    stream.addEventListener("ioError", listener(this, &CreatePDF::ioErrorHandler));
    stream.addEventListener("open", listener(this, &CreatePDF::openHandler));
    stream.addEventListener("progress", listener(this, &CreatePDF::progressHandler));
    stream.addEventListener("unload", listener(this, &CreatePDF::unLoadHandler));
}

// Each id is rebuilt from the same object and method pair used in configureListeners, which is how
// the stream finds the entry. An event added there needs its line here too.
void CreatePDF::removeListeners(platform::net::UrlStream& stream) {
    stream.removeEventListener("complete", listener(this, &CreatePDF::completeHandler).id());
    stream.removeEventListener("httpStatus", listener(this, &CreatePDF::httpStatusHandler).id());
    stream.removeEventListener("init", listener(this, &CreatePDF::initHandler).id());
    stream.removeEventListener("ioError", listener(this, &CreatePDF::ioErrorHandler).id());
    stream.removeEventListener("open", listener(this, &CreatePDF::openHandler).id());
    stream.removeEventListener("progress", listener(this, &CreatePDF::progressHandler).id());
    stream.removeEventListener("unload", listener(this, &CreatePDF::unLoadHandler).id());
}

void CreatePDF::cancel() {
    if (cancelled_) return;
    // The flag is set first because the account callbacks cannot be withdrawn and rely on it.
    // Listeners come off before the close, so nothing the stream raises while closing reaches the
    // handlers.
    cancelled_ = true;
    limit_.cancel();
    removeListeners(*_urlStream);
    _urlStream->close();
}

void CreatePDF::progressHandler(platform::Event& event) {
    const auto& progress = platform::detail::castEvent<platform::ProgressEvent>(event);
    trace(at("progressHandler"), "progressHandler: bytesLoaded=" + std::to_string(progress.bytesLoaded) +
                                     " bytesTotal=" + std::to_string(progress.bytesTotal));
    const auto available = _urlStream->bytesAvailable();
    trace(at("progressHandler"), ": urlStream: ", static_cast<std::uint64_t>(available));
    // The current length is the write offset, so each chunk is appended: with 100 bytes held and
    // 50 available, the new ones start at offset 100 and the array grows to 150.
    if (available > 0) _urlStream->readBytes(pdfByteArray, pdfByteArray.length());
}

void CreatePDF::completeHandler(platform::Event& event) {
    const auto self = shared_from_this(); // a listener may drop the client
    ended_ = true;
    limit_.cancel();
    // If no status event came, 0 is used, which fails the 2xx test below and is reported as
    // "status 0".
    const int status = status_.value_or(0);
    // Only the leading signature is examined, so a web page sent with status 200 is refused, but a
    // damaged document that starts correctly passes.
    const bool isPdf = pdfByteArray.view().starts_with("%PDF-");
    // Status and size only: the body may be anything a proxy or portal sent.
    trace(at("completeHandler"), "completeHandler: " + event.toString() + ", status: " + std::to_string(status) +
                                     ", bytes: " + std::to_string(pdfByteArray.length()));
    // Status is judged before the body: a 404 carrying a page gives "status 404", and the body
    // texts appear only for 2xx replies.
    if (status < 200 || status > 299) return fail("status " + std::to_string(status));
    if (!isPdf) return fail(pdfByteArray.length() == 0 ? "empty reply" : "the reply is no PDF");
    // A fresh event of the same type is raised from this object, since callers listen to the
    // client and not to its stream.
    platform::Event complete(event.type());
    dispatchEvent(complete);
}

void CreatePDF::ioErrorHandler(platform::Event& event) {
    // Keeps the client alive while its own listeners run, as one of them may release the last
    // reference.
    const auto self = shared_from_this();
    ended_ = true;
    limit_.cancel();
    trace(at("ioErrorHandler"), "ioErrorHandler: " + event.toString());
    platform::IoErrorEvent error(platform::detail::castEvent<platform::IoErrorEvent>(event));
    dispatchEvent(error);
}

void CreatePDF::httpStatusHandler(platform::Event& event) {
    // completeHandler reads this value, so the status has to be recorded before the stream
    // completes.
    status_ = platform::detail::castEvent<platform::HttpStatusEvent>(event).status;
    trace(at("httpStatusHandler"), "httpStatusHandler: " + event.toString());
}

void CreatePDF::initHandler(platform::Event& event) { trace(at("initHandler"), "initHandler: " + event.toString()); }

void CreatePDF::openHandler(platform::Event& event) { trace(at("openHandler"), "openHandler: " + event.toString()); }

void CreatePDF::unLoadHandler(platform::Event& event) {
    trace(at("unLoadHandler"), "unLoadHandler: " + event.toString());
}

// Marks the exchange as ended and stops the timer before dispatching, so the time limit cannot add
// a second failure. It takes no reference of its own: callers must keep the object alive across
// the call, as the callbacks do with their locked pointer.
void CreatePDF::fail(const std::string& reason) {
    ended_ = true;
    limit_.cancel();
    platform::IoErrorEvent error(platform::IoErrorEvent::IO_ERROR, reason);
    dispatchEvent(error);
}

std::string CreatePDF::convertBitmapDataToBase64String(const platform::BitmapData& bitmap) {
    // Encodes the whole bitmap as JPEG at quality 80, which is lossy and keeps no transparency,
    // then turns the bytes into text that fits in a JSON field.
    return Base64::encodeByteArray(bitmap.encode(bitmap.rect(), platform::JpegOptions{80}));
}

} // namespace utils
