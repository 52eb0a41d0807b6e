/*
 * Covers the multipart body byte for byte, the boundary that separates its parts, and the small
 * helpers around requests: MIME lookup, the token renewal rule and date parsing. The boundary is
 * drawn first and handed to the body builder, so its choice has to take the content into account
 * beforehand. One test replaces the random source to make a collision happen on demand.
 */
#include "api/API.h"
#include "api/APIFileUpload.h"
#include "api/RequestBody.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using platform::Json;

namespace {

TEST(RequestBody, MultipartWireFormat) {
    const std::string b = api::makeBoundary();
    // The explicit length of 5 keeps the trailing zero byte, which a plain C string would lose;
    // the body must carry binary content whole.
    api::FileParts files{std::make_shared<api::APIFileUploadBase>("photo", "a.png", "image/png", std::string("\x89PNG\0", 5))};
    const std::string body = api::multipartBody(files, Json{{"Name", "Ann"}, {"n", 3}}, b);
    // Files come before the data fields. Field values are written as JSON, so the string keeps its
    // quotes ("Ann") while the number stands bare.
    EXPECT_EQ(body, "--" + b + "\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"a.png\"\r\n" +
                        "Content-Type: image/png\r\n\r\n" + std::string("\x89PNG\0", 5) + "\r\n--" + b +
                        "\r\nContent-Disposition: form-data; name=\"Name\"\r\n\r\n\"Ann\"\r\n--" + b +
                        "\r\nContent-Disposition: form-data; name=\"n\"\r\n\r\n3\r\n--" + b + "--\r\n");
    // With no files and no data there is not even a closing boundary line.
    EXPECT_EQ(api::multipartBody({}, nullptr, b), "");
}

TEST(RequestBody, EscapesQuotesAndLineBreaksInNames) {
    const std::string b = api::makeBoundary();
    // Left as they are, the quote would end the quoted name and the line break would start a new
    // header line. They become %22, %0D and %0A, so the whole name stays inside one header.
    api::FileParts files{std::make_shared<api::APIFileUploadBase>("f\"x", "evil\"\r\nContent-Type: text/html\r\n\r\n.drl",
                                                                  "application/octet-stream", "bytes")};
    const std::string body = api::multipartBody(files, Json{{"a\"\r\nb", 1}}, b);
    EXPECT_NE(body.find("name=\"f%22x\"; filename=\"evil%22%0D%0AContent-Type: text/html%0D%0A%0D%0A.drl\"\r\n"),
              std::string::npos);
    EXPECT_NE(body.find("name=\"a%22%0D%0Ab\"\r\n"), std::string::npos);
    // Spaces, parentheses and non-ASCII letters pass through unchanged.
    EXPECT_EQ(api::escapePartName("Übung 1 (v2).drl"), "Übung 1 (v2).drl");
}

TEST(RequestBody, BoundariesAreRandomAndAvoidThePartsContent) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string b = api::makeBoundary();
        // 27 hyphens and 32 hex digits, the latter from 16 random bytes, make 59 characters.
        EXPECT_EQ(b.size(), 59u);
        EXPECT_EQ(b.substr(0, 27), std::string(27, '-'));
        EXPECT_EQ(b.find_first_not_of("0123456789abcdef", 27), std::string::npos) << b;
        seen.insert(b);
    }
    EXPECT_EQ(seen.size(), 50u);

    // A source that repeats one draw before giving another: a part that holds the first boundary's line
    // makes the second one drawn.
    int draws = 0;
    // The guard is declared after draws, so it is destroyed first and the lambda's reference
    // outlives it.
    const auto source = testsupport::ScopedHook::viaSetter(&api::setBoundaryRandomSource,
                                                           [&draws](unsigned char* out, std::size_t size) {
                                                               std::memset(out, draws++ < 2 ? 0xAB : 0xCD, size);
                                                           });
    const std::string first = api::makeBoundary();
    const api::FileParts files{std::make_shared<api::APIFileUploadBase>("f", "a.txt", "text/plain", "x\r\n--" + first + "\r\ny")};
    // The first call used draw 0. This one gets the same bytes from draw 1, finds that boundary in
    // the file's content and draws again, which gives 0xCD and a total of three draws.
    const std::string picked = api::makeBoundary(files, Json{{"data", "plain"}});
    const auto repeated = [](const char* pair) {
        std::string hex(27, '-');
        for (int i = 0; i < 16; ++i) hex += pair;
        return hex;
    };
    EXPECT_EQ(first, repeated("ab"));
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(picked, repeated("cd"));
    const std::string body = api::multipartBody(files, Json{{"data", "plain"}}, picked);
    EXPECT_EQ(body.find("--" + picked + "\r\n"), 0u);
}

TEST(RequestBody, MimeTypesComeFromTheTable) {
    // The extension is matched without regard to case; a missing or unlisted one gives the generic
    // binary type.
    EXPECT_EQ(api::APIFileUpload::getMimeType("/x/IMAGE.PNG"), "image/png");
    EXPECT_EQ(api::APIFileUpload::getMimeType("/x/noext"), "application/octet-stream");
    EXPECT_EQ(api::APIFileUpload::getMimeType("/x/a.unknownext"), "application/octet-stream");
    const api::APIFileUpload part("pic", "/tmp/dir/Logo.Png", "bytes");
    EXPECT_EQ(part.fileName, "Logo.Png");
    EXPECT_EQ(part.contentType, "image/png");
}

TEST(RequestBody, DueRuleAndDates) {
    // A token issued at 1000 for 3600 seconds ends at 4600 and is due from 3700 on, 900 seconds
    // early. The boundary second itself counts as due.
    EXPECT_FALSE(api::API::isAccessTokenDue(1000, 3600, 3699));
    EXPECT_TRUE(api::API::isAccessTokenDue(1000, 3600, 3700));
    EXPECT_TRUE(api::API::isAccessTokenDue(0, 0, 0));
    EXPECT_TRUE(api::API::isAccessTokenDue(2200000000LL, 3600, 2200002700LL));  // past 2038
    const auto a = api::API::convertStringToDate("2023-04-05T10:20:30");
    // The fraction and the zone offset are dropped, not applied: both strings give 10:20:30.
    EXPECT_EQ(a, api::API::convertStringToDate("2023-04-05T10:20:30.5+02:00"));
    EXPECT_EQ(utils::DateUtils::toRFC3339(a), "2023-04-05T10:20:30Z");
    EXPECT_EQ(utils::DateUtils::toRFC3339(api::API::convertStringToDate("2023-04-05")), "2023-04-05T00:00:00Z");
    EXPECT_THROW(api::API::convertStringToDate("2023-04-05T1"), std::invalid_argument);
}

} // namespace
