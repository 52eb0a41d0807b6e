#include "Service.h"

#include <openssl/rand.h>

#include <algorithm>
#include <chrono>

namespace fake {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string param(const httplib::Params& form, const std::string& key) {
    const auto it = form.find(key);
    return it == form.end() ? std::string() : it->second;
}

std::pair<int, Json> refused(const std::string& description) {
    return {400, Json{{"error", "invalid_grant"}, {"error_description", description}}};
}

} // namespace

double Service::now() const {
    std::lock_guard lock(mutex);
    if (fixedTime_) return *fixedTime_;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count() + offset_;
}

void Service::setClock(const Json& spec) {
    std::lock_guard lock(mutex);
    if (spec.contains("now")) fixedTime_ = spec["now"].get<double>();
    if (spec.contains("advance")) {
        const double by = spec["advance"].get<double>();
        if (fixedTime_) {
            *fixedTime_ += by;
        } else {
            offset_ += by;
        }
    }
    if (spec.value("real", false)) {
        fixedTime_.reset();
        offset_ = 0;
    }
    // A test's simulated clock: real time moved ahead by the test's own offset, which the service then shares.
    if (spec.contains("offset")) {
        fixedTime_.reset();
        offset_ = spec["offset"].get<double>();
    }
}

Service::Account& Service::addAccount(const std::string& userName, const std::string& password) {
    std::lock_guard lock(mutex);
    Account& account = accounts_[lower(userName)];
    if (account.id == 0) account.id = nextAccountId_++;
    account.userName = userName;
    account.password = password;
    secrets_.push_back(password);
    return account;
}

bool Service::renameAccount(std::string from, const std::string& to) {
    std::lock_guard lock(mutex);
    const auto it = accounts_.find(lower(from));
    if (it == accounts_.end() || accounts_.count(lower(to))) return false;
    Account moved = std::move(it->second);
    accounts_.erase(it);
    moved.userName = to;
    accounts_[lower(to)] = std::move(moved);
    for (auto& [token, issued] : accessTokens_) {
        if (issued.first == lower(from)) issued.first = lower(to);
    }
    for (auto& [token, owner] : refreshTokens_) {
        if (owner == lower(from)) owner = lower(to);
    }
    return true;
}

void Service::removeAccount(const std::string& userName) {
    std::lock_guard lock(mutex);
    accounts_.erase(lower(userName));
}

void Service::setPassword(Account& account, const std::string& password) {
    std::lock_guard lock(mutex);
    account.password = password;
    secrets_.push_back(password);
}

Json Service::cloudOptions() const {
    std::lock_guard lock(mutex);
    return cloudOptions_;
}

void Service::setCloudOptions(const Json& options) {
    std::lock_guard lock(mutex);
    for (const auto& [key, value] : options.items()) cloudOptions_[key] = value;
}

Json Service::readyMade() const {
    std::lock_guard lock(mutex);
    return readyMade_.is_null() ? defaultReadyMade() : readyMade_;
}

void Service::setReadyMade(Json folders) {
    std::lock_guard lock(mutex);
    readyMade_ = std::move(folders);
}

Json Service::languages() const {
    std::lock_guard lock(mutex);
    return languages_.is_null() ? defaultLanguages() : languages_;
}

void Service::setLanguages(Json records) {
    std::lock_guard lock(mutex);
    languages_ = std::move(records);
}

Service::Account* Service::find(const std::string& userName) {
    std::lock_guard lock(mutex);
    const auto it = accounts_.find(lower(userName));
    return it == accounts_.end() ? nullptr : &it->second;
}

void Service::setTokenLifetime(int seconds) {
    std::lock_guard lock(mutex);
    tokenLifetime_ = seconds;
}

void Service::expireAccessTokens() {
    std::lock_guard lock(mutex);
    for (auto& [token, issued] : accessTokens_) issued.second = 0;
}

Json Service::secrets() const {
    std::lock_guard lock(mutex);
    return secrets_;
}

void Service::reset() {
    std::lock_guard lock(mutex);
    accounts_.clear();
    accessTokens_.clear();
    refreshTokens_.clear();
    tokenLifetime_ = 3600;
    languages_ = nullptr;
    cloudOptions_ = Json::object();
    readyMade_ = nullptr;
    fixedTime_.reset();
    offset_ = 0;
}

std::string Service::newSecret(const char* prefix) {
    unsigned char bytes[24];
    RAND_bytes(bytes, sizeof bytes);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = prefix;
    for (const unsigned char b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    secrets_.push_back(out);
    return out;
}

Json Service::issueTokens(const Account& account) {
    const std::string key = lower(account.userName);
    const std::string access = newSecret("at");
    const std::string refresh = newSecret("rt");
    accessTokens_[access] = {key, now() + tokenLifetime_};
    refreshTokens_[refresh] = key;
    return Json{{"access_token", access},         {"token_type", "bearer"}, {"expires_in", tokenLifetime_},
                {"refresh_token", refresh},       {"userName", account.userName}};
}

std::pair<int, Json> Service::grant(const httplib::Params& form) {
    std::lock_guard lock(mutex);
    const std::string type = param(form, "grant_type");
    const auto account = accounts_.find(lower(param(form, "userName")));
    if (type == "password") {
        if (account == accounts_.end() || account->second.password != param(form, "password")) {
            return refused("The user name or password is incorrect.");
        }
        return {200, issueTokens(account->second)};
    }
    if (type == "refresh_token") {
        // Refresh tokens rotate: a used one is gone, as with the real service.
        const auto used = refreshTokens_.find(param(form, "refresh_token"));
        if (used == refreshTokens_.end() || account == accounts_.end() || used->second != account->first) {
            return refused("The refresh token is invalid.");
        }
        refreshTokens_.erase(used);
        return {200, issueTokens(account->second)};
    }
    return {400, Json{{"error", "unsupported_grant_type"}}};
}

Service::Account* Service::authorise(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    const std::string header = request.get_header_value("Authorization");
    if (header.rfind("Bearer ", 0) == 0) {
        const auto token = accessTokens_.find(header.substr(7));
        if (token != accessTokens_.end() && token->second.second > now()) {
            const auto account = accounts_.find(token->second.first);
            if (account != accounts_.end()) return &account->second;
        }
    }
    response.status = 401;
    response.set_content(Json{{"Message", "Authorization has been denied for this request."}}.dump(),
                         "application/json; charset=utf-8");
    return nullptr;
}

} // namespace fake
