/*
 * Builds multipart/form-data bodies and the boundary that separates their parts. A boundary is
 * drawn from one process-wide random generator, then checked against the same files and data that
 * multipartBody() will write. The boundary must therefore be made first, from exactly the parts
 * that are sent, and passed on unchanged.
 */
#include "api/RequestBody.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>

#include <mutex>
#include <stdexcept>

namespace api {

namespace {

class BoundaryRandom {
public:
    void fill(unsigned char* out, std::size_t size) {
        // One lock covers seeding, drawing and the choice of source, since the generator's state
        // changes with each draw. A custom source runs under this lock, so it must not call
        // setBoundaryRandomSource().
        std::lock_guard lock(mutex_);
        if (source_) return source_(out, size);
        if (!seeded_) {
            mbedtls_entropy_init(&entropy_);
            mbedtls_ctr_drbg_init(&drbg_);
            static constexpr unsigned char personal[] = "multipart boundary";
            // The length leaves out the terminating zero of the literal.
            if (mbedtls_ctr_drbg_seed(&drbg_, mbedtls_entropy_func, &entropy_, personal, sizeof personal - 1) != 0)
                throw std::runtime_error("makeBoundary(): the random generator could not be seeded");
            seeded_ = true;
        }
        if (mbedtls_ctr_drbg_random(&drbg_, out, size) != 0)
            throw std::runtime_error("makeBoundary(): the random generator failed");
    }
    void setSource(RandomBytes source) {
        std::lock_guard lock(mutex_);
        source_ = std::move(source);
    }

private:
    std::mutex mutex_;
    bool seeded_ = false;
    mbedtls_entropy_context entropy_;
    mbedtls_ctr_drbg_context drbg_;
    RandomBytes source_;
};

BoundaryRandom& boundaryRandom() {
    // Never destroyed: a request may still be built while the process ends.
    static auto* random = new BoundaryRandom();
    return *random;
}

} // namespace

void setBoundaryRandomSource(RandomBytes source) { boundaryRandom().setSource(std::move(source)); }

std::string makeBoundary() {
    unsigned char bytes[16];
    boundaryRandom().fill(bytes, sizeof bytes);
    static constexpr char hex[] = "0123456789abcdef";
    // 27 dashes and two digits for each of the 16 bytes make 59 characters, within the 70 that
    // multipart allows. A byte 0x3f adds "3f".
    std::string out(27, '-');
    for (const unsigned char b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string makeBoundary(const FileParts& files, const platform::Json& data) {
    // Searches each value in the JSON form that multipartBody() writes, so the text checked is the
    // text sent.
    const auto holds = [&](const std::string& line) {
        for (const auto& part : files)
            if (part && part->content.find(line) != std::string::npos) return true;
        if (data.is_object())
            for (const auto& [name, value] : data.items())
                if (platform::writeJson(value).find(line) != std::string::npos) return true;
        return false;
    };
    // A test source has to change its bytes after a collision, or the drawing below never ends.
    std::string boundary = makeBoundary();
    while (holds("--" + boundary)) boundary = makeBoundary();
    return boundary;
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
        // Escaping CR and LF keeps a content type from starting a header line of its own.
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
    // With no files and no members the body stays empty, without even a closing line.
    if (!body.empty()) body += "--" + boundary + "--\r\n";
    return body;
}

} // namespace api
