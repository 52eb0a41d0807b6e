/*
 * Creates, copies, crops, scales, reads and writes cairo images. Copies, cutouts and scaled images
 * get their surfaces from newSurface, which takes large pixel buffers from a shared pool; cairo
 * hands a buffer back when the last reference to its surface goes. Writing converts cairo's
 * premultiplied pixels to straight RGBA row by row and first tries to express them as a palette.
 * Images with more than 256 colours are walked a second time and stored as full RGBA.
 */
#include "ImageFiles.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace genkit {

namespace {

// Big pixel buffers are kept for reuse: freeing them hands the pages back to the kernel, and taking fresh ones
// costs page faults and cross-thread TLB flushes that outweighed the drawing itself.
class BufferPool {
public:
    static BufferPool& instance() {
        static BufferPool pool;
        return pool;
    }

    // Returns zeroed memory of at least the given size. The smallest free buffer that fits is
    // chosen: with 2, 5 and 8 MB free, a request for 4 MB gets the 5 MB one.
    unsigned char* take(size_t size) {
        {
            std::lock_guard lock(mutex_);
            auto best = free_.end();
            for (auto it = free_.begin(); it != free_.end(); ++it)
                if (it->size >= size && (best == free_.end() || it->size < best->size)) best = it;
            if (best != free_.end()) {
                Buffer b = std::move(*best);
                free_.erase(best);
                kept_ -= b.size;
                unsigned char* data = b.data.release();
                // Records the full capacity, not the requested size, so that the buffer can serve
                // larger requests again after its return.
                sizes_[data] = b.size;
                // Only the requested bytes are cleared; the tail may hold old pixels, which lie
                // beyond the new image.
                std::memset(data, 0, size);
                return data;
            }
        }
        // Allocating and zeroing happen outside the lock, so other threads can use the pool
        // meanwhile.
        auto* data = new unsigned char[size]();
        std::lock_guard lock(mutex_);
        sizes_[data] = size;
        return data;
    }

    // Has the signature of a cairo destroy callback, which passes nothing but the pointer; the
    // size has to come from sizes_.
    static void giveBack(void* data) { instance().put(static_cast<unsigned char*>(data)); }

private:
    struct Buffer {
        std::unique_ptr<unsigned char[]> data;
        size_t size;
    };

    // Keeps at most KEEP_BYTES of free buffers; the rest go back to the system.
    void put(unsigned char* data) {
        std::lock_guard lock(mutex_);
        const auto it = sizes_.find(data);
        // Takes ownership first: if the buffer is not moved into the free list, it is deleted on
        // return. With 390 MiB kept, a 20 MiB buffer would exceed the 400 MiB limit and is
        // deleted.
        std::unique_ptr<unsigned char[]> owned(data);
        if (kept_ + it->second <= KEEP_BYTES) {
            kept_ += it->second;
            free_.push_back({std::move(owned), it->second});
        }
        sizes_.erase(it);
    }

    static constexpr size_t KEEP_BYTES = size_t(400) << 20;

    // Guards the three members below.
    std::mutex mutex_;
    std::vector<Buffer> free_;
    // Total capacity of the buffers in free_; those handed out are not counted.
    size_t kept_ = 0;
    // Capacity of each buffer now handed out, by address.
    std::map<unsigned char*, size_t> sizes_;
};

// Cairo identifies user data by the address of the key, so its content does not matter.
const cairo_user_data_key_t POOLED_KEY{};
// 1 MiB, which a 512 × 512 image reaches exactly (512 * 512 * 4 bytes) and so is pooled.
constexpr size_t POOL_FROM_BYTES = 1 << 20;

} // namespace

// Both ways give a fully transparent image: cairo clears the surfaces it allocates, and take()
// clears pooled memory.
CairoSurface newSurface(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const size_t size = static_cast<size_t>(stride) * height;
    if (size < POOL_FROM_BYTES) return CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    unsigned char* data = BufferPool::instance().take(size);
    CairoSurface s(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride));
    cairo_surface_set_user_data(s.get(), &POOLED_KEY, data, &BufferPool::giveBack);
    return s;
}

