/*
 * Finds the font face for a requested name and style and describes it to Pango. One Registry,
 * built on first use, holds a fontconfig configuration of its own in which each face added through
 * add() gets a generated family name, so a description can name exactly one face. registerFont()
 * adds faces under the application's names, resolve() picks one and remembers the answer, and
 * describe() turns it into a Pango description that goes with the shared context(). Adding a face
 * drops the remembered answers, since a new face can change them.
 */
#include "platform/FontRegistry.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* FallbackFamilies[] = {"Noto Sans CJK SC", "DejaVu Sans"};
constexpr const char* DefaultFamilies[] = {"Liberation Sans", "DejaVu Sans"};
// Indexed by style, like Registry::defaults: 1 for bold plus 2 for italic.
constexpr const char* StyleSuffixes[] = {"", " Bold", " Italic", " Bold Italic"};

using Face = FontRegistry::Face;

// Owns the faces. registered, byPath and defaults hold plain pointers to them, which stay valid
// because each Face is allocated on its own and none is removed.
struct Registry {
    FcConfig* config = nullptr;
    FcConfig* system = nullptr; // the system's configuration, read once for its font cache
    PangoFontMap* fontMap = nullptr;
    FT_Library freetype = nullptr;
    std::vector<std::unique_ptr<Face>> faces; // registered, then implicit ones, in order of addition
    std::vector<Face*> registered;
    std::map<std::string, Face*> byPath; // fonts asked for by file path
    Face* defaults[4] = {};              // regular, bold, italic, bold italic
    std::map<std::tuple<std::string, bool, bool>, const Face*> resolved;
    std::string fallbacks; // ",Noto Sans CJK SC,DejaVu Sans" as far as installed
    int serial = 0;

    Registry();
    Face* add(const std::string& name, const std::string& path, int index);
    void addFile(const std::string& file);
    FcPattern* query(const std::string& path, int index) const;
    const std::vector<FcPattern*>* cachedFaces(const std::string& file) const;
    // The patterns belong to the system configuration, so it must stay alive as long as this map.
    std::map<std::string, std::vector<FcPattern*>> cached; // the system font cache's faces by file
    std::map<std::pair<std::string, int>, FontMetrics> metrics; // by file behind the path and face index
    FontMetrics metricsOf(const std::string& path, int index);
    Face* find(std::string_view font) const;
    const Face* styled(std::string_view font, bool bold, bool italic) const;
};

// Faces of an installed family, from the system's own font configuration: (file, index, weight, slant).
std::vector<std::tuple<std::string, int, int, int>> installedFaces(FcConfig* system, const char* family) {
    std::vector<std::tuple<std::string, int, int, int>> out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    if (FcFontSet* set = FcFontList(system, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &file);
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
            FcPatternGetInteger(set->fonts[i], FC_WIDTH, 0, &width);
            // Condensed and expanded faces are dropped. The path is copied because it belongs to
            // the set destroyed below.
            if (file && width == FC_WIDTH_NORMAL)
                out.emplace_back(reinterpret_cast<const char*>(file), index, weight, slant);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // Sorted by path first, so the choice among equal faces does not depend on the order
    // fontconfig lists them in.
    std::sort(out.begin(), out.end());
    return out;
}

Registry::Registry() {
    FT_Init_FreeType(&freetype);
    config = FcConfigCreate();
    FcConfigSetRescanInterval(config, 0);
    system = FcInitLoadConfigAndFonts();
    if (FcFontSet* set = FcConfigGetFonts(system, FcSetSystem)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
                cached[reinterpret_cast<const char*>(file)].push_back(set->fonts[i]);
        }
    }
    // Glyph fallbacks keep their own family names; only characters the chosen face lacks reach them.
    for (const char* family : FallbackFamilies) {
        const auto found = installedFaces(system, family);
        for (const auto& [file, index, weight, slant] : found)
            addFile(file);
        // The leading comma lets describe() append the list straight to a face's family name.
        if (!found.empty())
            fallbacks += std::string(",") + family;
    }
    for (const char* family : DefaultFamilies) {
        for (const auto& [file, index, weight, slant] : installedFaces(system, family)) {
            // Oblique counts as italic, and anything from bold up as bold: a bold italic face
            // gives 1 + 2 = 3.
            const int style = (weight >= FC_WEIGHT_BOLD ? 1 : 0) + (slant != FC_SLANT_ROMAN ? 2 : 0);
            // Light, medium and semibold faces are passed over. The first match for a style stays.
            const bool plain = weight == FC_WEIGHT_REGULAR || weight >= FC_WEIGHT_BOLD;
            if (plain && !defaults[style])
                defaults[style] = add(std::string(family) + StyleSuffixes[style], file, index);
        }
        // A regular face is enough to end the search; resolve() uses it for styles that are
        // missing. Without one, the next family fills the empty slots.
        if (defaults[0])
            break;
    }
    // Made after the faces above are in place, so add() has had no map to notify until here. Pango
    // then sees only the fonts in config, not the rest of the system's.
    fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
}

