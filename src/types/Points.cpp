/*
 * Turns a flat comma list into points by pairing neighbouring pieces, and joins points back into
 * such a list.
 */
#include "types/Points.h"

#include "platform/Numbers.h"
#include "types/Split.h"

#include <limits>

namespace types {
namespace {

double readNumber(std::string_view piece) {
    return platform::parseFloat(piece).value_or(std::numeric_limits<double>::quiet_NaN());
}

} // namespace

Points Points::fromString(std::string_view text) {
    const auto pieces = splitAt(text, ',');
    Points result;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An empty text is still one empty piece, so it gives one (NaN, NaN) point, not an empty list;
    // "1,2,3" gives (1, 2) and (3, NaN).
    for (std::size_t i = 0; i < pieces.size(); i += 2)
        result.points.push_back({readNumber(pieces[i]), i + 1 < pieces.size() ? readNumber(pieces[i + 1]) : nan});
    return result;
}

std::optional<std::string> Points::toString(const Points* points) {
    if (!points) return std::nullopt;
    std::string text;
    for (const auto& p : points->points) {
        if (!text.empty()) text += ',';
        text += platform::formatNumber(p.x) + "," + platform::formatNumber(p.y);
    }
    return text;
}

} // namespace types
