// PNG and JPEG encoding of BitmapData, and decoding of PNG, JPEG and GIF data with size limits.
#include "platform/BitmapData.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace platform {

namespace {

// The write callback for libpng. Its io pointer is the vector that writePng received as `out`, so
// the compressed bytes are appended piece by piece. After a failure that vector can hold part of a
// file, which encode throws away.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Writes one row's bytes (RGB or RGBA) into out.
using FillRow = void (*)(const void* context, int y, png_bytep out);

// libpng reports errors by longjmp, so nothing with a destructor lives in this frame. Rows are made one at a time
// into `row`, so that no second copy of the whole image is held while it is compressed.
bool writePng(FillRow fill, const void* context, png_bytep row, int width, int height, bool alpha, int level,
              std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null when either of the two creations failed, so one test covers both. The destroy
    // call accepts a png that is itself null.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in a later libpng call comes back here with a nonzero value, so both structs are
    // freed and the caller gets false. Neither png nor info is assigned after setjmp, which keeps
    // their values defined after the jump; keep it that way.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, nullptr);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // fill has to write the whole row in the layout declared in the header, because
        // png_write_row reads that many bytes: a row 10 pixels wide takes 40 bytes with alpha and
        // 30 without.
        fill(context, y, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Stores the reason if the caller wants one and yields the null result, so that a decoder can end
// with `return fail(...)`. withinLimits calls it just to store the text.
std::shared_ptr<BitmapData> fail(std::string* reason, const std::string& why) {
    if (reason)
        *reason = why;
    return nullptr;
}

// The caller's limits and BitmapData's own caps must both hold, and the decoders ask before they
// allocate a bitmap. The product is taken in 64 bits, after both sides have passed the caller's
// maxima: 70000 x 70000 is 4,900,000,000, which 32 bits can't hold.
bool withinLimits(int64_t w, int64_t h, const ImageLimits& limits, std::string* reason) {
    if (w >= 1 && h >= 1 && w <= limits.maxWidth && h <= limits.maxHeight && w * h <= limits.maxPixels &&
        w <= BitmapData::MaxSide && h <= BitmapData::MaxSide && w * h <= BitmapData::MaxPixels)
        return true;
    fail(reason, "image size " + std::to_string(w) + " x " + std::to_string(h) + " is outside the limits");
    return false;
}

// Un-premultiplied BGRA rows from an image decoder become Cairo's premultiplied pixels, in place.
void premultiplyAll(BitmapData& image) {
    cairo_surface_t* s = image.surface();
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height(); ++y) {
        auto* p = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < image.width(); ++x)
            p[x] = premultiply(p[x]);
    }
    // The pixels were written behind Cairo's back, so it has to be told, or it could go on using
    // what it had cached.
    cairo_surface_mark_dirty(s);
}

// Uses libpng's simplified read API in two steps: the first reads the header, which is enough to
// check the size, and the second decompresses the pixels straight into the bitmap's surface.
std::shared_ptr<BitmapData> decodePng(std::span<const uint8_t> bytes, const ImageLimits& limits,
                                      std::string* reason) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return fail(reason, std::string("bad PNG: ") + image.message);
    if (!withinLimits(image.width, image.height, limits, reason)) {
        // After a successful begin, libpng holds memory for this image. png_image_finish_read
        // would release it, but this path returns before reaching that call.
        png_image_free(&image);
        return nullptr;
    }
    // Read this before the next line replaces format: up to here it describes the file, afterwards
    // the wanted output.
    const bool alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
    // libpng converts palette, gray and 16-bit files to this layout as well, and fills in alpha
    // 255 where the file has none. On a little-endian machine the bytes B, G, R, A read back as
    // the 0xAARRGGBB value that premultiplyAll works on.
    image.format = PNG_FORMAT_BGRA;
    auto bitmap = std::make_shared<BitmapData>(int(image.width), int(image.height), alpha, 0);
    cairo_surface_t* s = bitmap->surface();
    cairo_surface_flush(s);
    if (!png_image_finish_read(&image, nullptr, cairo_image_surface_get_data(s),
                               cairo_image_surface_get_stride(s), nullptr))
        return fail(reason, std::string("bad PNG: ") + image.message);
    premultiplyAll(*bitmap);
    return bitmap;
}

// Owns a TurboJPEG handle, so that early returns and exceptions release it too. The handle is null
// when initialisation failed, so the users test it before compressing or decompressing.
struct TurboJpeg {
    tjhandle handle;
    explicit TurboJpeg(bool compress) : handle(compress ? tjInitCompress() : tjInitDecompress()) {}
    ~TurboJpeg() {
        if (handle)
            tjDestroy(handle);
    }
};

