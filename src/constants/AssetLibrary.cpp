/*
 * Loads assets by id and builds the sprite trees that name the symbol to draw for a figure or
 * piece of equipment. Bitmaps, clips and fonts share one map, which getBitmap, getMovieClip and
 * getFont search before asking platform::Assets; texts, asynchronous clips and the player shadow
 * bypass it. The tree builders only record symbol names and offsets in nested collections. The map
 * has no lock, so the loaders that use it must stay on one thread.
 */
#include "constants/AssetLibrary.h"

#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/MovieClip.h"
#include "platform/Xml.h"

#include <map>
#include <variant>

namespace constants {

using data::sprites::SpriteCollection;
using data::sprites::SpriteDefinition;

namespace {

using Entry = std::variant<std::monostate, std::shared_ptr<platform::Bitmap>, std::shared_ptr<platform::MovieClip>,
                           std::shared_ptr<const platform::FontAsset>>;

// Kept for the whole run on purpose: a screen asking for the same id again gets the same object. Never destroyed,
// so that no display object outlives the platform's own statics at exit.
std::map<std::string, Entry>& cache() {
    static auto* entries = new std::map<std::string, Entry>;
    return *entries;
}

// The cached entry under key, or null when nothing (or an empty entry) is cached there.
const Entry* cached(const std::string& key) {
    const auto it = cache().find(key);
    if (it == cache().end())
        return nullptr;
    // monostate cannot be compared with nullptr, so the compile-time branch keeps that test away
    // from it. A null pointer counts as empty, which lets a failed load be tried again.
    const bool empty = std::visit(
        [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return true;
            else
                return v == nullptr;
        },
        it->second);
    // The pointer leads into a map node; later insertions leave it valid, and nothing here erases
    // entries.
    return empty ? nullptr : &it->second;
}

// Gives null when the entry holds another kind, so an id cached as a movie clip makes getBitmap
// return null instead of loading. T must match a variant alternative exactly, including the const
// on FontAsset, or get_if does not compile.
template <typename T>
std::shared_ptr<T> kindOf(const Entry& entry) {
    const auto* value = std::get_if<std::shared_ptr<T>>(&entry);
    return value ? *value : nullptr;
}

std::string textOf(const std::string& id) {
    const auto text = platform::Assets::getText(id);
    if (!text)
        throw platform::Error("No text asset \"" + id + "\"");
    return *text;
}

// One direction of a figure: the symbols for both sexes and both poses. The single offset serves
// all four, so changing it shifts them together.
struct FigureRow {
    const char* male;
    const char* maleSwitch; // null: the direction has the normal pose only
    const char* female;
    const char* femaleSwitch;
    platform::Point offset;
};

// Expands nine rows into the nested collections; the array reference rejects a table of another
// length at compile time. With the player table, path 1, 2, 1 reaches "players:feastSwitch" at
// (-28, -77.65).
std::shared_ptr<SpriteCollection> figureTree(const FigureRow (&rows)[9]) {
    auto root = std::make_shared<SpriteCollection>();
    for (const int figure : {0, 1}) {
        auto directions = std::make_shared<SpriteCollection>();
        for (int direction = 0; direction < 9; ++direction) {
            const FigureRow& row = rows[direction];
            auto poses = std::make_shared<SpriteCollection>();
            poses->addSpriteDefinition(0, std::make_shared<SpriteDefinition>(figure ? row.female : row.male,
                                                                             row.offset, 1.0));
            // A null switch symbol leaves pose 1 out of the collection altogether, so code that
            // asks for it must cope with its absence.
            if (const char* switched = figure ? row.femaleSwitch : row.maleSwitch)
                poses->addSpriteDefinition(1, std::make_shared<SpriteDefinition>(switched, row.offset, 1.0));
            directions->addCollection(direction, poses);
        }
        root->addCollection(figure, directions);
    }
    return root;
}

} // namespace

// The cache is searched even when cacheIt is false; the flag only decides whether a new bitmap is
// stored. A stored bitmap is one shared object, so moving or scaling it affects every holder.
std::shared_ptr<platform::Bitmap> AssetLibrary::getBitmap(const std::string& id, bool cacheIt) {
    if (const Entry* entry = cached(id))
        return kindOf<platform::Bitmap>(*entry);
    auto bitmap = platform::Bitmap::create(platform::Assets::getBitmapData(id), "auto", true);
    if (cacheIt)
        cache()[id] = bitmap;
    return bitmap;
}

// A hit returns before setCacheAsBitmap, so a cached clip keeps the setting it already had. The
// null check comes before the store, so a failed symbol leaves no entry.
std::shared_ptr<platform::MovieClip> AssetLibrary::getMovieClip(const std::string& id, bool cacheIt,
                                                                bool cacheAsBitmap) {
    if (const Entry* entry = cached(id))
        return kindOf<platform::MovieClip>(*entry);
    auto clip = platform::Assets::getMovieClip(id);
    if (!clip)
        throw platform::Error("No symbol \"" + id + "\"");
    if (cacheIt)
        cache()[id] = clip;
    clip->setCacheAsBitmap(cacheAsBitmap);
    return clip;
}

void AssetLibrary::getMovieClipAsync(const std::string& id,
                                     std::function<void(std::shared_ptr<platform::MovieClip>)> handler) {
    // The handler is moved into the callback, which drops a null clip and tolerates an empty
    // handler. The caller hears nothing of a failure, and the clip is not put in the cache.
    platform::Assets::loadMovieClip(id, [handler = std::move(handler)](std::shared_ptr<platform::MovieClip> clip) {
        if (clip && handler)
            handler(std::move(clip));
    });
}

std::shared_ptr<const platform::FontAsset> AssetLibrary::getFont(const std::string& name) {
    if (const Entry* entry = cached(name))
        return kindOf<const platform::FontAsset>(*entry);
    auto font = platform::Assets::getFont("fonts/" + name + ".ttf");
    // The key is the bare name, not the path, in the same map as the asset ids. A null font is
    // stored too, but cached() treats it as missing, so the next call asks again.
    cache()[name] = font;
    return font;
}

platform::Json AssetLibrary::getJson(const std::string& id) { return platform::parseJson(textOf(id)); }

std::shared_ptr<pugi::xml_document> AssetLibrary::getXML(const std::string& id) {
    return std::make_shared<pugi::xml_document>(platform::parseXml(textOf(id)));
}

XmlElement AssetLibrary::getXMLFast(const std::string& id) {
    auto document = getXML(id);
    // The first child need not be an element: it can be a declaration or comment if the parser
    // keeps them. The search then covers the document's direct children and gives an empty node
    // when none fits.
    const pugi::xml_node element = document->first_child().type() == pugi::node_element
                                       ? document->first_child()
                                       : document->find_child([](pugi::xml_node n) {
                                             return n.type() == pugi::node_element;
                                         });
    if (!element)
        throw platform::Error("No element in \"" + id + "\"");
    // Moving the shared pointer does not move the document, so the node handle stays valid.
    return {std::move(document), element};
}

// Changes the given bitmap in place and multiplies its present scale, so it must run once per
// bitmap: from scale 1, a second call would give 0.25.
std::shared_ptr<platform::Bitmap> AssetLibrary::scaleHighResBitmap(std::shared_ptr<platform::Bitmap> bitmap) {
    if (!bitmap)
        throw platform::Error("scaleHighResBitmap: no bitmap");
    bitmap->setSmoothing(true);
    bitmap->setScaleX(bitmap->scaleX() * 0.5);
    bitmap->setScaleY(bitmap->scaleY() * 0.5);
    return bitmap;
}

// The row order is the direction number, from 0 for southFront to 8 for overhead. The overhead row
// repeats its symbol as the switch, so pose 1 exists there too.
std::shared_ptr<SpriteCollection> AssetLibrary::getPlayerSpriteCollection() {
    static const FigureRow rows[9] = {
        {"players:southFront", "players:southFrontSwitch", "players:fsouthFront", "players:fsouthFrontSwitch",
         {-19, -84}},
        {"players:southEast", "players:southEastSwitch", "players:fsouthEast", "players:fsouthEastSwitch",
         {-18.55, -82.65}},
        {"players:east", "players:eastSwitch", "players:feast", "players:feastSwitch", {-28, -77.65}},
        {"players:northEast", "players:northEastSwitch", "players:fnorthEast", "players:fnorthEastSwitch",
         {-18, -83.75}},
        {"players:northBack", "players:northBackSwitch", "players:fnorthBack", "players:fnorthBackSwitch",
         {-16.65, -85.4}},
        {"players:northWest", "players:northWestSwitch", "players:fnorthWest", "players:fnorthWestSwitch",
         {-25.95, -82.6}},
        {"players:west", "players:westSwitch", "players:fwest", "players:fwestSwitch", {-18.8, -76.95}},
        {"players:southWest", "players:southWestSwitch", "players:fsouthWest", "players:fsouthWestSwitch",
         {-32.8, -80.95}},
        {"players:overHead2", "players:overHead2", "players:overHead2", "players:overHead2", {0, 0}},
    };
    return figureTree(rows);
}

// The rows follow the same compass order as the player's table, so a direction number means the
// same for both.
std::shared_ptr<SpriteCollection> AssetLibrary::getGoalKeeperSpriteCollection() {
    static const FigureRow rows[9] = {
        {"players:gk_angle_1_south", "players:gk_angle_1_south_switch", "players:gkf_angle_1_south",
         "players:gkf_angle_1_south_switch", {-20.65, -87.5}},
        {"players:gk_angle_2_south_east", "players:gk_angle_2_south_east_switch", "players:gkf_angle_2_south_east",
         "players:gkf_angle_2_south_east_switch", {-52.25, -153.15}},
        {"players:gk_angle_3_east", "players:gk_angle_3_east_switch", "players:gkf_angle_3_east",
         "players:gkf_angle_3_east_switch", {-55.25, -107.5}},
        {"players:gk_angle_4_north_east", "players:gk_angle_4_north_east_switch", "players:gkf_angle_4_north_east",
         "players:gkf_angle_4_north_east_switch", {-55.95, -154.8}},
        {"players:gk_angle_5_north", "players:gk_angle_5_north_switch", "players:gkf_angle_5_north",
         "players:gkf_angle_5_north_switch", {-56, -154.85}},
        {"players:gk_angle_6_north_west", "players:gk_angle_6_north_west_switch", "players:gkf_angle_6_north_west",
         "players:gkf_angle_6_north_west_switch", {-49.3, -154.55}},
        {"players:gk_angle_7_west", "players:gk_angle_7_west_switch", "players:gkf_angle_7_west",
         "players:gkf_angle_7_west_switch", {-41.15, -154.95}},
        // Positive in x: this figure's art stands right of its anchor.
        {"players:gk_angle_8_south_west", "players:gk_angle_8_south_west_switch", "players:gkf_angle_8_south_west",
         "players:gkf_angle_8_south_west_switch", {3.15, -155.7}},
        {"players:gOverHead", nullptr, "players:gOverHead", nullptr, {-35.75, -15.2}},
    };
    return figureTree(rows);
}

// Returns a clip, not a tree, and takes it past the cache; stopping it at frame 0 keeps it from
// playing.
std::shared_ptr<platform::MovieClip> AssetLibrary::getPlayerShadowSpriteCollection() {
    auto clip = platform::Assets::getMovieClip(PLAYER_SHADOW);
    if (!clip)
        throw platform::Error(std::string("No symbol \"") + PLAYER_SHADOW + "\"");
    clip->gotoAndStop(0);
    return clip;
}

// For art without directions or poses; std::nullopt means that no offset is given. "assets:goal"
// ends up at path 0, 0.
std::shared_ptr<SpriteCollection> AssetLibrary::getSpriteCollectionFor(const std::string& symbolName) {
    auto inner = std::make_shared<SpriteCollection>();
    inner->addSpriteDefinition(0, std::make_shared<SpriteDefinition>(symbolName, std::nullopt, 1.0));
    auto root = std::make_shared<SpriteCollection>();
    root->addCollection(0, inner);
    return root;
}

std::shared_ptr<SpriteCollection> AssetLibrary::getGoalSpriteCollection() { return getSpriteCollectionFor(EQUIPMENT_GOAL); }
std::shared_ptr<SpriteCollection> AssetLibrary::getHurdleSpriteCollection() {
    return getSpriteCollectionFor(EQUIPMENT_HURDLE);
}
std::shared_ptr<SpriteCollection> AssetLibrary::getPoleSpriteCollection() { return getSpriteCollectionFor(EQUIPMENT_POLE); }
std::shared_ptr<SpriteCollection> AssetLibrary::getRingSpriteCollection() { return getSpriteCollectionFor(EQUIPMENT_RING); }
std::shared_ptr<SpriteCollection> AssetLibrary::getWallmanSpriteCollection() {
    return getSpriteCollectionFor(EQUIPMENT_WALLMAN);
}

} // namespace constants
