#include "api/APIRequest2.h"

#include "api/API.h"
#include "api/APIFormType.h"
#include "api/RequestBody.h"
#include "net/BlockingNativeURLLoader.h"
#include "net/SimpleNativeURLLoader.h"
#include "platform/Clock.h"
#include "platform/HttpStatusEvent.h"
#include "platform/IoErrorEvent.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <stdexcept>

namespace api {
namespace {

constexpr const char* kUnknownError = "An unknown error has occurred.";
constexpr const char* kHiddenValue = "[hidden]";

// The text form of a value in a form or a query: texts as they are, numbers in decimal.
std::string textOf(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_object() || value.is_array()) return platform::writeJson(value);
    return platform::asString(value).value_or(std::string());
}

bool isSecretName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name.find("token") != std::string::npos || name.find("password") != std::string::npos;
}

// A copy in which every member whose name speaks of a token or a password, at any depth, is hidden.
Json withoutSecrets(const Json& value) {
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& item : value) out.push_back(withoutSecrets(item));
        return out;
    }
    if (!value.is_object()) return value;
    Json out = Json::object();
    for (const auto& [name, member] : value.items()) {
        out[name] = isSecretName(name) ? Json(kHiddenValue) : withoutSecrets(member);
    }
    return out;
}

std::string localTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

std::shared_ptr<APIRequest2> APIRequest2::create(std::string url, std::string httpMethod, Json data,
                                                 std::optional<std::string> formType, std::optional<FileParts> files,
                                                 bool authorize) {
    auto request = std::shared_ptr<APIRequest2>(new APIRequest2());
    request->init(std::move(url), std::move(httpMethod), std::move(data), std::move(formType), std::move(files),
                  authorize);
    return request;
}

std::shared_ptr<APIRequest2> APIRequest2::refused(std::string url, std::string httpMethod, std::string reason,
                                                  bool authorize) {
    auto request = create(std::move(url), std::move(httpMethod), nullptr, std::nullopt, std::nullopt, authorize);
    request->_refusal = std::move(reason);
    return request;
}

void APIRequest2::init(std::string url_, std::string httpMethod_, Json data_, std::optional<std::string> formType_,
                       std::optional<FileParts> files_, bool authorize) {
    url = std::move(url_);
    httpMethod = std::move(httpMethod_);
    data = std::move(data_);
    formType = formType_.value_or(APIFormType::JSON);
    files = std::move(files_);
    _authorize = authorize;
    if (httpMethod == "GET" && !data.is_null()) {
        std::string pairs;
        if (data.is_object()) {
            for (const auto& [name, value] : data.items()) {
                if (!pairs.empty()) pairs += '&';
                pairs += platform::net::percentEncode(name) + "=" + platform::net::percentEncode(textOf(value));
            }
        }
        data = nullptr;
        if (!pairs.empty()) url += (url.find('?') != std::string::npos ? "&" : "?") + pairs;
    }
}

bool APIRequest2::authorizeActive() const {
    return _authorize && API::get_userName().has_value() && API::get_accessToken().has_value();
}

std::shared_ptr<APIRequest2> APIRequest2::go() {
    if (_state == APIRequestState::IN_PROGRESS) throw std::logic_error("The request is already in progress");
    _resendAllowed = true;
    start(Mode::ASYNC);
    return sharedAs<APIRequest2>();
}

std::shared_ptr<APIRequest2> APIRequest2::goBlocked() {
    if (_state == APIRequestState::IN_PROGRESS) throw std::logic_error("The request is already in progress");
    _resendAllowed = true;
    start(Mode::BLOCKING);
    return sharedAs<APIRequest2>();
}

std::shared_ptr<APIRequest2> APIRequest2::completeWith(int status, const std::optional<std::string>& reply) {
    if (_state == APIRequestState::IN_PROGRESS) throw std::logic_error("The request is already in progress");
    _state = APIRequestState::IN_PROGRESS;
    _resendAllowed = false;
    if (_authorize) API::apiSharedLock();
    httpStatus = status;
    applyStatusRules();
    _executeCompletion(reply, Mode::BLOCKING);
    return sharedAs<APIRequest2>();
}

void APIRequest2::start(Mode mode) {
    _state = APIRequestState::IN_PROGRESS;
    if (_refusal) {
        endRefused();
        return;
    }
    if (mode == Mode::BLOCKING) {
        if (!API::get_offline() && authorizeActive() && API::get_tokenIsOld()) {
            tokenError();
        } else {
            doBlockedRequest();
        }
        return;
    }
    _self = sharedAs<APIRequest2>();
    if (!API::get_offline() && authorizeActive()) {
        API::waitToken([self = _self](bool usable) {
            if (usable) {
                self->doRequest();
            } else {
                self->tokenError();
            }
        });
    } else {
        doRequest();
    }
}

