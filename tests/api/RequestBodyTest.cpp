#include "api/API.h"
#include "api/APIFileUpload.h"
#include "api/RequestBody.h"

#include <gtest/gtest.h>

using platform::Json;

namespace {

TEST(RequestBody, MultipartWireFormat) {
    const std::string b = api::makeBoundary(1234);
    api::FileParts files{std::make_shared<api::APIFileUploadBase>("photo", "a.png", "image/png", std::string("\x89PNG\0", 5))};
    const std::string body = api::multipartBody(files, Json{{"Name", "Ann"}, {"n", 3}}, b);
    EXPECT_EQ(body, "--" + b + "\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"a.png\"\r\n" +
                        "Content-Type: image/png\r\n\r\n" + std::string("\x89PNG\0", 5) + "\r\n--" + b +
                        "\r\nContent-Disposition: form-data; name=\"Name\"\r\n\r\n\"Ann\"\r\n--" + b +
                        "\r\nContent-Disposition: form-data; name=\"n\"\r\n\r\n3\r\n--" + b + "--\r\n");
    EXPECT_EQ(api::multipartBody({}, nullptr, b), "");
}

TEST(RequestBody, EscapesQuotesAndLineBreaksInNames) {
    const std::string b = api::makeBoundary(0);
    api::FileParts files{std::make_shared<api::APIFileUploadBase>("f\"x", "evil\"\r\nContent-Type: text/html\r\n\r\n.drl",
                                                                  "application/octet-stream", "bytes")};
    const std::string body = api::multipartBody(files, Json{{"a\"\r\nb", 1}}, b);
    EXPECT_NE(body.find("name=\"f%22x\"; filename=\"evil%22%0D%0AContent-Type: text/html%0D%0A%0D%0A.drl\"\r\n"),
              std::string::npos);
    EXPECT_NE(body.find("name=\"a%22%0D%0Ab\"\r\n"), std::string::npos);
    EXPECT_EQ(api::escapePartName("Übung 1 (v2).drl"), "Übung 1 (v2).drl");
}

TEST(RequestBody, BoundaryIsTheDigestOfTheRunTime) {
    // MD5 of "0" and of "1.5"
    EXPECT_EQ(api::makeBoundary(0), std::string(27, '-') + "cfcd208495d565ef66e7dff9f98764da");
    EXPECT_EQ(api::makeBoundary(1500), std::string(27, '-') + "6008647277c4454cecd97d33c069f0ca");
    EXPECT_EQ(api::makeBoundary(1500).size(), 59u);
}

TEST(RequestBody, MimeTypesComeFromTheTable) {
    EXPECT_EQ(api::APIFileUpload::getMimeType("/x/IMAGE.PNG"), "image/png");
    EXPECT_EQ(api::APIFileUpload::getMimeType("/x/noext"), "application/octet-stream");
    EXPECT_EQ(api::APIFileUpload::getMimeType("/x/a.unknownext"), "application/octet-stream");
    const api::APIFileUpload part("pic", "/tmp/dir/Logo.Png", "bytes");
    EXPECT_EQ(part.fileName, "Logo.Png");
    EXPECT_EQ(part.contentType, "image/png");
}

TEST(RequestBody, DueRuleAndDates) {
    EXPECT_FALSE(api::API::isAccessTokenDue(1000, 3600, 3699));
    EXPECT_TRUE(api::API::isAccessTokenDue(1000, 3600, 3700));
    EXPECT_TRUE(api::API::isAccessTokenDue(0, 0, 0));
    EXPECT_TRUE(api::API::isAccessTokenDue(2200000000LL, 3600, 2200002700LL));  // past 2038
    const auto a = api::API::convertStringToDate("2023-04-05T10:20:30");
    EXPECT_EQ(a, api::API::convertStringToDate("2023-04-05T10:20:30.5+02:00"));
    EXPECT_EQ(utils::DateUtils::toRFC3339(a), "2023-04-05T10:20:30Z");
    EXPECT_EQ(utils::DateUtils::toRFC3339(api::API::convertStringToDate("2023-04-05")), "2023-04-05T00:00:00Z");
    EXPECT_THROW(api::API::convertStringToDate("2023-04-05T1"), std::invalid_argument);
}

} // namespace