// The system font cache holds what scanning a font file makes of its faces (the same query fills it), so a file it
// knows is not read again: a CJK collection takes tens of milliseconds to scan.
const std::vector<FcPattern*>* Registry::cachedFaces(const std::string& file) const {
    const auto it = cached.find(file);
    return it == cached.end() ? nullptr : &it->second;
}

// Every face of the file among the application's fonts, as adding the file itself would.
void Registry::addFile(const std::string& file) {
    const auto* faces = cachedFaces(file);
    if (!faces) {
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
        return;
    }
    // The configuration makes its set of application fonts only when a file is added: one without a face makes it
    // empty.
    if (!FcConfigGetFonts(config, FcSetApplication))
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>("/dev/null"));
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    if (!set) {
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
        return;
    }
    // Duplicates, because the set takes ownership of what is added and the originals stay with the
    // system configuration.
    for (FcPattern* face : *faces)
        FcFontSetAdd(set, FcPatternDuplicate(face));
}

// The face as FcFreeTypeQuery describes it, named by path; from the system cache when it knows the file behind it.
FcPattern* Registry::query(const std::string& path, int index) const {
    std::error_code ec;
    // The cache is keyed by file path, so links are resolved first. A path that cannot be resolved
    // skips the cache and goes to the query below.
    const fs::path real = fs::canonical(path, ec);
    if (const auto* faces = ec ? nullptr : cachedFaces(real.string())) {
        for (FcPattern* face : *faces) {
            int faceIndex = -1;
            if (FcPatternGetInteger(face, FC_INDEX, 0, &faceIndex) != FcResultMatch || faceIndex != index)
                continue;
            FcPattern* pattern = FcPatternDuplicate(face);
            FcPatternDel(pattern, FC_FILE);
            FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
            return pattern;
        }
    }
    int count = 0;
    return FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), index, nullptr, &count);
}

FontMetrics readMetrics(FT_Library freetype, const std::string& path, int index) {
    FontMetrics m;
    FT_Face face = nullptr;
    if (FT_New_Face(freetype, path.c_str(), index, &face) != 0)
        return m;
    m.unitsPerEm = face->units_per_EM ? face->units_per_EM : 1000;
    m.ascender = face->ascender;
    // FreeType counts upwards from the baseline, so a descender of -212 becomes a depth of 212;
    // the underline position is turned the same way.
    m.descender = -face->descender;
    m.height = face->height;
    m.underlinePosition = -face->underline_position;
    m.underlineThickness = face->underline_thickness;
    FT_Done_Face(face);
    return m;
}

// Several registered names share a face (the stand-ins of missing fonts): its file is opened once.
FontMetrics Registry::metricsOf(const std::string& path, int index) {
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    // Paths that lead to one file share an entry. A failed read is stored as well and is not
    // repeated.
    const auto key = std::make_pair(ec ? path : real.string(), index);
    if (const auto it = metrics.find(key); it != metrics.end())
        return it->second;
    return metrics[key] = readMetrics(freetype, path, index);
}

// The face under a private family name of its own, so that Pango can ask for exactly this face.
Face* Registry::add(const std::string& name, const std::string& path, int index) {
    // Done first, so a face that cannot be read leaves the registry unchanged.
    FcPattern* pattern = query(path, index);
    if (!pattern)
        return nullptr;
    if (!FcConfigGetFonts(config, FcSetApplication))
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    if (!set) {
        FcPatternDestroy(pattern);
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->name = name;
    face->path = path;
    face->index = index;
    face->family = "vellora-face-" + std::to_string(++serial);
    // With its real names gone, this pattern can be matched only by the generated family, not by a
    // request for the font's usual name.
    for (const char* object : {FC_FAMILY, FC_FAMILYLANG, FC_FULLNAME, FC_FULLNAMELANG, FC_POSTSCRIPT_NAME})
        FcPatternDel(pattern, object);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face->family.c_str()));
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    // Converts to the scale Pango uses: fontconfig's bold, 200, becomes 700.
    face->weight = FcWeightToOpenType(weight);
    face->italic = slant != FC_SLANT_ROMAN;
    face->metrics = metricsOf(path, index);
    FcFontSetAdd(set, pattern);
    // Pango caches what it has looked up and must be told that the configuration changed.
    if (fontMap)
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
    resolved.clear();
    faces.push_back(std::move(face));
    return faces.back().get();
}

