/*
 * Keeps a bitmap and the inherited text in step: set_bitmapData derives the text from the bitmap,
 * and parse goes the other way through decode, then back through set_bitmapData. The text left
 * after a parse is therefore a fresh encoding, not the characters that were read.
 */
#include "drill/nodes/ThumbnailNode.h"

#include "platform/BitmapData.h"
#include "utils/Base64.h"

#include <algorithm>
#include <array>

namespace drill::nodes {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

} // namespace

const ClassDescription& ThumbnailNode::rtti() {
    static const ClassDescription d("drill.nodes.ThumbnailNode", typeid(ThumbnailNode), {}, &TextNode::rtti());
    return d;
}

std::shared_ptr<ThumbnailNode> ThumbnailNode::create() {
    return made<ThumbnailNode>();
}

ThumbnailNode::ThumbnailNode() : TextNode("thumbnail", "") {}

const std::shared_ptr<platform::BitmapData>& ThumbnailNode::set_bitmapData(std::shared_ptr<platform::BitmapData> value) {
    bitmapData = std::move(value);
    // Reads the member, because `value` was moved from on the line before.
    text = bitmapData ? utils::Base64::encodeByteArray(bitmapData->encode(bitmapData->rect(), {.fastCompression = true}))
                      : std::string();
    return bitmapData;
}

std::shared_ptr<platform::BitmapData> ThumbnailNode::decode(std::string_view base64) {
    if (base64.size() > MAX_BASE64_BYTES) return nullptr;
    const auto bytes = utils::Base64::decodeToByteArray(base64);
    // The size test comes first because std::equal reads eight bytes from the start of the data.
    if (!bytes || bytes->size() < kPngSignature.size() ||
        !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes->begin()))
        return nullptr;
    return platform::decodeImage(*bytes, {MAX_SIDE, MAX_SIDE, std::int64_t{MAX_SIDE} * MAX_SIDE});
}

void ThumbnailNode::parse(const pugi::xml_node& xml) {
    TextNode::parse(xml);
    set_bitmapData(decode(text));
}

} // namespace drill::nodes
