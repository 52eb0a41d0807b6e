/*
 * Keeps a constant table of fonts and answers lookups on it: which fonts exist, which file an
 * asset class name means, and which line metrics a registered name needs. The table is the only
 * data held here, and nothing changes it after it is built. forClassName walks all() and compares
 * names flattened by flatName; startup code walks the same table to register the files and asks
 * originalLineMetrics about each name. File names must therefore stay distinct after flattening,
 * because the first match wins.
 */
#include "constants/FontFiles.h"

#include <cctype>

namespace constants {

// The table is built on the first call and then shared, so callers may keep the reference for the
// life of the program. The length 24 is part of the type, here and in the header: a 25th row does
// not compile until both change, while a missing row leaves an entry of null pointers that
// flatName could not turn into a string.
const std::array<FontFiles::Entry, 24>& FontFiles::all() {
    // Noto Sans CJK collections: face 0 is Japanese, face 2 Simplified Chinese. The thin faces come with
    // fonts-noto-cjk-extra; without it the regular weight, the lightest installed, stands in.
    static const std::array<Entry, 24> table{{
        {"Noto Sans SC", "fonts/NotoSansSC-Regular.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "",
         2, "Noto Sans CJK SC"},
        {"Helvetica Oblique", "fonts/Helvetica-Oblique.ttf", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Italic.otf",
         "", 0, "Nimbus Sans"},
        {"Noto Sans JP", "fonts/NotoSansJP-Regular.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "",
         0, "Noto Sans CJK JP"},
        {"Arial Bold", "fonts/arialbd.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", "", 0,
         "Liberation Sans"},
        {"Helvetica Bold Oblique", "fonts/Helvetica-BoldOblique.ttf",
         "/usr/share/fonts/opentype/urw-base35/NimbusSans-BoldItalic.otf", "", 0, "Nimbus Sans"},
        {"Myriad Pro Bold", "fonts/Myriad Pro Bold.ttf", "/usr/share/fonts/truetype/paratype/PTS75F.ttf", "", 0,
         "PT Sans"},
        {"Noto Sans SC Thin", "fonts/NotoSansSC-Thin.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Thin.ttc",
         "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2, "Noto Sans CJK SC"},
        {"Arial Unicode MS Bold Italic", "fonts/Arial-Unicode-Bold-Italic.ttf",
         "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf", "", 0, "Liberation Sans"},
        {"Noto Sans JP Thin", "fonts/NotoSansJP-Thin.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Thin.ttc",
         "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0, "Noto Sans CJK JP"},
        // No free light Helvetica: the regular faces stand in.
        {"Helvetica Light Oblique", "fonts/Helvetica-LightOblique.ttf",
         "/usr/share/fonts/opentype/urw-base35/NimbusSans-Italic.otf", "", 0, "Nimbus Sans"},
        {"Helvetica", "fonts/Helvetica.ttf", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", "", 0,
         "Nimbus Sans"},
        {"Noto Sans JP Bold", "fonts/NotoSansJP-Bold.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "", 0,
         "Noto Sans CJK JP"},
        {"Myriad Pro", "fonts/MyriadPro-Regular.otf", "/usr/share/fonts/truetype/paratype/PTS55F.ttf", "", 0,
         "PT Sans"},
        // The interface font's italics, for the text tools' italic switch: without them italic drew upright.
        {"Myriad Pro Italic", "fonts/MyriadPro-It.otf", "/usr/share/fonts/truetype/paratype/PTS56F.ttf", "", 0,
         "PT Sans"},
        {"Myriad Pro Bold Italic", "fonts/MyriadPro-BoldIt.otf", "/usr/share/fonts/truetype/paratype/PTS76F.ttf", "",
         0, "PT Sans"},
        {"Noto Sans SC Bold", "fonts/NotoSansSC-Bold.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "", 2,
         "Noto Sans CJK SC"},
        {"Arial", "fonts/arial.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "", 0,
         "Liberation Sans"},
        {"Helvetica Bold", "fonts/Helvetica-Bold.ttf", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf", "",
         0, "Nimbus Sans"},
        {"Arial Unicode MS Italic", "fonts/Arial-Unicode-Italic.ttf",
         "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf", "", 0, "Liberation Sans"},
        {"Helvetica Light", "fonts/Helvetica-Light.ttf", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
         "", 0, "Nimbus Sans"},
        {"Arial Italic", "fonts/ariali.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf", "", 0,
         "Liberation Sans"},
        {"Arial Bold Italic", "fonts/arialbi.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
         "", 0, "Liberation Sans"},
        {"Arial Unicode MS Bold", "fonts/Arial-Unicode-Bold.ttf",
         "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", "", 0, "Liberation Sans"},
        {"Arial Unicode MS", "fonts/arialuni.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
         "", 0, "Liberation Sans"},
    }};
    return table;
}

// Tests a prefix, so the bold, italic and bold italic faces of the family get the same values as
// the regular one. The pair is ascender, then descender, both positive: about 1.069 and 0.271 em,
// a line box of 1.34 em against 1.12 em for Liberation Sans.
std::optional<std::pair<double, double>> FontFiles::originalLineMetrics(const std::string& name) {
    // The printed-page previews set negative leadings for the tall line box of Arial Unicode MS (2189 and 555 of
    // 2048 units); Liberation Sans's shorter one (1854 and 434) would put their lines over each other.
    if (name.starts_with("Arial Unicode MS")) return std::pair{2189.0 / 2048, 555.0 / 2048};
    return std::nullopt;
}

// Keeps the length: one output character per input byte, so "fonts/arialbd.ttf" gives
// "fonts_arialbd_ttf". The mapping cannot be reversed, as "-", " " and "/" all become "_".
std::string FontFiles::flatName(const std::string& file) {
    std::string flat;
    // The bytes are read as unsigned because std::isalnum and std::tolower are undefined for
    // negative values other than EOF, which a plain char can hold for non-ASCII text.
    for (const unsigned char c : file)
        flat += std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '_';
    return flat;
}

// With rootPath "/app/", "__ASSET__fonts_arial_ttf" gives the name "Arial" and the path
// "/app/fonts/arial.ttf". The root is joined as it stands, so it must already end with "/". The
// file itself is not checked for existence.
std::optional<FontDescription> FontFiles::forClassName(const std::string& className, const std::string& rootPath) {
    // A text-level class name starts with both prefixes. If the longer one finds no file, the
    // second round compares a rest that still holds the capitals "TARVIK", which cannot equal a
    // lower-case flat name.
    for (const std::string prefix : {"__ASSET__TARVIK__", "__ASSET__"}) {
        if (!className.starts_with(prefix))
            continue;
        // The rest is compared exactly, so a class name with capitals in its file part finds
        // nothing.
        const std::string flat = className.substr(prefix.size());
        for (const Entry& e : all())
            if (flatName(e.file) == flat)
                return FontDescription{e.name, rootPath + e.file};
    }
    return std::nullopt;
}

} // namespace constants
