#pragma once

#include "CloudStore.h"
#include "Recorder.h"

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fake {

// The in-memory accounts, tokens and clock of the fake web service. All members lock `mutex`.
class Service {
public:
    struct Account {
        int id = 0;
        std::string userName;
        std::string password;
        Json profile;
        CloudStore cloud;
    };

    // The account of a user name (any case), or nullptr.
    Account* find(const std::string& userName);

    // Seconds since 1970 on the service's clock (real time unless the control interface set it).
    double now() const;
    void setClock(const Json& spec);

    Account& addAccount(const std::string& userName, const std::string& password);
    void setTokenLifetime(int seconds);
    // Makes every access token issued so far lapse.
    void expireAccessTokens();
    // Every token and password the service has seen, for checks that none leaked.
    Json secrets() const;
    void reset();

    // The token endpoint's grants; the reply body and status.
    std::pair<int, Json> grant(const httplib::Params& form);
    // The account of a valid bearer token, or nullptr after writing the 401 reply.
    Account* authorise(const httplib::Request& request, httplib::Response& response);

    mutable std::recursive_mutex mutex;

private:
    Json issueTokens(const Account& account);
    std::string newSecret(const char* prefix);

    std::map<std::string, Account> accounts_;   // by user name in lower case
    std::map<std::string, std::pair<std::string, double>> accessTokens_;  // token → (user key, expiry)
    std::map<std::string, std::string> refreshTokens_;                      // unused token → user key
    std::vector<std::string> secrets_;
    int tokenLifetime_ = 3600;
    int nextAccountId_ = 1001;
    std::optional<double> fixedTime_;
    double offset_ = 0;
};

// What the PDF web methods received, for the control interface.
class PdfLog {
public:
    void record(Json entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    Json list() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        entries_ = Json::array();
    }

private:
    mutable std::mutex mutex_;
    Json entries_ = Json::array();
};

// application/x-www-form-urlencoded as browsers send it ("+" a blank, "%HH" a byte).
httplib::Params parseFormBody(const std::string& body);

void installApiRoutes(httplib::Server& server, Service& service);
void installCloudRoutes(httplib::Server& server, Service& service);
// The "second device": the same cloud operations through the control interface.
Json applyCloudOperation(Service& service, const Json& spec);
void installPdfRoutes(httplib::Server& server, PdfLog& log);
// `connections` gives each front's count of accepted connections.
void installControl(httplib::Server& server, Service& service, Recorder& recorder, class Faults& faults,
                    PdfLog& pdfLog, const Json& ports, std::function<Json()> connections);

} // namespace fake
