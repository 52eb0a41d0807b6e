#pragma once

#include "CloudStore.h"
#include "Recorder.h"

#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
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
        std::optional<std::string> photo;   // Base64, as the image routes answer it
        std::optional<std::string> logo;
        CloudStore cloud;
    };

    // The account of a user name (any case), or nullptr.
    Account* find(const std::string& userName);

    // Seconds since 1970 on the service's clock (real time unless the control interface set it).
    double now() const;
    // {"now": t} stops the clock at t; {"advance": s} moves it on; {"real": true} back to real time; {"offset": s}
    // real time plus s, as a test's simulated clock reads.
    void setClock(const Json& spec);

    Account& addAccount(const std::string& userName, const std::string& password);
    // Moves the account to another user name; false when that name is taken.
    bool renameAccount(std::string from, const std::string& to);
    void removeAccount(const std::string& userName);
    void setPassword(Account& account, const std::string& password);
    // How cloud replies are shaped (control "/cloud/options"): "successForm" "true" (default), "1", "text" or
    // "absent"; "folderDeleteReply" "success" (default), "empty200", "204" or "false".
    Json cloudOptions() const;
    void setCloudOptions(const Json& options);
    // The ready-made folders in the reply's form ("Folders" entries with their "Data").
    Json readyMade() const;
    void setReadyMade(Json folders);
    // The languages on offer, each a full record with its "Translations".
    Json languages() const;
    void setLanguages(Json records);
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
    Json languages_;
    Json cloudOptions_ = Json::object();
    Json readyMade_;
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
        strict_ = false;
    }
    // In strict mode a document's members must also come in their documented order.
    void setStrict(bool strict) { strict_ = strict; }
    bool strict() const { return strict_; }

private:
    mutable std::mutex mutex_;
    Json entries_ = Json::array();
    std::atomic<bool> strict_{false};
};

// application/x-www-form-urlencoded as browsers send it ("+" a blank, "%HH" a byte).
httplib::Params parseFormBody(const std::string& body);

void installApiRoutes(httplib::Server& server, Service& service);
void installCloudRoutes(httplib::Server& server, Service& service);
// Account and profile, countries, qualifications, languages and help.
void installAccountRoutes(httplib::Server& server, Service& service);
Json defaultLanguages();
Json defaultReadyMade();
// The "second device": the same cloud operations through the control interface. Besides the create, rename, move
// and delete operations: "editDocument" {kind, id, xml, name?}, "moveAndRenameDocument" {kind, id, folderId, name},
// "moveFolder" with an optional "name", "logChange" {kind ("folder" too), id, path, action} (a raw change entry),
// and the reads "folders", "tree" and "document" {kind, id}.
Json applyCloudOperation(Service& service, const Json& spec);
void installPdfRoutes(httplib::Server& server, PdfLog& log);
class TlsFront;

// The fronts give their counts of accepted connections and resumed handshakes, and switch certificates.
void installControl(httplib::Server& server, Service& service, Recorder& recorder, class Faults& faults,
                    PdfLog& pdfLog, const Json& ports, const std::vector<std::unique_ptr<TlsFront>>& fronts);

} // namespace fake
