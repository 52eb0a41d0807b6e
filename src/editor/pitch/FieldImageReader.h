#pragma once

#include "editor/pitch/FieldCompositor.h"

#include <cstddef>
#include <memory>
#include <string>

namespace editor::pitch {

namespace detail {
struct FieldImageSpare;
}

// Reads the field's PNG files into premultiplied ARGB32 image surfaces, pixel for pixel what Cairo's own PNG
// reader gives. The field generator's files (8-bit palette with transparency, or 8-bit RGBA, not interlaced)
// are inflated and expanded here in one pass; any other PNG goes through Cairo. The pixel memory of a surface
// that has been released is reused for the next file read by the same reader: taking fresh pages for every
// layer cost more than decoding it. A surface may be kept as long as wanted; its memory is then not reused.
class FieldImageReader {
public:
    FieldImageReader();
    ~FieldImageReader();
    FieldImageReader(const FieldImageReader&) = delete;
    FieldImageReader& operator=(const FieldImageReader&) = delete;

    // Null when the file cannot be read or is not a whole, valid PNG.
    CairoSurface read(const std::string& path);
    // The same into memory of its own, for an image that is kept.
    static CairoSurface readOnce(const std::string& path);

private:
    std::shared_ptr<detail::FieldImageSpare> spare_; // where released surfaces hand back their memory
};

} // namespace editor::pitch
