#pragma once

#include <nlohmann/json.hpp>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace fake {

using Json = nlohmann::ordered_json;

// One request exactly as its bytes arrived, before any library decoded it.
struct RecordedRequest {
    int index = 0;
    std::string front;
    std::string raw;                 // every byte of the request
    std::string requestLine;
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order, values trimmed
    std::string body;

    std::string header(const std::string& name) const;  // first of that name, any case; empty when absent
    Json toJson() const;
};

// Splits a request head ("line CRLF headers CRLF CRLF") into the record's fields; false when malformed.
bool parseHead(const std::string& head, RecordedRequest& into);

// The parts of a multipart body: each part's raw header lines, its parsed name, filename, content type and bytes.
Json multipartParts(const std::string& contentType, const std::string& body);

class Recorder {
public:
    int add(RecordedRequest request);   // returns the index given to it
    Json list(const std::string& front) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    int next_ = 0;
};

} // namespace fake