// Adobe CMYK JPEGs store inverted inks, so ink-free is 255.
void cmykToBgra(const uint8_t* cmyk, BitmapData& image) {
    cairo_surface_t* s = image.surface();
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height(); ++y) {
        auto* p = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        // The ink pointer runs on from row to row without padding, which matches the pitch of w *
        // 4 that decodeJpeg asks for.
        for (int x = 0; x < image.width(); ++x, cmyk += 4) {
            const uint32_t k = cmyk[3];
            // Scales a channel by the black ink, with 127 added to round to the nearest value: v =
            // 200 and k = 128 give (25600 + 127) / 255 = 100. k = 255 leaves v unchanged, and k =
            // 0 gives black.
            auto c = [k](uint32_t v) { return (v * k + 127) / 255; };
            p[x] = 0xFF000000 | c(cmyk[0]) << 16 | c(cmyk[1]) << 8 | c(cmyk[2]);
        }
    }
    cairo_surface_mark_dirty(s);
}

std::shared_ptr<BitmapData> decodeJpeg(std::span<const uint8_t> bytes, const ImageLimits& limits,
                                       std::string* reason) {
    TurboJpeg tj(false);
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    auto* data = const_cast<unsigned char*>(bytes.data());
    if (!tj.handle || tjDecompressHeader3(tj.handle, data, bytes.size(), &w, &h, &subsampling, &colorspace) != 0)
        return fail(reason, std::string("bad JPEG: ") + tjGetErrorStr2(tj.handle));
    if (!withinLimits(w, h, limits, reason))
        return nullptr;
    auto bitmap = std::make_shared<BitmapData>(w, h, false, 0xFF000000);
    cairo_surface_t* s = bitmap->surface();
    cairo_surface_flush(s);
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    // TurboJPEG doesn't turn CMYK or YCCK into RGB, so such files are decoded into this buffer
    // first and converted by cmykToBgra. For other files it stays empty and the pixels go directly
    // into the surface.
    std::vector<uint8_t> inks(cmyk ? size_t(w) * h * 4 : 0);
    const int rc = cmyk ? tjDecompress2(tj.handle, data, bytes.size(), inks.data(), w, w * 4, h, TJPF_CMYK, 0)
                        : tjDecompress2(tj.handle, data, bytes.size(), cairo_image_surface_get_data(s), w,
                                        cairo_image_surface_get_stride(s), h, TJPF_BGRA, 0);
    // A warning (such as data ending early) still leaves a usable picture.
    if (rc != 0 && tjGetErrorCode(tj.handle) != TJERR_WARNING)
        return fail(reason, std::string("bad JPEG: ") + tjGetErrorStr2(tj.handle));
    if (cmyk)
        cmykToBgra(inks.data(), *bitmap);
    else
        cairo_surface_mark_dirty(s);
    return bitmap;
}

std::shared_ptr<BitmapData> fromPixbuf(GdkPixbuf* pixbuf, const ImageLimits& limits, std::string* reason) {
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    // The size is checked again here because decodeGif could only check the numbers in the file's
    // header, while this is the size that was really decoded.
    if (!withinLimits(w, h, limits, reason))
        return nullptr;
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < 3)
        return fail(reason, "unsupported pixel format");
    auto bitmap = std::make_shared<BitmapData>(w, h, true, 0);
    cairo_surface_t* s = bitmap->surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(data + size_t(y) * cairo_image_surface_get_stride(s));
        for (int x = 0; x < w; ++x) {
            const guchar* p = src + size_t(y) * rowstride + size_t(x) * channels;
            // With three channels there is no alpha byte, and p[3] would already belong to the
            // next pixel, so the pixel counts as opaque.
            const uint32_t a = channels == 4 ? p[3] : 255;
            out[x] = a << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    premultiplyAll(*bitmap);
    return bitmap;
}

std::shared_ptr<BitmapData> decodeGif(std::span<const uint8_t> bytes, const ImageLimits& limits,
                                      std::string* reason) {
    // Thirteen bytes are the 6-byte signature and the 7-byte logical screen descriptor, which
    // covers the reads at offsets 6 to 9 below.
    if (bytes.size() < 13)
        return fail(reason, "bad GIF: too short");
    // The logical screen size is what the decoder allocates.
    const int w = bytes[6] | bytes[7] << 8, h = bytes[8] | bytes[9] << 8;
    if (!withinLimits(w, h, limits, reason))
        return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("gif", nullptr);
    if (!loader)
        return fail(reason, "GIF decoder missing");
    bool ok = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), nullptr);
    // The close call stands to the left of && so that it runs even when the write failed; a loader
    // has to be closed before its last reference goes.
    ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
    // The pixbuf belongs to the loader, so it is copied into a bitmap before the loader is
    // released. For an animation this is a single still picture.
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    std::shared_ptr<BitmapData> bitmap = pixbuf ? fromPixbuf(pixbuf, limits, reason) : fail(reason, "bad GIF");
    g_object_unref(loader);
    return bitmap;
}

} // namespace