CairoSurface copySurface(cairo_surface_t* source) {
    CairoSurface copy = newSurface(cairo_image_surface_get_width(source), cairo_image_surface_get_height(source));
    cairo_t* cr = cairo_create(copy.get());
    cairo_set_source_surface(cr, source, 0, 0);
    // SOURCE replaces the target pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

Cutout cropToContent(cairo_surface_t* image, int offsetX, int offsetY) {
    // Finishes pending drawing before the pixels are read directly. The alpha test below expects
    // ARGB32, with alpha in the top byte.
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // Starts as an inside-out box, so the first row with content sets every edge, and right stays
    // -1 if there is none.
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        int first = 0;
        while (first < w && (row[first] >> 24) == 0) ++first;
        if (first == w) continue;
        // Needs no lower bound, since the row is known to hold a visible pixel.
        int last = w - 1;
        while ((row[last] >> 24) == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {};
    // Shares the pixels through an extra reference, so later drawing into the image also shows in
    // the cutout.
    if (left == 0 && top == 0 && right == w - 1 && bottom == h - 1)
        return {CairoSurface(cairo_surface_reference(image)), offsetX, offsetY};
    // Content at x 10 to 19 and y 5 to 24 with offset (3, 4) gives a 10 × 20 cutout placed at (13,
    // 9).
    Cutout cut{newSurface(right - left + 1, bottom - top + 1), offsetX + left, offsetY + top};
    cairo_t* cr = cairo_create(cut.image.get());
    cairo_set_source_surface(cr, image, -left, -top);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return cut;
}

namespace {

CairoSurface scaleOnce(cairo_surface_t* source, int width, int height, cairo_filter_t filter) {
    CairoSurface out = newSurface(width, height);
    cairo_t* cr = cairo_create(out.get());
    cairo_scale(cr, double(width) / cairo_image_surface_get_width(source),
                double(height) / cairo_image_surface_get_height(source));
    cairo_set_source_surface(cr, source, 0, 0);
    // Filter and extend belong to the pattern that cairo_set_source_surface creates, so they must
    // be set after it.
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    // Repeats the edge pixels outwards; otherwise the filter would mix in transparency from
    // outside and fade the borders.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

} // namespace

// Halving steps (each an exact 2 × 2 average) until the last step is small: one large reduction samples
// thin lines into dots.
CairoSurface scaledTo(cairo_surface_t* source, int width, int height) {
    // Owns the latest intermediate image, while current only points to it or to the source.
    CairoSurface step;
    cairo_surface_t* current = source;
    for (;;) {
        const int w = cairo_image_surface_get_width(current), h = cairo_image_surface_get_height(current);
        // Halves only while both sides are at least four times the target. From 1000 × 800 to 100
        // × 80 the steps are 500 × 400 and 250 × 200, then the final scaling.
        if (w < 4 * width || h < 4 * height) break;
        // The old step is released only after scaleOnce has finished reading it.
        step = scaleOnce(current, w / 2, h / 2, CAIRO_FILTER_BILINEAR);
        current = step.get();
    }
    return scaleOnce(current, width, height, CAIRO_FILTER_GOOD);
}

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Straight-alpha RGBA as one number: red in the top byte, alpha in the bottom one.
uint32_t straightRgba(uint32_t premultiplied) {
    const unsigned a = premultiplied >> 24;
    unsigned r = (premultiplied >> 16) & 0xFF, g = (premultiplied >> 8) & 0xFF, b = premultiplied & 0xFF;
    // Avoids a division by zero and maps all fully transparent pixels to one value, so they share
    // a palette entry.
    if (a == 0) return 0;
    if (a != 255) {
        // Adding a / 2 rounds to nearest: red 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
    }
    return r << 24 | g << 16 | b << 8 | a;
}

// Walks the image's pixels in straight RGBA, row by row: each(y, row of straight pixels).
template <typename Each>
void forStraightRows(cairo_surface_t* image, Each&& each) {
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    std::vector<uint32_t> out(static_cast<size_t>(w));
    // Remembers the last conversion, as neighbouring pixels are often equal. The starting pair is
    // valid because 0 converts to 0.
    uint32_t lastIn = 0, lastOut = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            if (row[x] != lastIn) lastIn = row[x], lastOut = straightRgba(row[x]);
            out[x] = lastOut;
        }
        // The row buffer is reused, so the callback must not keep the pointer.
        each(y, out.data());
    }
}

// The image as palette indices in one pass, colours numbered in the order they first appear; nothing when it
// has more colours than a palette holds.
struct Indexed {
    std::vector<uint32_t> palette;
    std::vector<unsigned char> pixels;
};

std::optional<Indexed> indexedOf(cairo_surface_t* image) {
    const int w = cairo_image_surface_get_width(image);
    Indexed out;
    out.pixels.resize(static_cast<size_t>(w) * cairo_image_surface_get_height(image));
    std::map<uint32_t, unsigned char> index;
    bool tooMany = false;
    forStraightRows(image, [&](int y, const uint32_t* row) {
        // The walk cannot be stopped from here, so the remaining rows are merely skipped.
        if (tooMany) return;
        unsigned char* dst = out.pixels.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            // Runs of one colour skip the map lookup.
            if (x > 0 && row[x] == row[x - 1]) {
                dst[x] = dst[x - 1];
                continue;
            }
            auto it = index.find(row[x]);
            if (it == index.end()) {
                // Indices are single bytes, so the 257th colour rules out a palette.
                if (out.palette.size() == 256) {
                    tooMany = true;
                    return;
                }
                it = index.emplace(row[x], static_cast<unsigned char>(out.palette.size())).first;
                out.palette.push_back(row[x]);
            }
            dst[x] = it->second;
        }
    });
    if (tooMany) return std::nullopt;
    return out;
}

} // namespace