platform::net::UrlRequest APIRequest2::prepareURLRequest() {
    platform::net::UrlRequest request{url, httpMethod};
    if (authorizeActive()) request.requestHeaders.emplace_back("Authorization", "Bearer " + *API::get_accessToken());
    if (formType == APIFormType::XML) {
        request.contentType = "application/xml";
        if (!data.is_null()) request.data = data.is_string() ? data.get<std::string>() : platform::writeJson(data);
    } else if (formType == APIFormType::JSON) {
        request.contentType = "application/json";
        request.requestHeaders.emplace_back("Accept", "application/json");
        if (!data.is_null()) request.data = platform::writeJson(data);
    } else if (formType == APIFormType::URL_ENCODED) {
        request.contentType = "application/x-www-form-urlencoded";
        if (data.is_object()) {
            platform::net::UrlVariables variables;
            for (const auto& [name, value] : data.items()) variables.emplace_back(name, textOf(value));
            request.data = std::move(variables);
        }
    } else if (formType == APIFormType::MULTIPART_FORMDATA) {
        const auto parts = files.value_or(FileParts{});
        const std::string boundary = makeBoundary(parts, data);
        request.contentType = "multipart/form-data; boundary=" + boundary;
        request.data = multipartBody(parts, data, boundary);
    }
    log(": initiated");
    return request;
}

void APIRequest2::doRequest() {
    if (_authorize) API::apiSharedLock();
    const auto request = prepareURLRequest();
    urlLoader = net::SimpleNativeURLLoader::create();
    urlLoader->addEventListener("complete", platform::listener(this, &APIRequest2::_onComplete));
    urlLoader->addEventListener("httpStatus", platform::listener(this, &APIRequest2::_onHttpStatus));
    urlLoader->addEventListener("ioError", platform::listener(this, &APIRequest2::_onError));
    urlLoader->addEventListener("securityError", platform::listener(this, &APIRequest2::_onError));
    urlLoader->load(request);
}

void APIRequest2::_onHttpStatus(platform::Event& event) {
    httpStatus = static_cast<platform::HttpStatusEvent&>(event).status;
    applyStatusRules();
}

void APIRequest2::_onError(platform::Event& event) {
    _ioError = static_cast<platform::IoErrorEvent&>(event).text;
    _onComplete(event);
}

void APIRequest2::_onComplete(platform::Event&) {
    const auto keep = sharedAs<APIRequest2>();
    for (const char* type : {"complete", "ioError", "securityError"}) {
        urlLoader->removeEventListener(type, type == std::string("complete")
                                                 ? platform::listener(this, &APIRequest2::_onComplete)
                                                 : platform::listener(this, &APIRequest2::_onError));
    }
    urlLoader->removeEventListener("httpStatus", platform::listener(this, &APIRequest2::_onHttpStatus));
    _executeCompletion(urlLoader->data, Mode::ASYNC);
}

void APIRequest2::doBlockedRequest() {
    if (_authorize) API::apiSharedLock();
    const auto request = prepareURLRequest();
    auto loader = net::BlockingNativeURLLoader::create();
    loader->load(request);
    httpStatus = loader->responseCode;
    applyStatusRules();
    _executeCompletion(loader->data, Mode::BLOCKING);
}

void APIRequest2::applyStatusRules() {
    _hasError = httpStatus != 200 && httpStatus != 201 && httpStatus != 204;
    _unauthoirsed = httpStatus == 401;
    API::set_offline(httpStatus == 0 || httpStatus == -1);
}

void APIRequest2::_executeCompletion(const std::optional<std::string>& reply, Mode mode) {
    if (_authorize) API::apiSharedUnlock();
    shapeResult(reply);
    logFinished(reply);
    if (authorizeActive() && _unauthoirsed && _resendAllowed) {
        _resendAllowed = false;  // one re-send per go or goBlocked
        _waitToken = true;
        resendAfterRefusedToken(mode);
        return;
    }
    _runHandlers();
}