Face* Registry::find(std::string_view font) const {
    // Tries name, full path and bare file name for each face in order of registration, so the
    // earlier of two faces with one name wins.
    for (Face* f : registered)
        if (f->name == font || f->path == font || fs::path(f->path).filename() == font)
            return f;
    return nullptr;
}

const Face* Registry::styled(std::string_view font, bool bold, bool italic) const {
    if (bold || italic) {
        std::string stem(font);
        // "Foo Regular" in bold is cut to "Foo" here and looked up as "Foo Bold" below.
        for (std::string_view word : {" Normal", " Regular"})
            for (size_t at; (at = stem.find(word)) != std::string::npos;)
                stem.erase(at, word.size());
        // Bold italic settles for bold, then italic, before the font as named. Empty entries are
        // styles not asked for.
        const std::string tries[] = {bold && italic ? stem + " Bold Italic" : "", bold ? stem + " Bold" : "",
                                     italic ? stem + " Italic" : ""};
        for (const std::string& name : tries)
            if (Face* f = name.empty() ? nullptr : find(name))
                return f;
    }
    return find(font);
}

Registry& registry() {
    static Registry r;
    return r;
}

fs::path programFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

} // namespace

bool FontRegistry::registerFont(const std::string& name, const std::string& path, int faceIndex) {
    const fs::path p(path);
    // A relative path counts from the program's folder, not the working directory.
    const std::string full = p.is_absolute() ? path : (programFolder() / p).string();
    Registry& r = registry();
    Face* face = r.add(name, full, faceIndex);
    if (face)
        r.registered.push_back(face);
    return face != nullptr;
}

bool FontRegistry::setLineMetrics(const std::string& name, double ascenderEm, double descenderEm) {
    bool found = false;
    for (Face* face : registry().registered) {
        if (face->name != name)
            continue;
        // Em fractions become font units: 0.9 at 1000 units per em is 900. Faces already resolved
        // change too, since resolve() hands out references to these objects, while other names for
        // the same file keep their own metrics.
        face->metrics.ascender = ascenderEm * face->metrics.unitsPerEm;
        face->metrics.descender = descenderEm * face->metrics.unitsPerEm;
        found = true;
    }
    return found;
}

std::vector<std::string> FontRegistry::names() {
    std::vector<std::string> out;
    for (const Face* f : registry().registered)
        out.push_back(f->name);
    return out;
}

const FontRegistry::Face& FontRegistry::resolve(std::string_view font, bool bold, bool italic) {
    Registry& r = registry();
    const auto key = std::make_tuple(std::string(font), bold, italic);
    if (auto it = r.resolved.find(key); it != r.resolved.end())
        return *it->second;
    const Face* face = r.styled(font, bold, italic);
    // An unregistered font may be a path to a file, relative to the working directory here. Such a
    // face serves all four styles and does not appear in names().
    if (!face && !font.empty()) {
        auto known = r.byPath.find(std::string(font));
        // A null entry marks a file that could not be added before; it is not tried again.
        if (known != r.byPath.end()) {
            face = known->second;
        } else if (std::error_code ec; fs::is_regular_file(fs::path(font), ec)) {
            face = r.byPath[std::string(font)] = r.add(std::string(font), std::string(font), 0);
        }
    }
    if (!face) {
        const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
        face = r.defaults[style] ? r.defaults[style] : r.defaults[0];
    }
    static const Face none;
    if (!face)
        face = &none;
    // Stored last, because add() above clears this map.
    r.resolved[key] = face;
    return *face;
}

PangoFontDescription* FontRegistry::describe(const Face& face, double size) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, (face.family + registry().fallbacks).c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(face.weight));
    pango_font_description_set_style(d, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is in device units, not points: 12 becomes 12 × 1024 = 12288. Negative
    // sizes become 0.
    pango_font_description_set_absolute_size(d, std::max(size, 0.0) * PANGO_SCALE);
    return d;
}

PangoContext* FontRegistry::context() {
    static PangoContext* shared = nullptr;
    // Created once and kept; callers borrow it and must not unref it.
    if (shared)
        return shared;
    PangoContext* context = shared = pango_font_map_create_context(registry().fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting and rounding of positions, glyph advances grow in proportion to the font
    // size, so text laid out at one size keeps its proportions at another.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

} // namespace platform