// Flat layers (a few colours with antialiased edges) go out as palette images: a quarter of the bytes to
// inflate when the field is composed.
void writePng(const std::string& path, cairo_surface_t* image) {
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const std::optional<Indexed> indexed = indexedOf(image);

    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    // libpng reports errors by jumping back to this point, where they are turned into an
    // exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed for " + path);
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 2);
    // Palette indices are labels rather than amounts, so differences between neighbours rarely
    // help compression; true colour rows are stored as differences from the row above.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (indexed) {
        for (uint32_t c : indexed->palette) {
            colours.push_back({static_cast<png_byte>(c >> 24), static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8)});
            // The cast keeps the bottom byte, the alpha. tRNS lists the alphas in palette order,
            // so both lists must stay in step.
            alphas.push_back(static_cast<png_byte>(c));
        }
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    if (indexed) {
        for (int y = 0; y < h; ++y) png_write_row(png, indexed->pixels.data() + static_cast<size_t>(y) * w);
    } else {
        forStraightRows(image, [&](int, const uint32_t* src) {
            for (int x = 0; x < w; ++x) {
                // Shifts put the bytes in the order red, green, blue, alpha whatever the machine's
                // byte order.
                row[4 * x] = static_cast<unsigned char>(src[x] >> 24);
                row[4 * x + 1] = static_cast<unsigned char>(src[x] >> 16);
                row[4 * x + 2] = static_cast<unsigned char>(src[x] >> 8);
                row[4 * x + 3] = static_cast<unsigned char>(src[x]);
            }
            png_write_row(png, row.data());
        });
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushes explicitly because the closer ignores the result of fclose, and a full disk may show
    // only when buffered bytes go out.
    if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
}

CairoSurface readPng(const std::string& path) {
    CairoSurface s(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + path);
    // Cairo may pick another format, such as RGB24 for a PNG without alpha; copying converts it.
    if (cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_ARGB32) return s;
    return copySurface(s.get());
}

} // namespace genkit
