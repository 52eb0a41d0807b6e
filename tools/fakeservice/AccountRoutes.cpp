/*
 * Registers the HTTP routes for accounts, reference lists and help on a server, answering from an
 * in-process Service. A handler typically parses the body to JSON, checks the required members,
 * acts on the account and ends with one of a few shared reply helpers. Routes for a signed-in user
 * go through a wrapper that locks the service and finds the account first. The reference list and
 * help routes need no account. Handlers keep a reference to the Service, so it must outlive the
 * server.
 */
#include "Base64.h"
#include "Service.h"

#include <ctime>

namespace fake {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

// The replies in these routes go through here, which gives them the same content type and sets the
// status explicitly.
void sendJson(httplib::Response& response, const Json& body, int status = 200) {
    response.status = status;
    response.set_content(body.dump(), kJson);
}

void succeed(httplib::Response& response) { sendJson(response, {{"Success", true}}); }

// A request the service understood but declined: 200 with `Success` false and a notice.
void decline(httplib::Response& response, const std::string& title, const std::string& details) {
    // Json::array forces a list, so the single notice arrives as an array with one object, not as
    // a bare object.
    sendJson(response, {{"Success", false}, {"Notifications", Json::array({{{"Title", title}, {"Details", details}}})}});
}

// A request the service rejects as malformed: 400 with the messages by field.
void invalid(httplib::Response& response, const std::string& field, const std::string& message) {
    // Messages are keyed by field, each with a list of texts. An empty field name is used for
    // errors that concern the request as a whole.
    sendJson(response, {{"Message", "The request is invalid."}, {"ModelState", {{field, Json::array({message})}}}}, 400);
}

// Parses with exceptions turned off. Broken JSON, as well as valid JSON that is not an object,
// comes back as null, which requireTexts() answers with a 400.
Json jsonBody(const httplib::Request& request) {
    Json parsed = Json::parse(request.body, nullptr, false);
    return parsed.is_object() ? parsed : Json();
}

// The named members must be non-empty texts; the first that is not gets the 400 reply.
bool requireTexts(const Json& body, std::initializer_list<const char*> names, httplib::Response& response) {
    if (!body.is_object()) {
        invalid(response, "", "The body is not a JSON object.");
        return false;
    }
    for (const char* name : names) {
        const auto it = body.find(name);
        // After this check a handler may read the named members with b["..."] and use them as
        // strings. On a const Json, operator[] must not be used for a key that is absent, so the
        // check has to come first.
        if (it == body.end() || !it->is_string() || it->get<std::string>().empty()) {
            invalid(response, std::string("model.") + name, std::string("The ") + name + " field is required.");
            return false;
        }
    }
    return true;
}

// Works byte by byte. The cast matters because std::tolower is undefined for negative values,
// which plain char can hold for bytes above 127.
std::string lower(std::string text) {
    for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

using Handler = std::function<void(Service::Account&, const httplib::Request&, httplib::Response&)>;

// Wraps a handler for a signed-in user. The handler is captured by value, because the returned
// function is stored in the server and outlives this call.
httplib::Server::Handler authorised(Service& service, Handler handler) {
    return [&service, handler](const httplib::Request& request, httplib::Response& response) {
        // The lock is held until the handler returns, so the account reference stays protected
        // throughout and wrapped handlers take no lock themselves.
        std::lock_guard lock(service.mutex);
        // With no account the handler is skipped and the response stays as authorise() left it.
        if (Service::Account* account = service.authorise(request, response)) handler(*account, request, response);
    };
}

// Builds the reply for the signed-in user from the account and the service's clock.
Json userInfo(const Service::Account& account, double now) {
    Json info = {{"id", account.id}, {"email", account.userName}};
    for (const char* key : {"firstName", "lastName", "coachingRole", "organisationName", "coachingQualificationId",
                            "countrycode"}) {
        // A value that is missing, or a profile that is not yet an object, becomes null, so
        // clients find each key in place whatever has been filled in.
        info[key] = account.profile.is_object() && account.profile.contains(key) ? account.profile[key] : Json();
    }
    char when[32];
    // The fraction of a second is dropped and the time is given in UTC without a zone suffix: 0
    // gives "1970-01-01T00:00:00".
    const std::time_t seconds = std::time_t(now);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", std::gmtime(&seconds));
    return {{"Success", true}, {"UserInfo", info}, {"CurrentDateTime", when}, {"Notifications", Json::array()}};
}

void installAccount(httplib::Server& server, Service& service) {
    server.Get("/api/Account/GetUserInfo", authorised(service, [&service](Service::Account& a, const httplib::Request&,
                                                                          httplib::Response& response) {
        sendJson(response, userInfo(a, service.now()));
    }));
    // Open to callers who are not signed in, since they have lost their password. Only the lookup
    // decides the reply; the handler changes no account and sends no mail.
    server.Post("/api/Account/ForgetPassword", [&service](const httplib::Request& r, httplib::Response& response) {
        const Json b = jsonBody(r);
        if (!requireTexts(b, {"Email"}, response)) return;
        if (!service.find(b["Email"])) return decline(response, "Reset Password", "No account uses this e-mail address.");
        succeed(response);
    });
    // Not wrapped by authorised(), because there is no account to sign in to yet; the handler
    // takes the lock itself after validating the body.
    server.Post("/api/Account/Register", [&service](const httplib::Request& r, httplib::Response& response) {
        const Json b = jsonBody(r);
        if (!requireTexts(b, {"Email", "UserName", "Password", "FirstName", "LastName"}, response)) return;
        // Taken before the lookup so that checking the address and adding the account form one
        // step. Otherwise two requests could both find the same address free.
        std::lock_guard lock(service.mutex);
        if (service.find(b["Email"])) {
            // A taken address is a 400 here, under the empty field name, whereas ChangeEmail
            // declines it with a 200.
            return invalid(response, "", "Email '" + b["Email"].get<std::string>() + "' is already taken.");
        }
        Service::Account& account = service.addAccount(b["Email"], b["Password"]);
        // Replaces the whole profile with three entries. The remaining fields read as null in
        // userInfo() until UpdateProfile fills them. The country code is optional and defaults to
        // null.
        account.profile = {{"firstName", b["FirstName"]}, {"lastName", b["LastName"]},
                           {"countrycode", b.value("countrycode", Json())}};
        succeed(response);
    });
    server.Post("/api/Account/ChangePassword", authorised(service, [&service](Service::Account& a,
                                                                              const httplib::Request& r,
                                                                              httplib::Response& response) {
        const Json b = jsonBody(r);
        if (!requireTexts(b, {"OldPassword", "NewPassword"}, response)) return;
        // A wrong old password is declined with status 200 and a notice; the 400 reply is kept for
        // missing or empty members.
        if (b["OldPassword"] != a.password) return decline(response, "Change password", "Incorrect password.");
        service.setPassword(a, b["NewPassword"]);
        succeed(response);
    }));
    server.Post("/api/Account/ChangeEmail", authorised(service, [&service](Service::Account& a,
                                                                           const httplib::Request& r,
                                                                           httplib::Response& response) {
        const Json b = jsonBody(r);
        if (!requireTexts(b, {"NewEmail", "CurrentEmail"}, response)) return;
        // The current address is compared without regard to letter case, so a different
        // capitalisation from the stored one is accepted.
        if (lower(b["CurrentEmail"]) != lower(a.userName)) {
            return decline(response, "Change E-Mail", "The current e-mail address does not match.");
        }
        // A false result is reported as a taken address, and this handler makes no other change to
        // the account.
        if (!service.renameAccount(a.userName, b["NewEmail"])) {
            return decline(response, "Change E-Mail", "The new e-mail address is already taken.");
        }
        succeed(response);
    }));
    server.Delete("/api/Account/Delete", authorised(service, [&service](Service::Account& a, const httplib::Request&,
                                                                        httplib::Response& response) {
        // The account may be gone after this call, so the reply is built without touching a.
        service.removeAccount(a.userName);
        succeed(response);
    }));
    // Overwrites the editable profile fields as a set; it does not merge. An optional member left
    // out of the request resets its field: the last name to "", the others to null.
    server.Post("/api/Account/UpdateProfile", authorised(service, [](Service::Account& a, const httplib::Request& r,
                                                                     httplib::Response& response) {
        const Json b = jsonBody(r);
        if (!requireTexts(b, {"FirstName"}, response)) return;
        const auto& q = b.value("QualificationId", Json());
        // Null and absent are both accepted as no qualification; texts and fractions are refused.
        // The check stands before the first write, so a request refused here leaves the profile as
        // it was.
        if (!q.is_null() && !q.is_number_integer()) return invalid(response, "model.QualificationId", "Not a number.");
        // Makes sure there is an object to write into, dropping a previous value of another type.
        if (!a.profile.is_object()) a.profile = Json::object();
        a.profile["firstName"] = b["FirstName"];
        a.profile["lastName"] = b.value("LastName", "");
        // Request and profile spell some names differently: OrganizationName is stored as
        // organisationName and CountryCode as countrycode, the keys userInfo() reads.
        a.profile["organisationName"] = b.value("OrganizationName", Json());
        a.profile["coachingQualificationId"] = q;
        a.profile["coachingRole"] = b.value("CoachingRole", Json());
        a.profile["countrycode"] = b.value("CountryCode", Json());
        succeed(response);
    }));
    // Makes an upload handler for one image member of Account. The pointer to member lets the
    // photo and the logo share the code, and it is copied into the handler, which remains valid
    // after this function returns.
    const auto upload = [&service](std::optional<std::string> Service::Account::*slot) {
        return authorised(service, [slot](Service::Account& a, const httplib::Request& r, httplib::Response& response) {
            // The image must come as a multipart part named pic. An empty part is refused like a
            // missing one, so an upload cannot be used to clear an image.
            if (!r.has_file("pic") || r.get_file_value("pic").content.empty()) {
                return invalid(response, "pic", "An image part named pic is required.");
            }
            // Stored as Base64 text because the image goes out again inside a JSON string.
            a.*slot = base64Encode(r.get_file_value("pic").content);
            succeed(response);
        });
    };
    const auto image = [&service](std::optional<std::string> Service::Account::*slot) {
        return authorised(service, [slot](Service::Account& a, const httplib::Request&, httplib::Response& response) {
            // Sends the Base64 text as a bare JSON string, or null with status 200 when nothing
            // has been uploaded.
            sendJson(response, a.*slot ? Json(*(a.*slot)) : Json());
        });
    };
    server.Post("/api/Account/UploadProfilePhoto", upload(&Service::Account::photo));
    server.Post("/api/Account/UploadLogoImage", upload(&Service::Account::logo));
    server.Get("/api/Account/GetMyProfileImage", image(&Service::Account::photo));
    // Gives the same answer as GetMyProfileImage: the photo of the signed-in account.
    server.Get("/api/Account/GetUserProfileImage", image(&Service::Account::photo));
    server.Get("/api/Account/GetLogoImage", image(&Service::Account::logo));
}

// These routes are registered without authorised(), so a client can fetch them before signing in.
void installReferenceLists(httplib::Server& server, Service& service) {
    server.Get("/api/Account/GetCountries", [](const httplib::Request&, httplib::Response& response) {
        sendJson(response, Json::array({{{"code", "GB"}, {"countrydisplay", "United Kingdom"}},
                                        {{"code", "DE"}, {"countrydisplay", "Germany"}},
                                        {{"code", "ES"}, {"countrydisplay", "Spain"}}}));
    });
    server.Get("/api/Account/CoachingQualifications", [](const httplib::Request&, httplib::Response& response) {
        // Not in display order, as the service sends it.
        sendJson(response, Json::array({{{"coachingQualification_Id", 3}, {"coachingQualification_Display", "UEFA A"},
                                         {"displayOrder", 3}},
                                        {{"coachingQualification_Id", 1}, {"coachingQualification_Display", "None"},
                                         {"displayOrder", 1}},
                                        {{"coachingQualification_Id", 2}, {"coachingQualification_Display", "UEFA B"},
                                         {"displayOrder", 2}}}));
    });
    server.Get("/api/languages", [&service](const httplib::Request& r, httplib::Response& response) {
        // A copy of the list, so erasing the translations below does not alter what the service
        // holds.
        Json list = service.languages();
        // Only the exact text "false" removes the translations. A missing parameter reads as an
        // empty string and keeps them.
        if (r.get_param_value("includeTranslations") == "false") {
            for (auto& record : list) record.erase("Translations");
        }
        sendJson(response, list);
    });
    server.Get(R"(/api/languages/(-?\d+))", [&service](const httplib::Request& r, httplib::Response& response) {
        for (const auto& record : service.languages()) {
            // Compares the id as text: 2 dumps as "2" and matches /2, but not /02. A record
            // without an Id dumps as "null", which the digits in the route cannot equal.
            if (record.value("Id", Json()).dump() == r.matches[1].str()) return sendJson(response, record);
        }
        sendJson(response, {{"Message", "No such language."}}, 404);
    });
}

void installHelp(httplib::Server& server) {
    server.Get(R"(/api/help/GetFaqs/([A-Za-z-]+))", [](const httplib::Request& r, httplib::Response& response) {
        // The language code from the path is echoed in one question, which shows a client which
        // language it asked for.
        const std::string code = r.matches[1];
        // Deliberately out of display order; the client sorts.
        sendJson(response, {{"Success", true},
                            {"Faqs", Json::array({{{"Question", "How do I sync? (" + code + ")"},
                                                   {"Answer", "<p>Sign in; it runs by itself.</p>"}, {"DisplayOrder", 2}},
                                                  {{"Question", "How do I draw a drill?"},
                                                   {"Answer", "<p>Pick a tool and <b>drag</b>.</p>"}, {"DisplayOrder", 1}}})}});
    });
    server.Post("/api/help/SendSupportEmail", [](const httplib::Request& r, httplib::Response& response) {
        // The message travels as JSON in a form part named data, not as the request body, hence
        // the multipart check before the part is read.
        if (!r.is_multipart_form_data() || !r.has_file("data")) return invalid(response, "data", "The data part is required.");
        // Unparsable text gives a discarded value instead of an exception. It is not an object, so
        // requireTexts() answers it with a 400. The message is checked only; it is neither sent on
        // nor stored.
        const Json data = Json::parse(r.get_file_value("data").content, nullptr, false);
        if (!requireTexts(data, {"MessageBody", "FromEmailAddress"}, response)) return;
        succeed(response);
    });
}

} // namespace

// Three sample languages with the same record layout. Each translates the same two text keys, 73
// and 9858, so switching language changes the wording but not the set of keys.
Json defaultLanguages() {
    const auto record = [](int id, const char* code, const char* name, const char* updated, Json translations) {
        // The default flag is derived from the id, so only the record with id 1, English, carries
        // it.
        return Json{{"Translations", std::move(translations)}, {"FlagURL", nullptr}, {"IsDeleted", false},
                    {"LastUpdatedOn", updated}, {"Id", id}, {"Code", code}, {"Name", name}, {"IsDefault", id == 1}};
    };
    const auto text = [](int key, const char* value) {
        return Json{{"Value", value}, {"Key", key}, {"Description", nullptr}};
    };
    return Json::array({record(1, "EN", "English", "2024-01-10T09:00:00", Json::array({text(73, "Cancel"), text(9858, "Log-out")})),
                        record(2, "DE", "Deutsch", "2024-02-11T10:30:00", Json::array({text(73, "Abbrechen"), text(9858, "Abmelden")})),
                        record(3, "ES", "Español", "2024-03-12T11:45:00", Json::array({text(73, "Cancelar"), text(9858, "Cerrar sesión")}))});
}

// Entry point that registers all three groups of routes on the server.
void installAccountRoutes(httplib::Server& server, Service& service) {
    installAccount(server, service);
    installReferenceLists(server, service);
    installHelp(server);
}

} // namespace fake