// Clamps the rectangle to the bitmap and compresses it row by row through writePng. An empty span,
// a bitmap that isn't ready or a libpng error gives an empty vector. Alpha is written only for a
// transparent bitmap.
std::vector<uint8_t> BitmapData::encode(const Rectangle& r, const PngOptions& options) const {
    const Span s = clampedSpan(r);
    if (!ready() || s.w <= 0 || s.h <= 0)
        return {};
    cairo_surface_flush(surface_);
    struct Rows {
        const BitmapData* image;
        Span span;
        bool alpha;
    } rows{this, s, transparent_};
    // The lambda captures nothing, so it converts to the plain function pointer FillRow; what it
    // needs comes in through context, which points to `rows`.
    const FillRow fill = [](const void* context, int y, png_bytep out) {
        const auto& r = *static_cast<const Rows*>(context);
        const uint32_t* in = r.image->row(r.span.y + y) + r.span.x;
        for (int x = 0; x < r.span.w; ++x) {
            const uint32_t p = unpremultiply(in[x]);
            *out++ = p >> 16, *out++ = p >> 8, *out++ = p;
            if (r.alpha)
                *out++ = p >> 24;
        }
    };
    // The row buffer lives in this frame and not in writePng, so a libpng error that jumps back
    // there can't skip its destructor.
    std::vector<uint8_t> line(size_t(s.w) * (transparent_ ? 4 : 3));
    std::vector<uint8_t> bytes;
    if (!writePng(fill, &rows, line.data(), s.w, s.h, transparent_, options.fastCompression ? 1 : 6, &bytes))
        return {};
    return bytes;
}

std::vector<uint8_t> BitmapData::encode(const Rectangle& r, const JpegOptions& options) const {
    const Span s = clampedSpan(r);
    if (!ready() || s.w <= 0 || s.h <= 0)
        return {};
    cairo_surface_flush(surface_);
    // Premultiplied pixels over white: c + 255 - a per channel.
    std::vector<uint8_t> rgb(size_t(s.w) * s.h * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < s.h; ++y) {
        const uint32_t* in = row(s.y + y) + s.x;
        for (int x = 0; x < s.w; ++x, out += 3) {
            // A premultiplied channel is at most its alpha, so the sum stays within 255.
            // Half-transparent red 0x80800000 has white = 127 and becomes 255, 127, 127; a fully
            // transparent pixel becomes white.
            const uint32_t p = in[x], white = 255 - (p >> 24);
            out[0] = ((p >> 16) & 0xFF) + white, out[1] = ((p >> 8) & 0xFF) + white, out[2] = (p & 0xFF) + white;
        }
    }
    TurboJpeg tj(true);
    const int quality = std::clamp(options.quality, 1, 100);
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Below quality 90 the colour is stored at half resolution in both directions (4:2:0); from 90
    // on it keeps full resolution.
    if (!tj.handle || tjCompress2(tj.handle, rgb.data(), s.w, s.w * 3, s.h, TJPF_RGB, &jpeg, &size,
                                  quality < 90 ? TJSAMP_420 : TJSAMP_444, quality, 0) != 0) {
        tjFree(jpeg);
        return {};
    }
    // TurboJPEG allocated the buffer, so the result is copied out and the buffer goes back through
    // tjFree.
    std::vector<uint8_t> bytes(jpeg, jpeg + size);
    tjFree(jpeg);
    return bytes;
}

// Picks the decoder by the leading bytes of the data. A null result means failure, with the text
// in reason if one was passed. Standard exceptions, such as running out of memory for the pixels,
// are caught and reported the same way.
std::shared_ptr<BitmapData> decodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits,
                                        std::string* reason) {
    try {
        static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G'};
        if (bytes.size() >= 8 && std::equal(png, png + 4, bytes.begin()))
            return decodePng(bytes, limits, reason);
        if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8)
            return decodeJpeg(bytes, limits, reason);
        if (bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0)
            return decodeGif(bytes, limits, reason);
        return fail(reason, "unknown image format");
    } catch (const std::exception& e) {
        return fail(reason, std::string("image decoding failed: ") + e.what());
    }
}

} // namespace platform
