#include "api/RequestBody.h"

#include "platform/Numbers.h"

#include <mbedtls/md5.h>

namespace api {

std::string makeBoundary(std::int64_t msSinceStart) {
    const std::string seconds = platform::formatNumber(double(msSinceStart) / 1000.0);
    unsigned char digest[16];
    mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(seconds.data()), seconds.size(), digest);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out(27, '-');
    for (const unsigned char b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string escapePartName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        switch (c) {
        case '"': out += "%22"; break;
        case '\r': out += "%0D"; break;
        case '\n': out += "%0A"; break;
        default: out += c;
        }
    }
    return out;
}

std::string multipartBody(const FileParts& files, const platform::Json& data, const std::string& boundary) {
    std::string body;
    for (const auto& part : files) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + escapePartName(part->name) + "\"; filename=\"" +
                escapePartName(part->fileName) + "\"\r\n";
        body += "Content-Type: " + escapePartName(part->contentType) + "\r\n\r\n";
        body += part->content;
        body += "\r\n";
    }
    if (data.is_object()) {
        for (const auto& [name, value] : data.items()) {
            body += "--" + boundary + "\r\n";
            body += "Content-Disposition: form-data; name=\"" + escapePartName(name) + "\"\r\n\r\n";
            body += platform::writeJson(value);
            body += "\r\n";
        }
    }
    if (!body.empty()) body += "--" + boundary + "--\r\n";
    return body;
}

} // namespace api
