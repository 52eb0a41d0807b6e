/*
 * Moves pixels between Cairo surfaces and Image, and answers questions about the colours in an
 * Image. Image holds 0xAARRGGBB values with straight alpha in rows without padding, whereas
 * Cairo's ARGB32 is premultiplied and its rows may be padded, so loading divides by alpha and
 * saving multiplies by it. The colour queries share colorMatches and therefore one meaning of
 * tolerance.
 */
#include "platform/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {

Image Image::fromSurface(cairo_surface_t* surface) {
    Image img;
    // A null or failed surface yields an empty image, which is how loadPng reports an unreadable
    // file.
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return img;
    // Cairo may still hold pending drawing; it has to be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);
    img.width = cairo_image_surface_get_width(surface);
    img.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The top byte of an RGB24 pixel is undefined, so the opaque paths set it to 255 and never
    // read it as alpha.
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // One block copy is right only without row padding; otherwise the padding would land in the
    // image as pixels.
    if (opaque && stride == img.width * 4) {
        // Every frame of a headless stage comes through here: one copy, then the alpha set four pixels at a time.
        const auto* first = reinterpret_cast<const uint32_t*>(data);
        img.pixels.assign(first, first + size_t(img.width) * size_t(img.height));
        using Four = uint32_t __attribute__((vector_size(16)));
        const Four alpha = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
        uint32_t* p = img.pixels.data();
        const size_t n = img.pixels.size(), whole = n - n % 4;
        for (size_t i = 0; i < whole; i += 4) {
            Four v;
            // memcpy avoids assuming that the vector's storage is aligned for 16-byte access.
            std::memcpy(&v, p + i, sizeof v);
            v |= alpha;
            std::memcpy(p + i, &v, sizeof v);
        }
        // The remainder that fills no group of four: with 10 pixels, whole is 8 and the last two
        // are done here.
        for (size_t i = whole; i < n; ++i) p[i] |= 0xFF000000u;
        return img;
    }
    img.pixels.resize(size_t(img.width) * size_t(img.height));
    for (int y = 0; y < img.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        if (opaque) {
            // Every frame of a headless stage comes through here: one pass the compiler can widen.
            uint32_t* out = img.pixels.data() + size_t(y) * size_t(img.width);
            for (int x = 0; x < img.width; ++x) out[x] = row[x] | 0xFF000000u;
            continue;
        }
        for (int x = 0; x < img.width; ++x) {
            uint32_t p = row[x];
            uint32_t a = opaque ? 255 : p >> 24;
            uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Alpha 255 needs no division, and alpha 0 would divide by zero. Adding a / 2 rounds
            // to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. The cap at 255 handles a
            // channel larger than its alpha.
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            img.pixels[size_t(y) * size_t(img.width) + size_t(x)] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return img;
}

Image Image::loadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    Image img = fromSurface(s);
    // Cairo returns an error surface on failure, not null, so the surface is destroyed either way.
    cairo_surface_destroy(s);
    return img;
}

bool Image::savePng(const std::string& path) const {
    if (empty()) return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            const uint32_t p = at(x, y), a = p >> 24;
            // Premultiplies, rounding down: 128 at alpha 128 is stored as 16384 / 255 = 64, which
            // fromSurface turns back into 128.
            const uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255, b = (p & 255) * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Required after writing to the pixel memory directly, so that Cairo drops anything it has
    // cached for the surface.
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

uint32_t pixelAt(const Image& image, int x, int y) {
    // Outside the image the answer is 0, the same as a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.at(x, y);
}

// Compares alpha as well as the three colours, each on its own. The limit is inclusive: 0xFF102030
// and 0xFF122030 match at tolerance 2 but not at 1. The casts to int keep the difference from
// wrapping around.
bool colorMatches(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
    return true;
}

Rectangle colorBounds(const Image& image, uint32_t argb, int tolerance) {
    // The minimums start past the far edge and the maximums at -1, so the first match replaces all
    // four, and a maxX still at -1 means no match.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (colorMatches(image.at(x, y), argb, tolerance)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {};
    // The maximums are inclusive, hence the + 1: a single match at (3, 5) gives a 1 by 1 rectangle
    // there.
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

int countPixels(const Image& image, uint32_t argb, int tolerance) {
    return int(std::count_if(image.pixels.begin(), image.pixels.end(),
                             [&](uint32_t p) { return colorMatches(p, argb, tolerance); }));
}

bool isUniform(const Image& image, const Rectangle& rect, uint32_t argb, int tolerance) {
    // Rounds outwards to whole pixels, then clips to the image: edges at 1.2 and 3.2 check columns
    // 1 to 3. A rectangle that covers no pixel of the image counts as uniform.
    const int x0 = std::max(0, int(std::floor(rect.x))), y0 = std::max(0, int(std::floor(rect.y)));
    const int x1 = std::min(image.width, int(std::ceil(rect.right()))),
              y1 = std::min(image.height, int(std::ceil(rect.bottom())));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!colorMatches(image.at(x, y), argb, tolerance)) return false;
    return true;
}

} // namespace platform
