/*
 * Checks and parses JSON text, writes values back compactly, and reads loosely typed values as
 * numbers, strings or truth values. Parsing passes two guards first, size and then nesting depth,
 * and turns the library's exceptions into JsonError. Writing walks the value recursively and
 * appends to a single string, handing the cases it does not format itself to the library's
 * serializer, which appends to that same string. The reading helpers test the stored type and
 * return the caller's default, an absent value or false when no conversion fits.
 */
#include "platform/Json.h"

#include "platform/Numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace platform {
namespace {

// Every whole number up to this size is exact in a double; beyond it neighbouring doubles are more
// than 1 apart.
constexpr double kTwo53 = 9007199254740992.0;

constexpr char kHex[] = "0123456789abcdef";

// 0: copied as it is; 1: written as an escape; 2: first byte of a multi-byte sequence, or not UTF-8.
constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int c = 0; c < 0x20; ++c) kinds[c] = 1;
    kinds['"'] = kinds['\\'] = 1;
    for (int c = 0x80; c < 0x100; ++c) kinds[c] = 2;
    return kinds;
}();

// The length of the well-formed UTF-8 sequence starting at s[i] (a byte >= 0x80), or 0: no overlong forms, no
// surrogates, nothing above U+10FFFF.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned lead = at(0);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte's bounds carry the special cases: E0 80 80 would be an overlong form and
        // fails because 80 is below A0, while ED A0 80 would be a surrogate and fails because A0
        // is above 9F.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length test must come first, since it keeps at(1) and the loop below from reading past
    // the end of a truncated sequence.
    if (s.size() - i < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((at(k) & 0xC0) != 0x80) return 0;
    return length;
}

// Where the run of bytes from s[i] that are copied as they are ends, eight at a time while none of the eight is a
// control character, a quote, a backslash or a byte >= 0x80.
std::size_t ordinaryRunEnd(std::string_view s, std::size_t i) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    // Subtracting 1 from a zero byte borrows into its top bit, and ~w drops bytes whose top bit
    // was already set. XOR with a repeated character turns each byte equal to it into zero, so the
    // same test finds quotes and backslashes.
    const auto hasZeroByte = [&](std::uint64_t w) { return (w - ones) & ~w & highs; };
    // Needs i <= s.size(), or the unsigned subtraction would wrap.
    for (; s.size() - i >= 8; i += 8) {
        std::uint64_t w;
        // memcpy because s.data() + i may be unaligned. Byte order does not matter: the test only
        // asks whether some byte matches, and the byte loop below finds which.
        std::memcpy(&w, s.data() + i, 8);
        if ((w & highs) | ((w - 0x20 * ones) & ~w & highs) | hasZeroByte(w ^ ('"' * ones)) |
            hasZeroByte(w ^ ('\\' * ones)))
            break;
    }
    while (i < s.size() && kByteKinds[static_cast<unsigned char>(s[i])] == 0) ++i;
    return i;
}

// Writes compact JSON into one string, as the library's dump with raw UTF-8 and replaced invalid sequences would,
// with whole doubles within +-2^53 as integers. The library's own writer decodes every byte of every text; this
// one copies runs of ordinary bytes and leaves floating-point numbers and texts that are not UTF-8 to it.
class CompactWriter {
public:
    explicit CompactWriter(std::string& out) : out_(out) {}

    void value(const Json& v) {
        switch (v.type()) {
        case Json::value_t::object: {
            out_ += '{';
            bool first = true;
            for (const auto& [name, member] : v.items()) {
                if (!first) out_ += ',';
                first = false;
                text(name, nullptr);
                out_ += ':';
                value(member);
            }
            out_ += '}';
            return;
        }
        case Json::value_t::array: {
            out_ += '[';
            bool first = true;
            for (const auto& element : v) {
                if (!first) out_ += ',';
                first = false;
                value(element);
            }
            out_ += ']';
            return;
        }
        case Json::value_t::string:
            text(v.get_ref<const std::string&>(), &v);
            return;
        case Json::value_t::boolean:
            out_ += v.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::null:
            out_ += "null";
            return;
        case Json::value_t::number_integer:
            integer(v.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned:
            integer(v.get<std::uint64_t>());
            return;
        case Json::value_t::number_float: {
            const double d = v.get<double>();
            // NaN and infinities fail the first test and reach the library, which writes null. The
            // range test also keeps the cast defined. 3.0 is written as 3 and -0.0 as 0, while 0.5
            // goes to the library.
            if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= kTwo53) {
                integer(static_cast<std::int64_t>(d));
                return;
            }
            break;
        }
        default:
            break;
        }
        library().dump(v, false, false, 0);
    }

private:
    using Serializer = nlohmann::detail::serializer<Json>;

    template <class Integer>
    void integer(Integer n) {
        // The longest 64-bit values, signed or unsigned, take 20 characters; to_chars adds no
        // terminator.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out_.append(digits, end);
    }

