#pragma once

#include "drill/nodes/TextNode.h"

#include <memory>

namespace platform {
class BitmapData;
}

namespace drill::nodes {

// The drill's picture: base64 of a PNG as the "thumbnail" element's CDATA.
class ThumbnailNode : public TextNode {
    DRILL_DESCRIBED
public:
    // Pictures from files (cloud downloads too) are bounded before anything is decoded.
    static constexpr int MAX_SIDE = 4096;
    static constexpr std::size_t MAX_BASE64_BYTES = 16u << 20;

    static std::shared_ptr<ThumbnailNode> create();

    // Stores the bitmap and makes `text` the base64 of its PNG encoding (fast compression); null empties it.
    const std::shared_ptr<platform::BitmapData>& set_bitmapData(std::shared_ptr<platform::BitmapData> value);
    // The picture of a thumbnail text, or null for an empty, oversized, non-PNG or undecodable one.
    static std::shared_ptr<platform::BitmapData> decode(std::string_view base64);
    // Reads the text, then decodes it and encodes it again; a text that gives no picture leaves no text.
    void parse(const pugi::xml_node& xml) override;

protected:
    ThumbnailNode();

public:
    std::shared_ptr<platform::BitmapData> bitmapData;
};

} // namespace drill::nodes