void APIRequest2::resendAfterRefusedToken(Mode mode) {
    if (API::get_tokenIsOld()) {
        start(mode);
        return;
    }
    auto continuation = [self = sharedAs<APIRequest2>(), mode](bool refreshed) {
        if (refreshed) {
            self->_waitToken = false;
            if (mode == Mode::ASYNC) {
                self->doRequest();
            } else {
                self->doBlockedRequest();
            }
        } else if (mode == Mode::BLOCKING && API::get_tokenIsOld()) {
            self->tokenError();  // another thread's grant is in flight
        } else {
            self->_runHandlers();
        }
    };
    if (mode == Mode::ASYNC) {
        API::refreshTokenOrLogout(continuation);
    } else {
        API::refreshTokenOrLogoutBlocked(continuation);
    }
}

void APIRequest2::shapeResult(const std::optional<std::string>& reply) {
    result = nullptr;
    if (reply && !reply->empty()) {
        try {
            result = platform::parseJson(*reply);
        } catch (const platform::JsonError&) {
            result = *reply;
        }
    }
    _state = _hasError ? APIRequestState::ERROR : APIRequestState::SUCCESS;
    if (_hasError) {
        if (result.is_null()) result = Json{{"Message", kUnknownError}};
        if (result.is_string()) result = Json{{"Message", result}};
        if (result.is_object()) {
            result["Unauthoirsed"] = _unauthoirsed;
            result["Request"] = requestText();
        }
    } else if (result.is_object()) {
        result["Unauthoirsed"] = _unauthoirsed;
    }
}

std::string APIRequest2::requestText() const {
    return httpMethod + " " + std::to_string(httpStatus) + " " + (authorizeActive() ? "(AUTH)" : "") + " " + url;
}

void APIRequest2::logFinished(const std::optional<std::string>& reply) {
    const std::string outcome = _hasError ? "error" : "success";
    std::string message = ": finished: " + outcome + ": http status: " + std::to_string(httpStatus) + ": ";
    if (_hasError) message += _ioError.value_or("null") + ": ";
    message += reply ? std::to_string(reply->size()) : std::string("[no data]");
    message += " bytes: " + outcome + " handlers: ";
    message += std::to_string(_hasError ? _errorHandlers.size() : _successHandlers.size());
    message += ": \n" + platform::writeJson(withoutSecrets(result));
    log(message);
}

void APIRequest2::log(const std::string& message) {
    const std::string line = localTimeText() + " [API] " + httpMethod + " " + url + ": " + message + "\n";
    const auto append = API::services().appendApiLog;
    if (!append) return;
    try {
        append(line);
    } catch (const std::exception& e) {
        platform::trace(std::string("log(): an error occurred: ") + e.what());
        platform::trace("log(): " + line);
    }
}

void APIRequest2::endRefused() {
    _hasError = true;
    _unauthoirsed = false;
    _state = APIRequestState::ERROR;
    result = Json{{"Message", *_refusal}, {"Unauthoirsed", false}, {"Request", requestText()}};
    _runHandlers();
}

void APIRequest2::tokenError() {
    _waitToken = false;
    _hasError = true;
    _state = APIRequestState::ERROR;
    const bool offline = API::get_offline();
    _unauthoirsed = !offline;
    result = Json{{"Message", offline ? "Offline" : "Authorization has been denied for this request"},
                  {"Unauthoirsed", _unauthoirsed}};
    const auto keep = std::move(_self);
    _runErrorHandlers();
}

void APIRequest2::_runHandlers() {
    _waitToken = false;
    const auto keep = std::move(_self);  // a handler may send the request again, which keeps it anew
    if (_hasError) {
        _runErrorHandlers();
    } else {
        _runSuccessHandlers();
    }
}

void APIRequest2::_runErrorHandlers() {
    const auto handlers = std::move(_errorHandlers);
    _errorHandlers.clear();
    const Json value = result;
    for (const auto& handler : handlers) handler(value);
}

void APIRequest2::_runSuccessHandlers() {
    const auto handlers = std::move(_successHandlers);
    _successHandlers.clear();
    const Json value = result;
    for (const auto& handler : handlers) handler(value);
}

std::shared_ptr<APIRequest2> APIRequest2::success(Handler handler) {
    return attach(std::move(handler), APIRequestState::SUCCESS, _successHandlers);
}

std::shared_ptr<APIRequest2> APIRequest2::error(Handler handler) {
    return attach(std::move(handler), APIRequestState::ERROR, _errorHandlers);
}

std::shared_ptr<APIRequest2> APIRequest2::attach(Handler handler, APIRequestState runsAt, std::vector<Handler>& list) {
    if (!_waitToken && _state == runsAt) {
        handler(result);
    } else if (std::none_of(list.begin(), list.end(), [&](const Handler& h) { return h.id() == handler.id(); })) {
        list.push_back(std::move(handler));
    }
    return sharedAs<APIRequest2>();
}

} // namespace api
