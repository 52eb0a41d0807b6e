/*
 * Checks the splitting of addresses and the encoding of form variables against inputs with known
 * results; the tests share no state.
 */
#include "platform/net/Url.h"

#include <gtest/gtest.h>

using platform::net::encodeVariables;
using platform::net::parseUrl;
using platform::net::percentEncode;

TEST(Url, ParsesTheParts) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int port;
        bool explicitPort;
        const char* target;
    };
    const Case cases[] = {
        {"https://example.com/api/x?a=1", "https", "example.com", 443, false, "/api/x?a=1"},
        {"HTTPS://localhost:8443", "https", "localhost", 8443, true, "/"},
        {"http://h?q", "http", "h", 80, false, "/?q"},
        {"h/p", "http", "h", 80, false, "/p"},
        {"https://[::1]:99/p#frag", "https", "::1", 99, true, "/p"},
        {"https://h//a//b", "https", "h", 443, false, "//a//b"},
    };
    for (const auto& c : cases) {
        const auto url = parseUrl(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme, c.scheme) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(url->explicitPort, c.explicitPort) << c.text;
        EXPECT_EQ(url->target, c.target) << c.text;
    }
}

TEST(Url, RefusesWhatItCannotTake) {
    // Ports 0 and 65536 are the nearest values outside 1 to 65535.
    for (const char* text : {"", "https://", "ftp://h/", "https://:80/", "https://h:0/", "https://h:65536/",
                             "https://h:8x/", "https://user@h/", "https://[::1/"}) {
        EXPECT_FALSE(parseUrl(text)) << text;
    }
}

TEST(Url, PercentEncodesEveryByteButTheKeptSet) {
    EXPECT_EQ(percentEncode("AZaz09-_.!*'()"), "AZaz09-_.!*'()");
    EXPECT_EQ(percentEncode("x y~/:&=+#?%"), "x%20y%7E%2F%3A%26%3D%2B%23%3F%25");
    // Encoding works on bytes: one accented letter of two UTF-8 bytes gives two escapes.
    EXPECT_EQ(percentEncode("\xC3\xA9\r\n"), "%C3%A9%0D%0A");
    EXPECT_EQ(percentEncode("1970-01-01T00:00:00.0000000Z"), "1970-01-01T00%3A00%3A00.0000000Z");
}

TEST(Url, EncodesVariablesInOrder) {
    // The & inside a name is escaped, or it would read as a separator.
    EXPECT_EQ(encodeVariables({{"a", "1"}, {"b", "x y"}, {"c&d", "="}}), "a=1&b=x%20y&c%26d=%3D");
    EXPECT_EQ(encodeVariables({}), "");
}