    // A member name has no value of its own: held is null for it.
    void text(const std::string& s, const Json* held) {
        // Remembered so that a text found invalid halfway can be cut off again, opening quote
        // included, before the library writes it whole.
        const std::size_t start = out_.size();
        out_ += '"';
        std::size_t run = 0;
        // s[run, i) is checked but not yet copied. For a"b the loop stops at i = 1, appends a and
        // the escaped quote, and sets run to 2; the b is appended after the loop.
        for (std::size_t i = ordinaryRunEnd(s, 0); i < s.size(); i = ordinaryRunEnd(s, i)) {
            const auto byte = static_cast<unsigned char>(s[i]);
            if (kByteKinds[byte] == 2) {
                const std::size_t length = sequenceLength(s, i);
                if (length == 0) {
                    out_.resize(start);
                    library().dump(held ? *held : Json(s), false, false, 0);
                    return;
                }
                // A valid sequence stays in the pending run, so run does not move.
                i += length;
            } else {
                out_.append(s, run, i - run);
                escape(byte);
                run = ++i;
            }
        }
        out_.append(s, run, s.size() - run);
        out_ += '"';
    }

    void escape(unsigned char c) {
        const char* named = nullptr;
        switch (c) {
        case '\b': named = "\\b"; break;
        case '\t': named = "\\t"; break;
        case '\n': named = "\\n"; break;
        case '\f': named = "\\f"; break;
        case '\r': named = "\\r"; break;
        case '"': named = "\\\""; break;
        case '\\': named = "\\\\"; break;
        default: break;
        }
        if (named) {
            out_.append(named, 2);
            return;
        }
        const char code[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        out_.append(code, sizeof code);
    }

    Serializer& library() {
        // Built on first need, so values without fractions or invalid text never pay for it. It
        // appends straight to out_, which keeps its output in sequence with ours.
        if (!library_)
            library_.emplace(nlohmann::detail::output_adapter<char, std::string>(out_), ' ',
                             Json::error_handler_t::replace);
        return *library_;
    }

    // Not owned: the string must outlive the writer and its serializer.
    std::string& out_;
    std::optional<Serializer> library_;
};

// Truncation toward zero with out-of-range values saturated: never undefined behaviour.
std::int64_t saturatingTrunc(double d) {
    if (std::isnan(d)) return 0;
    // The literal is not representable and rounds up to 2^63, so >= catches the first double that
    // would overflow the cast. The lower bound, -2^63, is exact.
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// Keeps the low 32 bits of the truncated value; NaN and infinities give 0. 3000000000.7 becomes
// 3000000000 and then -1294967296.
std::int32_t wrap32(double d) {
    if (!std::isfinite(d)) return 0;
    double m = std::fmod(std::trunc(d), 4294967296.0);
    // fmod keeps the sign of its first operand, so -1 stays -1 here and becomes 4294967295, which
    // casts back to -1. Converting a negative double to unsigned directly would be undefined.
    if (m < 0) m += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
}

// Where the text (outside strings) first nests deeper than kMaxJsonDepth, if it does.
std::optional<std::size_t> tooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Closers are not matched by kind, as the parser rejects mismatches; the depth > 0
            // test keeps a stray one from wrapping the counter.
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace

Json parseJson(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes)
        throw JsonError("JSON text of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                            std::to_string(maxBytes),
                        0);
    // A loop with a counter, run before parsing, so that no value too deep for the recursive code
    // is ever built.
    if (const auto at = tooDeepAt(text))
        throw JsonError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", *at);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw JsonError(e.what(), e.byte);
    } catch (const Json::out_of_range& e) {  // a number beyond a double's range
        throw JsonError(e.what(), 0);
    }
}

std::string writeJson(const Json& value) {
    std::string out;
    CompactWriter(out).value(value);
    return out;
}

// Returns a reference into v or to one shared null, so calls can be nested without checks: a
// missing outer member simply yields null for the inner one. The reference must not be used after
// v is destroyed or changed.
const Json& member(const Json& v, std::string_view key) {
    static const Json none;
    if (!v.is_object()) return none;
    const auto it = v.find(key);
    return it == v.end() ? none : *it;
}

std::int32_t asInt(const Json& v, std::int32_t def) {
    // True for signed and unsigned storage alike. The conversions work modulo 2^64 and then 2^32,
    // so -1 stays -1 and 4294967297 gives 1.
    if (v.is_number_integer()) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v.get<std::uint64_t>()));
    if (v.is_number_float()) return wrap32(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return def;
}

std::int64_t asInt64(const Json& v, std::int64_t def) {
    // Must precede the is_number_integer test, which also accepts unsigned values and would turn
    // those above the signed maximum negative.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) return saturatingTrunc(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return def;
}

double asDouble(const Json& v, double def) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return def;
}

std::optional<std::string> asString(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    // Unsigned first, for the same reason as in asInt64.
    if (v.is_number_unsigned()) return std::to_string(v.get<std::uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    if (v.is_number_float()) return formatNumber(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return std::nullopt;
}

bool isTruthy(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // An unsigned value above the signed range reads as negative here, but still not as zero.
    if (v.is_number_integer()) return v.get<std::int64_t>() != 0;
    if (v.is_number_float()) {
        const double d = v.get<double>();
        return d != 0 && !std::isnan(d);
    }
    return false;
}

bool looseEquals(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        // With a float on either side both are compared as doubles, so 9007199254740993 equals
        // 9007199254740992.0, and NaN equals nothing.
        if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
        return a == b; // exact for large integers
    }
    // Without this, == would compare containers member by member.
    if (a.is_structured() || b.is_structured()) return false;
    // Different types are unequal here: "1" does not equal 1, nor true 1.
    return a == b;
}

} // namespace platform
