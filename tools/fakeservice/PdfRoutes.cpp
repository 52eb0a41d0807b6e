#include "Base64.h"
#include "Service.h"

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
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto offset : offsets) {
        char line[32];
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
            if (name == "ImageData" && !member.is_null()) {
                if (!member.is_string()) return "ImageData is not a text";
                const auto bytes = base64DecodeStrict(member.get<std::string>());
                if (!bytes) return "ImageData is not strict Base64";
                if (bytes->size() < 4 || bytes->compare(0, 2, "\xFF\xD8") != 0 ||
                    bytes->compare(bytes->size() - 2, 2, "\xFF\xD9") != 0) {
                    return "ImageData is not a JPEG image";
                }
                sizes.push_back(bytes->size());
            } else if (auto problem = checkImages(member, sizes)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

} // namespace

void installPdfRoutes(httplib::Server& server, PdfLog& log) {
    for (const char* method : {"SessionToPDF", "DrillToPDF"}) {
        const std::string path = std::string("/VL/WebServices4.0/json.asmx/") + method;
        server.Post(path, [&log, method](const httplib::Request& request, httplib::Response& response) {
            auto refuse = [&](const std::string& why) {
                response.status = 400;
                response.set_content(why, "text/plain");
                log.record({{"method", method}, {"error", why}});
            };
            if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) {
                return refuse("the content type is not a form");
            }
            const auto form = parseFormBody(request.body);
            if (form.size() != 1 || form.begin()->first != "JsonData") return refuse("exactly one field JsonData is expected");
            const Json document = Json::parse(form.begin()->second, nullptr, false);
            if (!document.is_object()) return refuse("JsonData is not a JSON object");
            Json sizes = Json::array();
            if (auto problem = checkImages(document, sizes)) return refuse(*problem);
            log.record({{"method", method}, {"document", document}, {"imageSizes", sizes}});
            response.set_content(smallPdf(), "application/pdf");
        });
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
