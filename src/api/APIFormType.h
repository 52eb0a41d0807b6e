#pragma once

namespace api {

// The body kinds of a request; requests compare their form type with these texts exactly.
struct APIFormType {
    static constexpr const char* XML = "XML";
    static constexpr const char* JSON = "json";
    static constexpr const char* URL_ENCODED = "urlencoded";
    static constexpr const char* MULTIPART_FORMDATA = "multipartformdata";
};

} // namespace api
