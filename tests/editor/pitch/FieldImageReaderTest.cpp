/*
 * Checks FieldImageReader against Cairo's own PNG loader: where Cairo loads a file, the reader
 * must give the same format, size and pixel bytes, and where Cairo fails it must give null. The
 * writers build small palette and RGBA files in a temporary directory, and the byte helpers then
 * damage, shorten or edit them. Results go through expectSameAsCairo, which loads the file afresh,
 * so the file has to be unchanged on disk at that moment. The last test also compares pixel
 * addresses, to see when a released image's memory is used again.
 */
#include "editor/pitch/FieldImageReader.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using editor::pitch::CairoSurface;
using editor::pitch::FieldImageReader;

namespace {

namespace fs = std::filesystem;

// Ends in a slash because the test appends bare file names to it.
const std::string FIELD_DIR = std::string(VELLORA_BUILD_DIR) + "/assets/img/field/";

CairoSurface cairoRead(const fs::path& path) {
    // Cairo reports a failed load with a surface in an error state, not with a null pointer, so
    // the status decides; the failed surface is released when s goes out of scope.
    CairoSurface s(cairo_image_surface_create_from_png(path.c_str()));
    return cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS ? std::move(s) : nullptr;
}

// Same format, size and pixel bytes (or both unreadable).
void expectSameAsCairo(const CairoSurface& read, const fs::path& path) {
    SCOPED_TRACE(path.string());
    const CairoSurface expected = cairoRead(path);
    // A fatal assertion leaves only this helper, so a caller's loop still goes on to its next
    // file.
    ASSERT_EQ(read == nullptr, expected == nullptr);
    if (!expected) return;
    cairo_surface_t* a = read.get();
    cairo_surface_t* b = expected.get();
    ASSERT_EQ(cairo_image_surface_get_format(a), cairo_image_surface_get_format(b));
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    ASSERT_EQ(w, cairo_image_surface_get_width(b));
    ASSERT_EQ(h, cairo_image_surface_get_height(b));
    // Cairo asks for a flush before a surface's pixels are read directly, so that pending drawing
    // has reached memory.
    cairo_surface_flush(a);
    for (int y = 0; y < h; ++y) {
        // Rows are compared one by one because the two surfaces may have different strides, and
        // the padding after the w * 4 pixel bytes has no defined content.
        const unsigned char* ra = cairo_image_surface_get_data(a) + std::ptrdiff_t(y) * cairo_image_surface_get_stride(a);
        const unsigned char* rb = cairo_image_surface_get_data(b) + std::ptrdiff_t(y) * cairo_image_surface_get_stride(b);
        ASSERT_EQ(std::memcmp(ra, rb, std::size_t(w) * 4), 0) << "row " << y;
    }
}

// A pixel's index selects the entry at that position in both lists. alphas may be shorter than
// colours: PNG treats the entries without an alpha as opaque.
struct Palette {
    std::vector<png_color> colours;
    std::vector<png_byte> alphas; // empty: no transparency chunk
};

// A palette image whose indices follow a pattern that every row filter changes; filters is libpng's mask.
void writePalettePng(const fs::path& path, int w, int h, const Palette& palette, int filters, int indexLimit) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, palette.colours.data(), int(palette.colours.size()));
    if (!palette.alphas.empty()) png_set_tRNS(png, info, palette.alphas.data(), int(palette.alphas.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_byte> row(w);
    for (int y = 0; y < h; ++y) {
        // With x = 3, y = 1 and a limit of 5 this is (9 + 3 + 2) % 5 = 4. Indices stay below
        // indexLimit, which must be positive and no larger than the palette if the file is to be
        // valid.
        for (int x = 0; x < w; ++x) row[x] = png_byte((x * x + 3 * y + (x ^ y)) % indexLimit);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Colour and alpha changing over the image, so Cairo's writer picks differing row filters.
void writeRgbaPng(const fs::path& path, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.2, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.1, 0.9, 0.4, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.3, 1, 1);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    // Seven radians is more than a full turn (about 6.28), so the fill covers a whole disc. At the
    // centre, white at 0.7 over the gradient's 0.6 gives an alpha of 0.7 + 0.3 * 0.6 = 0.88, so
    // the disc is still translucent.
    cairo_arc(cr, w / 2.0, h / 2.0, h / 3.0, 0, 7);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

class FieldImageReaderTest : public ::testing::Test {
protected:
    FieldImageReaderTest() { fs::create_directories(dir); }
    ~FieldImageReaderTest() override { fs::remove_all(dir); }

    // The process ID keeps test processes running side by side out of each other's files. The
    // member is set before the constructor body creates the directory.
    fs::path dir = fs::temp_directory_path() / ("vellora-field-reader-" + std::to_string(::getpid()));
};

// A file that can't be opened gives an empty vector.
std::vector<unsigned char> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a caller reads the file again.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The file with its palette cut to the first entries, check sum renewed: indices then point past it.
void cutPalette(const fs::path& path, unsigned entries) {
    std::vector<unsigned char> bytes = bytesOf(path);
    auto be32 = [&](std::size_t p) {
        return uint32_t(bytes[p]) << 24 | uint32_t(bytes[p + 1]) << 16 | uint32_t(bytes[p + 2]) << 8 | bytes[p + 3];
    };
    auto put32 = [&](std::size_t p, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[p + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    // Chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, its data
    // and a 4-byte check sum, hence the step of 12 plus the length.
    std::size_t p = 8;
    while (std::memcmp(&bytes[p + 4], "PLTE", 4) != 0) p += 12 + be32(p);
    // An entry takes three bytes: cutting five entries to three turns a length of 15 into 9 and
    // erases the last 6 data bytes.
    const uint32_t length = be32(p), cut = 3 * entries;
    bytes.erase(bytes.begin() + std::ptrdiff_t(p + 8 + cut), bytes.begin() + std::ptrdiff_t(p + 8 + length));
    put32(p, cut);
    // The check sum covers the type and the data but not the length. After the erase it sits right
    // behind the shortened data.
    put32(p + 8 + cut, uint32_t(crc32(crc32(0, &bytes[p + 4], 4), &bytes[p + 8], cut)));
    writeBytes(path, bytes);
}

} // namespace

// The generator's own files, of both kinds it writes: palette with transparency (lines) and RGBA (goals).
TEST_F(FieldImageReaderTest, FieldFilesReadAsCairoReadsThem) {
    FieldImageReader reader;
    for (const char* name : {"1_lines.png", "1_goals.png"})
        expectSameAsCairo(reader.read(FIELD_DIR + name), FIELD_DIR + name);
}

// Every row filter, transparency or none, an index past the palette, damaged and cut files, a missing file and
// one that is no PNG: each gives what Cairo gives.
TEST_F(FieldImageReaderTest, OtherFilesReadAsCairoReadsThem) {
    Palette translucent{{{255, 0, 0}, {0, 200, 30}, {10, 20, 240}, {255, 255, 255}, {0, 0, 0}},
                        {0, 128, 255, 77, 1}};
    // One alpha for three colours: entry 0 is translucent, entries 1 and 2 are opaque.
    Palette partly{{{255, 0, 0}, {0, 200, 30}, {10, 20, 240}}, {40}};
    Palette opaque{{{255, 0, 0}, {0, 200, 30}, {10, 20, 240}}, {}};
    writePalettePng(dir / "none.png", 61, 23, translucent, PNG_FILTER_NONE, 5);
    writePalettePng(dir / "sub.png", 61, 23, translucent, PNG_FILTER_SUB, 5);
    writePalettePng(dir / "up.png", 61, 23, translucent, PNG_FILTER_UP, 5);
    writePalettePng(dir / "avg.png", 61, 23, translucent, PNG_FILTER_AVG, 5);
    writePalettePng(dir / "paeth.png", 61, 23, translucent, PNG_FILTER_PAETH, 5);
    writePalettePng(dir / "partly.png", 17, 9, partly, PNG_ALL_FILTERS, 3);
    writePalettePng(dir / "opaque.png", 17, 9, opaque, PNG_ALL_FILTERS, 3);
    writePalettePng(dir / "past-palette.png", 17, 9, translucent, PNG_FILTER_NONE, 5);
    cutPalette(dir / "past-palette.png", 3);
    writeRgbaPng(dir / "rgba.png", 83, 41);

    std::vector<unsigned char> good = bytesOf(dir / "rgba.png");
    std::vector<unsigned char> damaged = good;
    // Flipping a bit is sure to change the byte, whatever value it had.
    damaged[damaged.size() / 2] ^= 0x40;
    writeBytes(dir / "damaged.png", damaged);
    writeBytes(dir / "cut.png", std::vector<unsigned char>(good.begin(), good.begin() + std::ptrdiff_t(good.size() * 2 / 3)));
    std::ofstream(dir / "text.png") << "not a picture";

    // One reader takes all the files in turn, so a failed read must not spoil a later one.
    FieldImageReader reader;
    for (const char* name : {"none.png", "sub.png", "up.png", "avg.png", "paeth.png", "partly.png", "opaque.png",
                             "past-palette.png", "rgba.png", "damaged.png", "cut.png", "text.png", "missing.png"})
        expectSameAsCairo(reader.read(dir / name), dir / name);
}

// A released image's memory serves the next read; one still held is never written into.
TEST_F(FieldImageReaderTest, MemoryIsReusedOnlyOnceReleased) {
    // The larger file is read first, so its memory has room for the smaller: 90 * 60 pixels
    // against 40 * 30.
    writeRgbaPng(dir / "big.png", 90, 60);
    writeRgbaPng(dir / "small.png", 40, 30);
    FieldImageReader reader;
    CairoSurface first = reader.read(dir / "big.png");
    // Kept only as an address to compare; it is not read through once first is released.
    const unsigned char* memory = cairo_image_surface_get_data(first.get());
    first.reset();
    CairoSurface second = reader.read(dir / "small.png");
    EXPECT_EQ(cairo_image_surface_get_data(second.get()), memory);
    // second is still held here, so the reader has to use other memory. Comparing second with its
    // file afterwards shows that this read left its pixels alone.
    CairoSurface third = reader.read(dir / "small.png");
    EXPECT_NE(cairo_image_surface_get_data(third.get()), memory);
    expectSameAsCairo(second, dir / "small.png");
    expectSameAsCairo(third, dir / "small.png");
    // An image may outlive its reader.
    CairoSurface kept = [&] {
        FieldImageReader shortLived;
        return shortLived.read(dir / "big.png");
    }();
    expectSameAsCairo(kept, dir / "big.png");
}
