/*
 * Fixes the exact text the JSON writer produces and what the parser and the loose readers make of
 * good, odd and oversized input. Writer results are compared with hand-written text where the
 * format is the project's own, and with the library's dump elsewhere. Parser tests go through
 * parseJson and check either the value written back or the JsonError thrown. The last tests read
 * members of a parsed object through the conversion helpers, where a wrong kind gives a fallback
 * and does not throw.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using platform::Json;

// Members come out in insertion order, not sorted: zeta stays ahead of alpha. Whole doubles lose
// their fraction up to and including 2^53 (9007199254740992), while 2^54 is written with an
// exponent and 17 digits. NaN and infinity have no JSON form and become null, and negative zero
// loses its sign.
TEST(Json, WriterIsCompactOrderedAndIntegralises) {
    Json v = Json::object();
    v["zeta"] = 3.0;
    v["alpha"] = 0.1;
    v["big"] = 1e21;
    v["neg"] = -0.0;
    v["nan"] = std::nan("");
    v["inf"] = std::numeric_limits<double>::infinity();
    v["list"] = Json::array({1.5, 2.0, "é"});
    v["edge"] = 9007199254740992.0;
    v["beyond"] = 18014398509481984.0;
    EXPECT_EQ(platform::writeJson(v),
              R"({"zeta":3,"alpha":0.1,"big":1e+21,"neg":0,"nan":null,"inf":null,"list":[1.5,2,"é"],)"
              R"("edge":9007199254740992,"beyond":1.8014398509481984e+16})");
    // The invalid byte 0xFF becomes U+FFFD, the three bytes EF BF BD. The literals are split
    // before b because a hex escape would otherwise take the b in as another digit.
    EXPECT_EQ(platform::writeJson(Json("a\xff" "b")), "\"a\xEF\xBF\xBD" "b\"");
}

// The writer copies ordinary bytes in runs and checks UTF-8 itself; the library's own compact dump (raw UTF-8,
// invalid sequences replaced) is the reference for every text, as a value and as a member name.
TEST(Json, WriterWritesTextsAsTheLibraryDumpDoes) {
    // An indent of -1 asks for the compact form, false leaves non-ASCII text unescaped, and
    // replace swaps invalid UTF-8 for U+FFFD where the default handler would throw.
    const auto reference = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
    std::vector<std::string> texts = {
        "", "plain", std::string("nul\0inside", 10), "\x01\x08\t\n\x0b\x0c\r\x1f\x7f", "\"quoted\" \\ back",
        "\xc2\x80 \xdf\xbf \xe0\xa0\x80 \xef\xbf\xbf \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf",  // first and last of each length
        "\xc0\x80", "\xc1\xbf", "\xe0\x9f\xbf", "\xed\xa0\x80", "\xed\x9f\xbf", "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80",
        "\xf5\x80\x80\x80", "\xff", "\x80", "a\xbf\xbf" "b", "\xe2\x82", "\xe2\x82" "A", "\xf0\x9f\x98", "\xe2\x82\xac\xe2",
        "ü\"\xff\n\xe2\x82\xac", std::string(600, 'x') + "\xff" + std::string(600, '\n'),
    };
    // Each special byte at each place around the eight-byte steps.
    for (const char* special : {"\"", "\\", "\x1f", "\x7f", "\xc3\xa9", "\xe2\x82\xac", "\xc3", "\x80"})
        for (std::size_t at = 0; at < 18; ++at) texts.push_back(std::string(at, 'a') + special + std::string(17 - at, 'b'));
    // Random texts over bytes near every boundary above.
    const unsigned char alphabet[] = {'a', ' ', '"', '\\', 0x00, 0x1f, 0x7f, 0x80, 0x9f, 0xa0, 0xbf, 0xc0, 0xc2,
                                      0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff};
    // The fixed seed gives the same 3000 texts in each run, so a failure can be repeated. Lengths
    // cycle from 0 to 22 bytes, which covers the empty text and runs longer than two eight-byte
    // steps.
    std::uint32_t seed = 12345;
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        for (std::size_t length = n % 23; length > 0; --length) {
            // Unsigned arithmetic wraps at 2^32 by definition. The index comes from the upper half
            // of the seed because the low bits of such a generator repeat after a short period.
            seed = seed * 1664525u + 1013904223u;
            text += static_cast<char>(alphabet[(seed >> 16) % sizeof alphabet]);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(platform::writeJson(Json(text)), reference(Json(text)));
        Json object = Json::object();
        // The text serves as member name and as array element at once, and again as the value of a
        // second member, so a wrong end of a name or value would also spoil what follows it.
        object[text] = Json::array({text, 1});
        object["after"] = text;
        EXPECT_EQ(platform::writeJson(object), reference(object));
    }
}

TEST(Json, WriterWritesEveryOtherKindAsTheLibraryDumpDoes) {
    const Json v = Json::array({Json::object(), Json::array(), true, false, nullptr, 0, -1,
                                std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                                std::numeric_limits<std::uint64_t>::max(), Json::object({{"a", Json::array({Json::object()})}}),
                                Json::binary({1, 2, 3})});
    EXPECT_EQ(platform::writeJson(v), v.dump(-1, ' ', false, Json::error_handler_t::replace));
    // Doubles need hand-written text, since the library dump would give -2.0 and -0.0 here. The
    // last literal, 2^53 + 1, has no double of its own and is already rounded to 9007199254740992
    // by the compiler.
    EXPECT_EQ(platform::writeJson(Json::array({0.5, -2.0, 1e300, -0.0, 9007199254740993.0})),
              "[0.5,-2,1e+300,0,9007199254740992]");
}

TEST(Json, ParserKeepsOrderAndLastDuplicateAtFirstPosition) {
    const Json v = platform::parseJson(R"({"b":1,"a":2,"b":3})");
    // A repeated name replaces the value but keeps its first place: b holds 3 and still precedes
    // a.
    EXPECT_EQ(platform::writeJson(v), R"({"b":3,"a":2})");
}

TEST(Json, ParserErrorsCarryOffsetAndSizeLimit) {
    try {
        platform::parseJson(R"({"a": tru})");
        FAIL();
    } catch (const platform::JsonError& e) {
        // The bad token starts at offset 6, after the five bytes of {"a": and a space, so the
        // reported offset must not point before it.
        EXPECT_GT(e.offset(), 5u);
        EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos);
    }
    // The text is 101 bytes against a limit of 50; leading blanks count towards the size.
    EXPECT_THROW(platform::parseJson(std::string(100, ' ') + "1", 50), platform::JsonError);
    EXPECT_THROW(platform::parseJson("[1e400]"), platform::JsonError);  // beyond a double
    // Repeats open, then inner, then the matching number of close, so the depth of the text equals
    // levels.
    const auto nested = [](std::size_t levels, const char* open, const char* inner, const char* close) {
        std::string text;
        for (std::size_t i = 0; i < levels; ++i) text += open;
        text += inner;
        for (std::size_t i = 0; i < levels; ++i) text += close;
        return text;
    };
    EXPECT_NO_THROW(platform::parseJson(nested(platform::kMaxJsonDepth, "[", "1", "]")));
    // The innermost value is a string full of brackets and an escaped quote. With the containers
    // already at the limit, a depth count that looked inside strings, or ended the string at the
    // escaped quote, would reject it.
    EXPECT_NO_THROW(platform::parseJson(nested(platform::kMaxJsonDepth, "{\"a\":", "\"[[[{\\\"[\"", "}")));
    EXPECT_THROW(platform::parseJson(nested(platform::kMaxJsonDepth + 1, "[", "1", "]")), platform::JsonError);
    // Far beyond the limit the parser must still answer with JsonError and not exhaust the stack.
    EXPECT_THROW(platform::parseJson(nested(100000, "{\"a\":", "1", "}")), platform::JsonError);
    // A text exactly as long as the limit is accepted.
    EXPECT_EQ(platform::parseJson("[1]", 3), Json::array({1}));
}

TEST(Json, LooseReading) {
    const Json v = platform::parseJson(
        R"({"i":7,"f":-3.9,"big":4294967301,"t":true,"s":"12","n":null,"huge":1e300,"id":9007199254740993})");
    using platform::member;
    EXPECT_TRUE(member(v, "missing").is_null());
    EXPECT_TRUE(member(Json::array(), "i").is_null());
    EXPECT_EQ(platform::asInt(member(v, "i")), 7);
    EXPECT_EQ(platform::asInt(member(v, "f")), -3);
    // 4294967301 is 2^32 + 5, and asInt keeps the low 32 bits, giving 5. asInt64 below does not
    // wrap in this way: 1e300 is held at the largest value.
    EXPECT_EQ(platform::asInt(member(v, "big")), 5);
    EXPECT_EQ(platform::asInt(member(v, "t")), 1);
    EXPECT_EQ(platform::asInt(member(v, "s"), -1), -1); // numeric text only through asString + parseInt
    EXPECT_EQ(platform::asInt(member(v, "n"), 9), 9);
    EXPECT_EQ(platform::asInt(member(v, "huge")), 0);
    EXPECT_EQ(platform::asInt64(member(v, "big")), 4294967301);
    EXPECT_EQ(platform::asInt64(member(v, "huge")), std::numeric_limits<std::int64_t>::max());
    // This is 2^53 + 1, which a double cannot hold, so the parser has to keep whole numbers as
    // integers for it to survive here and in asString.
    EXPECT_EQ(platform::asInt64(member(v, "id")), 9007199254740993);
    EXPECT_EQ(platform::asDouble(member(v, "f")), -3.9);
    EXPECT_EQ(platform::asDouble(member(v, "s"), 0.5), 0.5);
    EXPECT_EQ(platform::asString(member(v, "s")), "12");
    EXPECT_EQ(platform::asString(member(v, "f")), "-3.9");
    EXPECT_EQ(platform::asString(member(v, "id")), "9007199254740993");
    EXPECT_EQ(platform::asString(member(v, "t")), "true");
    EXPECT_EQ(platform::asString(member(v, "n")), std::nullopt);
    EXPECT_EQ(platform::asString(member(v, "missing")), std::nullopt);
}

TEST(Json, TruthAndLooseEquality) {
    EXPECT_TRUE(platform::isTruthy(Json(true)));
    EXPECT_TRUE(platform::isTruthy(Json(2)));
    EXPECT_TRUE(platform::isTruthy(Json(-0.5)));
    EXPECT_FALSE(platform::isTruthy(Json(0)));
    // No string is converted for this test of truth, so even the text "true" counts as false.
    EXPECT_FALSE(platform::isTruthy(Json("true")));
    EXPECT_FALSE(platform::isTruthy(Json()));
    EXPECT_FALSE(platform::isTruthy(Json(std::nan(""))));

    EXPECT_TRUE(platform::looseEquals(Json(3), Json(3.0)));
    EXPECT_TRUE(platform::looseEquals(Json("a"), Json("a")));
    EXPECT_TRUE(platform::looseEquals(Json(), Json()));
    EXPECT_FALSE(platform::looseEquals(Json(1), Json(true)));
    EXPECT_FALSE(platform::looseEquals(Json("3"), Json(3)));
    // Two separate containers compare unequal even when both are empty, whereas scalars compare by
    // value without conversion between strings, booleans and numbers.
    EXPECT_FALSE(platform::looseEquals(Json::array(), Json::array()));
    EXPECT_FALSE(platform::looseEquals(Json::object(), Json::object()));
}
