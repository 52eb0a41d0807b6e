#include "Recorder.h"

#include "Base64.h"

#include <algorithm>
#include <cctype>

namespace fake {
namespace {

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

// The value of a parameter such as name="x" in a Content-Disposition line, read up to the next quote.
std::string parameter(const std::string& line, const std::string& key) {
    const std::string marker = key + "=\"";
    auto at = line.find("; " + marker);
    if (at == std::string::npos) return {};
    at += 2 + marker.size();
    const auto end = line.find('"', at);
    return end == std::string::npos ? std::string() : line.substr(at, end - at);
}

} // namespace

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [n, v] : headers) {
        if (equalsIgnoringCase(n, name)) return v;
    }
    return {};
}

Json RecordedRequest::toJson() const {
    Json headerList = Json::array();
    for (const auto& [n, v] : headers) headerList.push_back(Json::array({n, v}));
    Json out = {{"index", index},   {"front", front},          {"requestLine", requestLine},
                {"method", method}, {"target", target},        {"headers", headerList},
                {"body", base64Encode(body)}, {"raw", base64Encode(raw)}};
    const std::string type = header("Content-Type");
    if (type.rfind("multipart/form-data", 0) == 0) out["parts"] = multipartParts(type, body);
    return out;
}

bool parseHead(const std::string& head, RecordedRequest& into) {
    const auto lines = splitLines(head);
    if (lines.empty()) return false;
    into.requestLine = lines[0];
    const auto firstBlank = lines[0].find(' ');
    const auto lastBlank = lines[0].rfind(' ');
    if (firstBlank == std::string::npos || lastBlank == firstBlank) return false;
    into.method = lines[0].substr(0, firstBlank);
    into.target = lines[0].substr(firstBlank + 1, lastBlank - firstBlank - 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const auto colon = lines[i].find(':');
        if (colon == std::string::npos) return false;
        into.headers.emplace_back(lines[i].substr(0, colon), trim(lines[i].substr(colon + 1)));
    }
    return true;
}

Json multipartParts(const std::string& contentType, const std::string& body) {
    Json parts = Json::array();
    const auto at = contentType.find("boundary=");
    if (at == std::string::npos) return parts;
    const std::string delimiter = "--" + contentType.substr(at + 9);
    std::size_t position = body.find(delimiter);
    while (position != std::string::npos) {
        position += delimiter.size();
        if (body.compare(position, 2, "--") == 0) break;  // closing line
        if (body.compare(position, 2, "\r\n") != 0) break;
        position += 2;
        const auto headEnd = body.find("\r\n\r\n", position);
        if (headEnd == std::string::npos) break;
        const auto next = body.find("\r\n" + delimiter, headEnd + 4);
        if (next == std::string::npos) break;
        Json part;
        Json lines = Json::array();
        for (const auto& line : splitLines(body.substr(position, headEnd - position))) {
            lines.push_back(line);
            if (line.rfind("Content-Disposition:", 0) == 0) {
                part["name"] = parameter(line, "name");
                if (line.find("; filename=\"") != std::string::npos) part["filename"] = parameter(line, "filename");
            } else if (line.rfind("Content-Type:", 0) == 0) {
                part["contentType"] = trim(line.substr(13));
            }
        }
        part["headerLines"] = lines;
        part["data"] = base64Encode(body.substr(headEnd + 4, next - headEnd - 4));
        parts.push_back(part);
        position = next + 2;
    }
    return parts;
}

int Recorder::add(RecordedRequest request) {
    std::lock_guard lock(mutex_);
    request.index = next_++;
    requests_.push_back(std::move(request));
    return requests_.back().index;
}

Json Recorder::list(const std::string& front) const {
    std::lock_guard lock(mutex_);
    Json out = Json::array();
    for (const auto& r : requests_) {
        if (front.empty() || r.front == front) out.push_back(r.toJson());
    }
    return out;
}

void Recorder::clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    next_ = 0;
}

} // namespace fake
