/*
 * Plays the two PDF conversion endpoints: it checks the posted document closely, logs it and
 * answers with the same small PDF whatever the document holds. A request passes through the
 * content type, the single form field, the JSON syntax, the shape of the document and at last its
 * images, and the first check that fails ends it with a 400 and a logged reason. The check
 * functions return a problem text, or none when all is well. The PdfLog is shared with the control
 * interface, which sets its strict mode.
 */
#include "Base64.h"
#include "Service.h"

#include <algorithm>
#include <sstream>

namespace fake {
namespace {

// A one-page PDF with a correct cross-reference table.
std::string smallPdf() {
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the position of its first byte. The header
        // line is 9 bytes long, so object 1 starts at 9.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The count includes entry 0, the head of the free list, so three objects give "0 4".
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto offset : offsets) {
        char line[32];
        // The format wants entries of exactly 20 bytes, which is why the number is padded to ten
        // digits and a space stands before the line feed: offset 9 becomes "0000000009 00000 n ".
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Every "ImageData" member at any depth must be strict Base64 of a JPEG; their sizes are collected.
std::optional<std::string> checkImages(const Json& value, Json& sizes) {
    if (value.is_array()) {
        for (const auto& item : value) {
            if (auto problem = checkImages(item, sizes)) return problem;
        }
    } else if (value.is_object()) {
        for (const auto& [name, member] : value.items()) {
            // A null picture is allowed: it falls through to the recursive call, which finds
            // nothing to check in it.
            if (name == "ImageData" && !member.is_null()) {
                if (!member.is_string()) return "ImageData is not a text";
                const auto bytes = base64DecodeStrict(member.get<std::string>());
                if (!bytes) return "ImageData is not strict Base64";
                // A JPEG starts with FF D8 and ends with FF D9. The size test comes first, so that
                // the two markers can't overlap and the position size() - 2 stays in range.
                if (bytes->size() < 4 || bytes->compare(0, 2, "\xFF\xD8") != 0 ||
                    bytes->compare(bytes->size() - 2, 2, "\xFF\xD9") != 0) {
                    return "ImageData is not a JPEG image";
                }
                // The decoded size in bytes, in the order the pictures are met, not the length of
                // the Base64 text.
                sizes.push_back(bytes->size());
            } else if (auto problem = checkImages(member, sizes)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

// What hasType() can tell apart. TEXTS is a list of strings, while DRILLS is a list whose objects
// checkShape() examines one by one.
enum class Type { TEXT, NUMBER, BOOLEAN, TEXTS, DRILLS };
struct Member {
    const char* name;
    Type type;
};

// The documents' members in the order the application writes them.
const std::vector<Member> kSessionDocument = {
    {"SessionObjective", Type::TEXT}, {"SessionDuration", Type::TEXT}, {"SessionLevel", Type::TEXT},
    {"ImageWidth", Type::NUMBER},     {"PartialColors", Type::BOOLEAN}, {"ID", Type::TEXT},
    {"SessionDate", Type::TEXT},      {"SessionTime", Type::TEXT},     {"Drills", Type::DRILLS},
    {"ImageHeight", Type::NUMBER},    {"LanguageCode", Type::TEXT},    {"LayoutNo", Type::NUMBER},
    {"SessionSession", Type::TEXT},   {"SessionTitle", Type::TEXT},    {"UserID", Type::NUMBER}};
// The members of each entry in a session's "Drills"; a drill document's single entry follows the
// longer kDrillPage instead.
const std::vector<Member> kSessionDrill = {{"Title", Type::TEXT},       {"ImageData", Type::TEXT},
                                           {"Progression", Type::TEXT}, {"Objective", Type::TEXT},
                                           {"CoachingPoints", Type::TEXT}, {"Description", Type::TEXT}};
const std::vector<Member> kDrillDocument = {{"Drills", Type::DRILLS}};
const std::vector<Member> kDrillPage = {
    {"TrainingObjective", Type::TEXT},   {"MatchNotes", Type::TEXT},          {"TrainingCoachingPoints", Type::TEXT},
    {"MatchDate", Type::TEXT},           {"TrainingDuration", Type::TEXT},    {"Title", Type::TEXT},
    {"MatchSubs", Type::TEXTS},          {"MatchTime", Type::TEXT},           {"TrainingDescription", Type::TEXT},
    {"TrainingMeasurement", Type::TEXT}, {"ImageData", Type::TEXT},           {"PartialColors", Type::BOOLEAN},
    {"ID", Type::TEXT},                  {"TrainingLevel", Type::TEXT},       {"MatchVenue", Type::TEXT},
    {"TrainingPlayers", Type::TEXT},     {"MatchCoach", Type::TEXT},          {"TrainingProgression", Type::TEXT},
    {"LanguageCode", Type::TEXT},        {"MatchLineUp", Type::TEXTS},        {"MatchOpposition", Type::TEXT},
    {"TrainingDate", Type::TEXT},        {"TrainingMode", Type::BOOLEAN},     {"MatchFormation", Type::TEXT},
    {"UserID", Type::NUMBER},            {"TrainingTime", Type::TEXT}};

bool hasType(const Json& value, Type type) {
    switch (type) {
    case Type::TEXT: return value.is_string() || value.is_null(); // a missing text is sent as null
    case Type::NUMBER: return value.is_number();
    case Type::BOOLEAN: return value.is_boolean();
    // Just the array itself is tested here; its elements are left to checkShape().
    case Type::DRILLS: return value.is_array();
    case Type::TEXTS:
        return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_string(); });
    }
    return false;
}

// Exactly the expected members with their types (and, when strict, in order); the drills array's objects are
// checked against `drill`.
std::optional<std::string> checkShape(const Json& object, const std::vector<Member>& members,
                                      const std::vector<Member>& drill, bool strict, const std::string& where) {
    if (!object.is_object()) return where + " is not an object";
    // Names in a JSON object are unique, so an equal count together with the lookup below proves
    // that none is missing: 14 members of a session document already fail against 15. It also
    // keeps members[index] in range.
    if (object.size() != members.size()) {
        return where + " has " + std::to_string(object.size()) + " members, not " + std::to_string(members.size());
    }
    std::size_t index = 0;
    for (const auto& [name, value] : object.items()) {
        // Compares position by position as Json iterates, so the order test needs a Json type that
        // keeps members as they came in.
        if (strict && name != members[index].name) {
            return where + ": member " + std::to_string(index + 1) + " is " + name + ", not " + members[index].name;
        }
        ++index;
        const auto it = std::find_if(members.begin(), members.end(), [&](const Member& m) { return name == m.name; });
        if (it == members.end()) return where + ": unexpected member " + name;
        if (!hasType(value, it->type)) return where + ": " + name + " has the wrong type";
        if (it->type == Type::DRILLS) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                // Drills hold no drills of their own, hence the empty list for the next level. The
                // index goes into the problem text: a first drill that begins with ImageData is
                // reported in strict mode as "Drills[0]: member 1 is ImageData, not Title".
                const auto problem = checkShape(value[i], drill, {}, strict, name + "[" + std::to_string(i) + "]");
                if (problem) return problem;
            }
        }
    }
    return std::nullopt;
}

// Anything but SessionToPDF is taken as a drill. A session may have any number of drills, even
// none.
std::optional<std::string> checkDocument(const std::string& method, const Json& document, bool strict) {
    if (method == "SessionToPDF") return checkShape(document, kSessionDocument, kSessionDrill, strict, "JsonData");
    if (auto problem = checkShape(document, kDrillDocument, kDrillPage, strict, "JsonData")) return problem;
    // Reading "Drills" without a test is sound only after checkShape() has proved that it is there
    // and is an array.
    if (document["Drills"].size() != 1) return std::string("JsonData: Drills must hold exactly one drill");
    return std::nullopt;
}

} // namespace

// The handlers keep a reference to the log, so it must outlive the server.
void installPdfRoutes(httplib::Server& server, PdfLog& log) {
    for (const char* method : {"SessionToPDF", "DrillToPDF"}) {
        const std::string path = std::string("/VL/WebServices4.0/json.asmx/") + method;
        // Read through a content reader: the library refuses form bodies above 8 KB otherwise, and a document
        // with its pictures is far larger.
        server.Post(path, [&log, method](const httplib::Request& request, httplib::Response& response,
                                         const httplib::ContentReader& reader) {
            std::string body;
            // The body arrives in pieces, which are joined before the form is parsed; returning
            // true asks for the next one.
            reader([&body](const char* data, std::size_t length) {
                body.append(data, length);
                return true;
            });
            // Each refusal goes both to the client and into the log, so a test can read the reason
            // afterwards.
            auto refuse = [&](const std::string& why) {
                response.status = 400;
                response.set_content(why, "text/plain");
                log.record({{"method", method}, {"error", why}});
            };
            // A prefix test, so parameters such as "; charset=UTF-8" may follow the type.
            if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) {
                return refuse("the content type is not a form");
            }
            const auto form = parseFormBody(body);
            if (form.size() != 1 || form.begin()->first != "JsonData") return refuse("exactly one field JsonData is expected");
            // With exceptions switched off, bad syntax gives a discarded value. That is no object
            // either, so the next line refuses it too.
            const Json document = Json::parse(form.begin()->second, nullptr, false);
            if (!document.is_object()) return refuse("JsonData is not a JSON object");
            // The strict flag is read for each request, so a change of mode applies from the next
            // document on.
            if (auto problem = checkDocument(method, document, log.strict())) return refuse(*problem);
            Json sizes = Json::array();
            if (auto problem = checkImages(document, sizes)) return refuse(*problem);
            log.record({{"method", method}, {"document", document}, {"imageSizes", sizes}});
            response.set_content(smallPdf(), "application/pdf");
        });
        // Without these handlers the library would answer 404 to the other methods, as if the path
        // didn't exist.
        const auto postOnly = [](const httplib::Request&, httplib::Response& response) {
            response.status = 405;
            response.set_content("POST only", "text/plain");
        };
        server.Get(path, postOnly);
        server.Put(path, postOnly);
        server.Delete(path, postOnly);
    }
}

} // namespace fake
