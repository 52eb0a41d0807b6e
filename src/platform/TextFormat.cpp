/*
 * Merges or intersects two text formats by walking their attributes in pairs, which one shared
 * helper lists for both operations.
 */
#include "platform/TextFormat.h"

namespace platform {

namespace {

// Applies fn to each pair of corresponding attributes.
template <typename Fn>
void eachAttribute(TextFormat& a, const TextFormat& b, Fn fn) {
    fn(a.font, b.font);
    fn(a.size, b.size);
    fn(a.color, b.color);
    fn(a.bold, b.bold);
    fn(a.italic, b.italic);
    fn(a.underline, b.underline);
    fn(a.url, b.url);
    fn(a.target, b.target);
    fn(a.align, b.align);
    fn(a.leftMargin, b.leftMargin);
    fn(a.rightMargin, b.rightMargin);
    fn(a.indent, b.indent);
    fn(a.leading, b.leading);
    fn(a.letterSpacing, b.letterSpacing);
    fn(a.bullet, b.bullet);
}

} // namespace

void TextFormat::merge(const TextFormat& other) {
    eachAttribute(*this, other, [](auto& mine, const auto& theirs) {
        // Tests whether the attribute is set, not its value, so a bold of false still replaces
        // mine.
        if (theirs)
            mine = theirs;
    });
}

void TextFormat::intersect(const TextFormat& other) {
    eachAttribute(*this, other, [](auto& mine, const auto& theirs) {
        // A set and an unset attribute differ too, so 12 against unset ends unset.
        if (mine != theirs)
            mine.reset();
    });
}

} // namespace platform
