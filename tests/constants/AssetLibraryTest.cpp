/*
 * Exercises AssetLibrary against a fixture library and against files written on the spot. The
 * cache test runs pairs of requests for one id and compares the returned pointers, so object
 * identity shows whether the cache answered. The other tests cover failed lookups, fonts found by
 * name, JSON and XML parsing, and the in-place halving of a bitmap's scale. Registered libraries
 * and cached ids live in shared state, so ids are kept apart by giving libraries their own names.
 */
#include "constants/AssetLibrary.h"

#include "StyleSetup.h"
#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Error.h"
#include "platform/MovieClip.h"

#include <gtest/gtest.h>

#include <fstream>

using constants::AssetLibrary;
using platform::Assets;

namespace {

const std::string kPlaceholder = std::string(VELLORA_FIXTURES_DIR) + "/lib/placeholder";

enum class Op { Bitmap, BitmapCached, Clip, ClipCached, ClipBitmapCaching };

// Turns an Op into the matching call and widens the result to DisplayObject, so that bitmaps and
// clips fit one table and can be compared by pointer. The return after the switch is reached only
// by a value outside the enum.
std::shared_ptr<platform::DisplayObject> run(Op op, const std::string& id) {
    switch (op) {
    case Op::Bitmap: return AssetLibrary::getBitmap(id);
    case Op::BitmapCached: return AssetLibrary::getBitmap(id, true);
    case Op::Clip: return AssetLibrary::getMovieClip(id);
    case Op::ClipCached: return AssetLibrary::getMovieClip(id, true);
    case Op::ClipBitmapCaching: return AssetLibrary::getMovieClip(id, false, true);
    }
    return nullptr;
}

} // namespace

TEST(AssetLibrary, CacheRules) {
    enum class Expect { Same, Different, Nothing };
    struct Case {
        const char* symbol;
        Op first, second;
        Expect expect;
    };
    // Together the rows show that asking for caching governs storing, not reading. In the first, a
    // plain getBitmap still gets the stored object; in the last, the first clip was made without
    // caching, so the later cached request builds another. The Nothing rows ask for the other kind
    // of object under an id already stored.
    const Case cases[] = {
        {"badge", Op::BitmapCached, Op::Bitmap, Expect::Same},
        {"badge", Op::Bitmap, Op::Bitmap, Expect::Different},
        {"badge", Op::BitmapCached, Op::Clip, Expect::Nothing},
        {"figure", Op::ClipCached, Op::Bitmap, Expect::Nothing},
        {"figure", Op::ClipCached, Op::ClipBitmapCaching, Expect::Same},
        {"figure", Op::Clip, Op::Clip, Expect::Different},
        {"figure", Op::ClipBitmapCaching, Op::ClipCached, Expect::Different},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A library name per case: the cache never forgets an id.
        const std::string library = "cache" + std::to_string(n++);
        Assets::registerLibrary(library, kPlaceholder);
        const std::string id = library + ":" + c.symbol;
        const auto first = run(c.first, id);
        const auto second = run(c.second, id);
        // A null first result would make the comparison below meaningless, as two nulls count as
        // Same, so the test stops here.
        ASSERT_TRUE(first) << id;
        switch (c.expect) {
        case Expect::Same: EXPECT_EQ(first, second) << id; break;
        // Checks for null as well, since a failed second request would also differ from the first.
        case Expect::Different: EXPECT_TRUE(second && second != first) << id; break;
        case Expect::Nothing: EXPECT_EQ(second, nullptr) << id; break;
        }
        // A cached clip comes back as it was stored: the bitmap-caching flag is not applied to it.
        if (c.second == Op::ClipBitmapCaching && c.expect == Expect::Same) {
            EXPECT_FALSE(second->cacheAsBitmap());
        }
        if (c.first == Op::ClipBitmapCaching) {
            EXPECT_TRUE(first->cacheAsBitmap());
        }
    }
    // Two separate constants hold equal text; the comparison is by content, not by pointer.
    EXPECT_STREQ(AssetLibrary::WINDOWS_ICON_FILE, AssetLibrary::EQUIPMENT_CONE);
}

TEST(AssetLibrary, MissingAssetsFailClearly) {
    Assets::registerLibrary("missing", kPlaceholder);
    // Written out instead of EXPECT_THROW because the message must also name the full id that
    // failed.
    try {
        AssetLibrary::getMovieClip("missing:nothing", true);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find("missing:nothing"), std::string::npos);
    }
    // Nothing was cached by the failure: a later call fails again rather than answering null.
    EXPECT_THROW(AssetLibrary::getMovieClip("missing:nothing"), platform::Error);
    // Unlike a clip, a missing bitmap does not throw: the caller gets a Bitmap object whose data
    // is null, so testing the pointer alone does not reveal the failure.
    const auto empty = AssetLibrary::getBitmap("missing:nothing");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->bitmapData(), nullptr);
    EXPECT_THROW(AssetLibrary::getJson("no/such.json"), platform::Error);
    EXPECT_THROW(AssetLibrary::scaleHighResBitmap(nullptr), platform::Error);
}

TEST(AssetLibrary, FontsAreCachedByName) {
    useBuildFonts();
    const auto arial = AssetLibrary::getFont("arial");
    ASSERT_TRUE(arial);
    EXPECT_EQ(arial->name, "Arial");
    EXPECT_EQ(AssetLibrary::getFont("arial"), arial);
    EXPECT_EQ(AssetLibrary::getFont("no-such-font"), nullptr);
}

TEST(AssetLibrary, TextAssetsParse) {
    const std::string folder = ::testing::TempDir();
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before getJson opens it.
    std::ofstream(folder + "/style.json") << R"({"a": [1, 2]})";
    std::ofstream(folder + "/style.xml") << "<?xml version=\"1.0\"?><!-- c --><root k=\"v\"><child/></root>";
    EXPECT_EQ(AssetLibrary::getJson(folder + "/style.json")["a"][1], 2);
    const auto fast = AssetLibrary::getXMLFast(folder + "/style.xml");
    EXPECT_STREQ(fast.element.name(), "root");
    EXPECT_STREQ(fast.element.attribute("k").value(), "v");
    EXPECT_TRUE(fast.element.child("child"));
}

TEST(AssetLibrary, HighResBitmapsAreHalved) {
    auto bitmap = platform::Bitmap::create();
    bitmap->setScaleX(2);
    bitmap->setScaleY(3);
    // The same object comes back, changed in place. Each call halves the current scale: x goes
    // from 2 to 1 and then to 0.5 on the second call, so calling it twice on one bitmap shrinks it
    // twice.
    EXPECT_EQ(AssetLibrary::scaleHighResBitmap(bitmap), bitmap);
    EXPECT_EQ(bitmap->scaleX(), 1);
    EXPECT_EQ(bitmap->scaleY(), 1.5);
    EXPECT_TRUE(bitmap->smoothing());
    AssetLibrary::scaleHighResBitmap(bitmap);
    EXPECT_EQ(bitmap->scaleX(), 0.5);
}
