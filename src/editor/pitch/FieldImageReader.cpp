/*
 * Turns a PNG file into a Cairo ARGB32 surface. The bytes are loaded whole, parse checks the
 * chunks and gathers palette and compressed data, and expand writes finished pixels straight into
 * mapped memory that readInto then wraps in a surface. When parsing, expanding or wrapping gives
 * up, the same path goes to Cairo's loader, so only a file that is unreadable or that Cairo
 * refuses too ends as null. A Holder attached to the surface owns the pixels. When Cairo destroys
 * the surface, release offers them to the reader's one-block spare, from which a later read may
 * take them.
 */
#include "editor/pitch/FieldImageReader.h"

#include <sys/mman.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace editor::pitch {

// Page-aligned pixel memory. Large blocks ask for huge pages: a 4096 × 3072 image is 12,288 ordinary pages,
// each a fault when first written.
namespace {

// Owns one anonymous mapping. A reused block still holds the picture before it, so whoever takes
// one has to write every pixel, as expand does.
class Pixels {
public:
    // A failed mapping throws nothing and leaves data_ null, which readInto tests before it
    // expands.
    explicit Pixels(std::size_t size) : size_(size) {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        data_ = static_cast<unsigned char*>(p);
        // Only a hint, so its result is not looked at. The limit is 4 MiB: a 4096 × 3072 image
        // needs 50,331,648 bytes and asks for huge pages, a 512 × 512 one needs 1 MiB and does
        // not.
        if (size >= HUGE_FROM) ::madvise(p, size, MADV_HUGEPAGE);
    }
    ~Pixels() {
        if (data_) ::munmap(data_, size_);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    static constexpr std::size_t HUGE_FROM = std::size_t(4) << 20;
    unsigned char* data_ = nullptr;
    std::size_t size_;
};

} // namespace

// Where a released surface hands its memory back, as long as its reader lives.
struct detail::FieldImageSpare {
    // Guards pixels, which release fills and readInto takes. Neither holds it while a picture is
    // decoded.
    std::mutex mutex;
    std::shared_ptr<Pixels> pixels;
};

namespace {

using Spare = detail::FieldImageSpare;

// Cairo does not own memory passed to it as image data, so this travels with the surface as its
// user data. The weak reference lets a surface outlive its reader.
struct Holder {
    std::shared_ptr<Pixels> pixels;
    std::weak_ptr<Spare> spare;
};

// Cairo tells user data apart by the address of the key; the content is never looked at.
const cairo_user_data_key_t HOLDER_KEY{};

// Called by Cairo when the surface is destroyed. The unique_ptr takes the holder back, so pixels
// that are not handed on are unmapped with it. The lock gives null when the reader is gone or the
// surface came from readOnce.
void release(void* data) {
    std::unique_ptr<Holder> holder(static_cast<Holder*>(data));
    if (const auto spare = holder->spare.lock()) {
        std::lock_guard lock(spare->mutex);
        // The larger block stays: a released 48 MiB block replaces a waiting 4 MiB one, while one
        // of equal or smaller size is dropped.
        if (!spare->pixels || spare->pixels->size() < holder->pixels->size()) spare->pixels = std::move(holder->pixels);
    }
}

// PNG integers are big-endian: 00 00 10 00 is 4096. The casts come before the shifts so that a
// first byte of 0x80 or more does not reach the sign bit of an int.
uint32_t readBe32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

std::optional<std::vector<unsigned char>> readFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart,
    // and it has to be asked before the file is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

// Cairo's premultiplication: colour × alpha / 255, rounded.
unsigned multiplyAlpha(unsigned alpha, unsigned colour) {
    // Divides by 255 without a division: alpha 128 and colour 255 give t = 32768, then (32768 +
    // 128) >> 8 = 128.
    const unsigned t = alpha * colour + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Packs a native-endian word with alpha in the top byte. Red 200 at alpha 128 is stored as 100; a
// fully transparent pixel becomes 0 whatever its colour.
uint32_t premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
    if (a == 0) return 0;
    if (a != 0xFF) r = multiplyAlpha(a, r), g = multiplyAlpha(a, g), b = multiplyAlpha(a, b);
    return a << 24 | r << 16 | g << 8 | b;
}

// The parts of a PNG this reader expands itself; anything else is left to Cairo.
struct Layout {
    uint32_t width = 0, height = 0;
    bool palette = false; // else 8-bit RGBA
    // Held premultiplied, so a pixel is a plain lookup. With 256 entries a one-byte index stays
    // inside the array even when it lies past colourCount.
    std::array<uint32_t, 256> colours{};
    unsigned colourCount = 0;
    // These point into the file's bytes, which must outlive the layout.
    std::vector<std::string_view> data; // the IDAT payloads in order
};

constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t MAX_SIDE = 32767; // Cairo's own image limit

// Null for a file this reader does not expand: not the two layouts above, a chunk Cairo would treat in its
// own way, or any fault (bad check sum, chunks out of order, missing end).
std::optional<Layout> parse(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0) return std::nullopt;
    Layout out;
    bool header = false, ended = false, dataDone = false, transparency = false;
    std::size_t p = 8;
    // A chunk takes at least 12 bytes: length, type and check sum, four each.
    while (p + 12 <= bytes.size() && !ended) {
        const uint32_t length = readBe32(&bytes[p]);
        // Compared by subtraction, so a huge length cannot overflow; the loop condition keeps the
        // right side from going below zero.
        if (length > bytes.size() - p - 12) return std::nullopt;
        const unsigned char* type = &bytes[p + 4];
        const unsigned char* body = type + 4;
        if (crc32(crc32(0, type, 4), body, length) != readBe32(body + length)) return std::nullopt;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (!header && name != "IHDR") return std::nullopt;
        // The IDAT chunks must follow one another. Any other chunk after the first of them closes
        // the data, and a later IDAT is refused.
        if (!out.data.empty() && name != "IDAT") dataDone = true;
        if (name == "IHDR") {
            if (header || length != 13) return std::nullopt;
            header = true;
            out.width = readBe32(body);
            out.height = readBe32(body + 4);
            const unsigned depth = body[8], colour = body[9];
            if (out.width == 0 || out.height == 0 || out.width > MAX_SIDE || out.height > MAX_SIDE) return std::nullopt;
            // The last three bytes are the compression, filter and interlace methods; an
            // interlaced file has a 1 there and goes to Cairo.
            if (depth != 8 || (colour != 3 && colour != 6) || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return std::nullopt;
            out.palette = colour == 3;
        } else if (name == "PLTE") {
            if (!out.palette || out.colourCount != 0 || !out.data.empty() || length == 0 || length % 3 != 0 ||
                length > 3 * 256)
                return std::nullopt;
            out.colourCount = length / 3;
            for (unsigned i = 0; i < out.colourCount; ++i)
                out.colours[i] = premultiplied(body[3 * i], body[3 * i + 1], body[3 * i + 2], 0xFF);
        } else if (name == "tRNS") {
            // Cairo gives an opaque palette image RGB24 pixels; only the transparent kind is expanded here.
            if (!out.palette || out.colourCount == 0 || transparency || !out.data.empty() || length > out.colourCount)
                return std::nullopt;
            transparency = true;
            // tRNS may be shorter than the palette, and the colours after it stay opaque. The
            // entries still have full alpha here, so their channels come back out unchanged.
            for (unsigned i = 0; i < length; ++i) {
                const uint32_t c = out.colours[i];
                out.colours[i] = premultiplied((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, body[i]);
            }
        } else if (name == "IDAT") {
            // tRNS is accepted only after PLTE, so palette data that gets past this test has a
            // colour table with at least one entry.
            if (dataDone || (out.palette && !transparency)) return std::nullopt;
            out.data.emplace_back(reinterpret_cast<const char*>(body), length);
        } else if (name == "IEND") {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            return std::nullopt; // a critical chunk not known here
        }
        p += 12 + std::size_t(length);
    }
    if (!ended || out.data.empty()) return std::nullopt;
    return out;
}

// Picks the neighbour nearest to a + b - c, with ties going to a, then b; another order would
// decode other pixels. The arithmetic is signed because the estimate can be negative: 10, 20 and
// 50 give -20, with distances 30, 40 and 70, so a is taken.
unsigned paeth(unsigned a, unsigned b, unsigned c) {
    const int p = int(a) + int(b) - int(c);
    const int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes a row's filter in place; false for a filter type outside the five.
bool unfilter(unsigned type, unsigned char* row, const unsigned char* prior, std::size_t length, unsigned bpp) {
    switch (type) {
    case 0:
        return true;
    case 1:
        // Runs left to right because row[i - bpp] must already be restored. Sums wrap at 256: 200
        // + 100 is 44.
        for (std::size_t i = bpp; i < length; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned left = i >= bpp ? row[i - bpp] : 0;
            // The average is taken before narrowing, so its sum does not wrap: 200 and 250 give
            // 225.
            row[i] = static_cast<unsigned char>(row[i] + ((left + prior[i]) >> 1));
        }
        return true;
    case 4:
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned left = i >= bpp ? row[i - bpp] : 0, upLeft = i >= bpp ? prior[i - bpp] : 0;
            row[i] = static_cast<unsigned char>(row[i] + paeth(left, prior[i], upLeft));
        }
        return true;
    default:
        return false;
    }
}

// Joins the IDAT payloads into one zlib stream and hands it out in the sizes asked for, since a
// chunk may end in the middle of a row.
class Inflater {
public:
    explicit Inflater(const std::vector<std::string_view>& data) : data_(data) {
        ok_ = inflateInit(&z_) == Z_OK;
        // The chunks' check sums already cover every compressed byte.
        if (ok_) inflateValidate(&z_, 0);
    }
    ~Inflater() {
        if (ok_) inflateEnd(&z_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Fills the whole buffer; false when the stream ends early or is damaged.
    bool fill(unsigned char* out, std::size_t size) {
        if (!ok_) return false;
        z_.next_out = out;
        z_.avail_out = static_cast<uInt>(size);
        while (z_.avail_out > 0) {
            // An empty payload leaves avail_in at 0, and the next turn moves on to the one after
            // it.
            if (z_.avail_in == 0) {
                if (next_ == data_.size()) return false;
                z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data_[next_].data()));
                z_.avail_in = static_cast<uInt>(data_[next_].size());
                ++next_;
                continue;
            }
            const int r = inflate(&z_, Z_NO_FLUSH);
            // An end that just fills this buffer is a success; a further row asked for after it
            // fails.
            if (r == Z_STREAM_END) return z_.avail_out == 0;
            if (r != Z_OK) return false;
        }
        return true;
    }

private:
    const std::vector<std::string_view>& data_;
    std::size_t next_ = 0;
    z_stream z_{};
    bool ok_ = false;
};

// Field layers are long runs of one index: eight equal indices are written as one run.
bool expandPaletteRow(const unsigned char* row, uint32_t* out, const uint32_t width, const uint32_t* colours,
                      const unsigned colourCount) {
    // Times an index, this repeats it in eight bytes: 5 gives 0x0505050505050505, the same in
    // either byte order.
    constexpr uint64_t EACH_BYTE = 0x0101010101010101ull;
    // The OR of the indices is never below the largest, so one comparison can pass a whole row. It
    // may overshoot: 1 | 2 is 3, which fails against 3 colours though both are valid, hence the
    // exact second pass.
    unsigned highest = 0;
    uint32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        uint64_t eight;
        std::memcpy(&eight, row + x, 8);
        const unsigned first = row[x];
        highest |= first;
        if (eight == first * EACH_BYTE) {
            const uint32_t c = colours[first];
            const uint32_t run[8] = {c, c, c, c, c, c, c, c};
            std::memcpy(out + x, run, sizeof run);
        } else {
            for (int i = 0; i < 8; ++i) {
                highest |= row[x + i];
                out[x + i] = colours[row[x + i]];
            }
        }
    }
    for (; x < width; ++x) {
        highest |= row[x];
        out[x] = colours[row[x]];
    }
    if (highest < colourCount) return true;
    for (x = 0; x < width; ++x) // some index may lie past the palette
        if (row[x] >= colourCount) return false;
    return true;
}

// Every row inflated, unfiltered and expanded into premultiplied pixels; false at the first fault.
bool expand(const Layout& layout, unsigned char* pixels) {
    const unsigned bpp = layout.palette ? 1 : 4;
    const std::size_t rowBytes = std::size_t(layout.width) * bpp;
    // Two rows, each led by its filter byte. The zeros serve as the row above the first, which the
    // filters count as 0.
    std::vector<unsigned char> rows(2 * (rowBytes + 1), 0);
    unsigned char* current = rows.data();
    unsigned char* prior = current + rowBytes + 1;
    Inflater inflater(layout.data);
    for (uint32_t y = 0; y < layout.height; ++y) {
        // The row just finished becomes prior, and the older one is overwritten.
        std::swap(current, prior);
        if (!inflater.fill(current, rowBytes + 1)) return false;
        unsigned char* row = current + 1;
        if (!unfilter(current[0], row, prior + 1, rowBytes, bpp)) return false;
        auto* out = reinterpret_cast<uint32_t*>(pixels + std::size_t(y) * layout.width * 4);
        if (layout.palette) {
            if (!expandPaletteRow(row, out, layout.width, layout.colours.data(), layout.colourCount)) return false;
        } else {
            for (uint32_t x = 0; x < layout.width; ++x) {
                const unsigned char* s = row + 4 * x;
                out[x] = premultiplied(s[0], s[1], s[2], s[3]);
            }
        }
    }
    return true;
}

// On failure Cairo returns a surface in an error state, not null; it is turned into null here.
CairoSurface cairoRead(const std::string& path) {
    CairoSurface s(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

CairoSurface readInto(const std::string& path, const std::shared_ptr<Spare>& spare) {
    const auto bytes = readFile(path);
    if (!bytes) return nullptr;
    const auto layout = parse(*bytes);
    if (!layout) return cairoRead(path);
    const std::size_t size = std::size_t(layout->width) * layout->height * 4;
    std::shared_ptr<Pixels> pixels;
    if (spare) {
        std::lock_guard lock(spare->mutex);
        // The slot ends up empty either way: a block that is large enough is taken, a smaller one
        // is unmapped.
        if (spare->pixels && spare->pixels->size() >= size) pixels = std::move(spare->pixels);
        spare->pixels.reset();
    }
    if (!pixels) pixels = std::make_shared<Pixels>(size);
    if (!pixels->data() || !expand(*layout, pixels->data())) return cairoRead(path);
    CairoSurface s(cairo_image_surface_create_for_data(pixels->data(), CAIRO_FORMAT_ARGB32, int(layout->width),
                                                       int(layout->height), int(layout->width) * 4));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return cairoRead(path);
    auto holder = std::make_unique<Holder>(Holder{std::move(pixels), spare});
    if (cairo_surface_set_user_data(s.get(), &HOLDER_KEY, holder.get(), &release) != CAIRO_STATUS_SUCCESS)
        return cairoRead(path);
    // From here release frees the holder; keeping it in the unique_ptr as well would delete it
    // twice.
    holder.release();
    return s;
}

} // namespace

FieldImageReader::FieldImageReader() = default;
FieldImageReader::~FieldImageReader() = default;

CairoSurface FieldImageReader::read(const std::string& path) {
    // Made at the first read; surfaces refer to it only weakly.
    if (!spare_) spare_ = std::make_shared<Spare>();
    return readInto(path, spare_);
}

// Without a spare the memory is unmapped once the surface is destroyed.
CairoSurface FieldImageReader::readOnce(const std::string& path) { return readInto(path, nullptr); }

} // namespace editor::pitch
