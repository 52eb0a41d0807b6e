/*
 * Tests the editor's header with its web service replaced by PhotoService, which counts photo
 * requests and answers them at once or on demand. The header reads the signed-in flag, name and
 * photo from the shared store and reacts when these keys change, so tests steer it by writing to
 * the store before or after building it. Because the store outlives a test, the fixture removes
 * the three keys first. A header must be disposed before it is released, which build and the
 * destructor take care of.
 */
#include "BarsStage.h"

#include "common/ui/events/MenuButtonEvent.h"
#include "drill/DrillData.h"
#include "editor/header/Header.h"
#include "managers/ScreenFactory.h"
#include "notifications/Notifications.h"
#include "store/Store.h"
#include "support/ScopedHook.h"
#include "utils/Base64.h"

#include <gtest/gtest.h>

using editor::header::Header;
using editor::header::ProfileButton;

namespace {

// Collects alerts as "caption: message" and ignores plain notifications.
struct Alerts : notifications::NotificationSink {
    std::vector<std::string> lines;
    void show(const std::string&, double, double, double) override {}
    void addAlert(const std::string& caption, const std::string& message) override {
        lines.push_back(caption + ": " + message);
    }
};

// Stands in for the web service: counts the photo requests and answers them now or when told.
struct PhotoService {
    bool loggedIn = true, offline = false, answerAtOnce = true, fail = false;
    // By default a request succeeds without bringing a photo.
    std::function<std::optional<std::string>()> reply = [] { return std::nullopt; };
    int requests = 0;
    std::vector<std::pair<Header::Services::Reply, std::function<void()>>> pending;

    std::vector<testsupport::ScopedHook> hooks; // last: they go first

    void install() {
        // The hooks capture this object's address, so it must stay in place while they are
        // installed.
        hooks.emplace_back(Header::Services::loggedIn, [this] { return loggedIn; });
        hooks.emplace_back(Header::Services::offline, [this] { return offline; });
        hooks.emplace_back(Header::Services::fetchPhoto,
                           [this](Header::Services::Reply onSuccess, std::function<void()> onError) {
                               // Counted on arrival, so requests that are held back or fail count
                               // too. With answerAtOnce the callbacks run inside the header's own
                               // call.
                               ++requests;
                               pending.emplace_back(std::move(onSuccess), std::move(onError));
                               if (answerAtOnce) answer();
                           });
    }
    void answer() {
        // The waiting calls are moved to a local list first: a reply can write to the store, make
        // the header ask again and so add to pending, which must not happen to the vector being
        // walked. A moved-from vector has no specified content, hence the clear.
        auto calls = std::move(pending);
        pending.clear();
        for (auto& [onSuccess, onError] : calls) fail ? onError() : onSuccess(reply());
    }
};

std::string photoText(std::uint32_t color) {
    // A one-colour opaque square, encoded as PNG and then Base64, the form in which the header
    // keeps a photo in the store. A different colour gives a different text, so replies can be
    // told apart.
    platform::BitmapData image(64, 64, false, 0xFF000000 | color);
    const auto bytes = image.encode({0, 0, 64, 64}, platform::PngOptions{});
    return utils::Base64::encodeByteArray(bytes);
}

struct HeaderTest : bars_test::BarsStage {
    uitest::Translations english{"en", {}};
    std::shared_ptr<Alerts> alerts = std::make_shared<Alerts>();
    PhotoService service;
    std::shared_ptr<platform::Sprite> scene = show(platform::Sprite::create());
    std::shared_ptr<Header> header;
    store::Store& store = *store::Store::get_instance();
    std::vector<testsupport::ScopedHook> hooks;

    HeaderTest() {
        hooks.push_back(testsupport::ScopedHook::viaSetter(&notifications::Notifications::setSink, alerts));
        service.install();
        for (const char* key : {Header::KEY_LOGGED_IN, Header::KEY_NAME, Header::KEY_PHOTO}) store.remove(key);
    }
    ~HeaderTest() override {
        // The header goes first, while its service hooks and the alert sink are still in place.
        if (header) header->dispose();
        hooks.clear();
    }
    void build() {
        // The old header is disposed before the new one is made, so that two headers never react
        // to the same store change.
        if (header) {
            header->dispose();
            scene->removeChild(header);
        }
        header = Header::create();
        scene->addChild(header);
        app->runFrames(1);
    }
    void signIn(const std::optional<std::string>& name = "Alex Example") {
        // The name goes in before the flag. A header that is still signed out asks for nothing on
        // the name, and the flag then causes the one request. Passing nullopt keeps the stored
        // name.
        if (name) store.put(Header::KEY_NAME, *name);
        store.put(Header::KEY_LOGGED_IN, true);
    }
};

} // namespace

TEST_F(HeaderTest, TheNameGivesUpWhatTheAccountButtonGrowsBeyond175) {
    // The name gets 271 less what the button has beyond 175, rounded down: 300 is 125 more and
    // leaves 146, while 175.5 leaves 270.5 and so 270.
    const struct {
        double button;
        int name;
    } rule[] = {{175, 271}, {215, 231}, {175.5, 270}, {300, 146}};
    for (const auto& c : rule) EXPECT_EQ(Header::documentNameWidth(c.button), c.name) << c.button;

    // With the client signed out no photo is requested, and the loop measures the layout alone.
    service.loggedIn = false;
    // The short name stays at the button's minimum of 175; the long one makes it grow with its
    // label, whose width plus 65 then counts.
    for (const char* name : {"Al", "Alexandra Maximiliane von Examplehausen"}) {
        SCOPED_TRACE(name);
        signIn(name);
        build();
        const double p = header->profileButton()->width();
        EXPECT_DOUBLE_EQ(p, std::max(header->profileButton()->label()->width() + 65, 175.0));
        const double w = Header::documentNameWidth(p);
        EXPECT_DOUBLE_EQ(header->documentName()->boxWidth.value_or(0), w);
        // The name's padding lies inside its width: the left group is 610 + W, the menu right after the name.
        EXPECT_DOUBLE_EQ(header->documentName()->width(), w);
        const auto menu = header->topMenu()->getBounds(header.get());
        EXPECT_DOUBLE_EQ(menu.left(), 40 + w);
        EXPECT_DOUBLE_EQ(menu.right(), 610 + w);
        // The account button ends flush with the bar's right edge, 24 px after the menu for a whole P.
        EXPECT_NEAR(header->profileButton()->getBounds(&stage).right(), Header::WIDTH, 1);
        // Button and name together take 446 when the button's width is whole (175 + 271), so the
        // menu ends 1056 before the right edge is reached and the gap stays the same for both
        // names. A fraction lost in rounding widens it by less than a pixel, hence the tolerance.
        const double gap = header->profileButton()->getBounds(header.get()).left() - menu.right();
        EXPECT_NEAR(gap, Header::WIDTH - p - (610 + w), 1);
        frame(std::string("header-name-") + std::to_string(std::strlen(name)));
    }
}

TEST_F(HeaderTest, StatesDecideIconCaptionTooltipAndRequest) {
    const auto valid = photoText(0x3366CC);
    // cached is the photo text already in the store and reply is what the service would send;
    // loggedIn is the client's state, separate from signedIn, the flag in the store.
    struct Case {
        const char* name;
        bool signedIn;
        std::optional<std::string> cached;
        bool loggedIn, offline, fail;
        std::optional<std::string> reply;
        bool photo;
        const char* caption;
        int requests;
        const char* alert;
    };
    // A request needs the stored flag, a signed-in client and a connection; where one is missing
    // the cached text is used if it can be decoded. When the request fails, even a valid cached
    // photo gives way to the default icon and one alert is raised.
    const Case cases[] = {
        {"signed out", false, valid, true, false, false, valid, false, "Login / Register", 0, ""},
        {"cached, client signed out", true, valid, false, false, false, {}, true, "Alex Example", 0, ""},
        {"cached, offline", true, valid, true, true, false, {}, true, "Alex Example", 0, ""},
        {"cached empty, offline", true, "", true, true, false, {}, false, "Alex Example", 0, ""},
        {"cached quoted, online", true, "\"abc", true, false, false, valid, true, "Alex Example", 1, ""},
        {"cached undecodable, offline", true, "!!!", true, true, false, {}, false, "Alex Example", 0, ""},
        {"online, request fails", true, valid, true, false, true, {}, false, "Alex Example", 1,
         "Profile Button: An error occurred retrieving profile photo."},
        {"online, empty reply", true, {}, true, false, false, "", false, "Alex Example", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Disposed before the store is prepared, so that the old header does not answer the writes
        // below. The counter is reset after those writes and before the new header is built.
        if (header) header->dispose();
        header.reset();
        store.remove(Header::KEY_PHOTO);
        store.put(Header::KEY_LOGGED_IN, false);
        if (c.cached) store.put(Header::KEY_PHOTO, *c.cached);
        service.loggedIn = c.loggedIn;
        service.offline = c.offline;
        service.fail = c.fail;
        service.reply = [&] { return c.reply; };
        service.requests = 0;
        alerts->lines.clear();
        if (c.signedIn) signIn();
        build();
        EXPECT_EQ(header->profileButton()->showsPhoto(), c.photo);
        EXPECT_EQ(header->profileButton()->label()->get_caption(), c.caption);
        EXPECT_EQ(tooltipOver(*header->profileButton()), c.signedIn ? "Open Profile Popup" : "Login / Register Now");
        EXPECT_EQ(service.requests, c.requests);
        EXPECT_EQ(alerts->lines.empty() ? "" : alerts->lines.front(), c.alert);
        if (std::string(c.name) == "online, empty reply") {
            // An empty reply must not leave an empty photo behind in the store.
            EXPECT_FALSE(store.has(Header::KEY_PHOTO));
        }
    }
    frame("header-signed-in-default-icon");
}

TEST_F(HeaderTest, OneTriggerOneRequestEvenWhenEveryReplyDiffers) {
    int n = 0;
    // Each reply has a new colour, so the stored photo changes each time. If the header took its
    // own write for a trigger it would ask again without end; the exact counts below rule that
    // out.
    service.reply = [&] { return photoText(0x102030 + ++n); };
    // The store is filled before the header exists, so building it is the first and only trigger
    // up to the next check.
    signIn();
    build();
    EXPECT_EQ(service.requests, 1);
    EXPECT_TRUE(header->profileButton()->showsPhoto());
    store.put(Header::KEY_NAME, "Sam Example"); // one more trigger
    EXPECT_EQ(service.requests, 2);
    store.put("somethingElse", 1);
    EXPECT_EQ(service.requests, 2) << "other keys are ignored";
    frame("header-signed-in-photo");
}

TEST_F(HeaderTest, DropHangsUnderTheExportButtonAtEveryWidth) {
    build();
    for (double width : {1080.0, 1400.0, 900.0}) {
        SCOPED_TRACE(width);
        // A height of 60 is passed in on purpose: the header keeps its 40 whatever it is given, as
        // the two height checks show.
        header->resize(width, 60);
        const auto button = header->topMenu()->exportButton()->getBounds(scene.get());
        const auto& drop = header->exportDrop();
        EXPECT_NEAR(drop->x() + drop->width() / 2, button.x + button.width / 2, 1e-9);
        EXPECT_DOUBLE_EQ(drop->y(), button.bottom());
        EXPECT_EQ(header->get_height(), 40);
        EXPECT_EQ(header->height(), 40);
    }
    // Back to the scene's width, so that the pixel read at x 1070 falls on the account button at
    // the right edge.
    header->resize(1080, 40);
    overlay->addChild(header->exportDrop());
    app->runFrames(1);
    frame("header-export-open");
    EXPECT_EQ(rgb(frame(), 1070, 5), 0x242424u) << "account button";
}

TEST_F(HeaderTest, TheAccountButtonOpensTheScreenForTheSignedInState) {
    std::vector<std::string> made;
    // The makers note which screen was asked for and return null, so no popup is built. They refer
    // to the local list, which is why the guard below unregisters them before that list is gone.
    for (const char* id : {Header::PROFILE_POPUP, Header::SIGN_IN_CHOICE_POPUP})
        managers::ScreenFactory::registerMaker(id, [&made, id](const std::any&) {
            made.push_back(id);
            return nullptr;
        });
    const auto makers = testsupport::ScopedHook::restoring([] {
        for (const char* id : {Header::PROFILE_POPUP, Header::SIGN_IN_CHOICE_POPUP})
            managers::ScreenFactory::unregisterMaker(id);
    });
    build();
    clickOn(*header->profileButton());
    // Stored flag and client state are opposites at both clicks: first no flag with the client
    // signed in, now the flag with the client signed out. The expected screens therefore show that
    // the stored flag decides.
    service.loggedIn = false;
    signIn();
    clickOn(*header->profileButton());
    EXPECT_EQ(made, (std::vector<std::string>{Header::SIGN_IN_CHOICE_POPUP, Header::PROFILE_POPUP}));
}

TEST_F(HeaderTest, ADisposedHeaderHearsNothingAndDropsALateReply) {
    // Replies are held back, so the header can be destroyed while its request is still open.
    service.answerAtOnce = false;
    signIn();
    build();
    ASSERT_EQ(service.pending.size(), 1u);
    std::weak_ptr<Header> weak = header;
    header->dispose();
    scene->removeChild(header);
    header.reset();
    // The service still holds both callbacks at this point, so an expired pointer shows that they
    // do not own the header.
    EXPECT_TRUE(weak.expired());
    service.reply = [] { return photoText(0xFF0000); };
    service.answer(); // the late reply
    EXPECT_FALSE(store.has(Header::KEY_PHOTO));
    // Neither a store change nor a language switch may reach the disposed header; the count stays
    // at the one request made while it lived.
    store.put(Header::KEY_LOGGED_IN, false);
    switchTo("de", {{"140", "unbenannt"}});
    EXPECT_EQ(service.requests, 1);
}

// Every rebuild keeps the open drill's name: a language switch, a sign-in or out and a new photo; only a new drill
// shows "untitled", in the language of the moment.
TEST_F(HeaderTest, RebuildsKeepTheOpenDrillsName) {
    build();
    // blank replaces the open drill, and the header takes the new name only when the event is sent
    // on the shared dispatcher.
    drill::DrillData::blank()->name = "Rondo 4v2";
    drill::DrillData::get_events().dispatchEvent(platform::Event("drill_changed"));
    EXPECT_EQ(header->documentName()->get_caption(), "Rondo 4v2");
    switchTo("de", {{"140", "unbenannt"}, {"9931", "Anmelden / Registrieren"}, {"610", "Bild speichern"}});
    EXPECT_EQ(header->documentName()->get_caption(), "Rondo 4v2") << "language switch";
    EXPECT_EQ(header->profileButton()->label()->get_caption(), "Anmelden / Registrieren");
    app->runFrames(1);
    frame("header-de");
    service.reply = [] { return std::optional<std::string>(photoText(0x3366CC)); };
    // Several triggers in one call: the name, the flag and the photo that the reply brings.
    signIn("Coach");
    EXPECT_EQ(header->documentName()->get_caption(), "Rondo 4v2") << "signed in";
    store.put(Header::KEY_PHOTO, photoText(0x33CC66));
    EXPECT_EQ(header->documentName()->get_caption(), "Rondo 4v2") << "new photo";
    store.put(Header::KEY_LOGGED_IN, false);
    EXPECT_EQ(header->documentName()->get_caption(), "Rondo 4v2") << "signed out";
    // reset is what shows "untitled" here. The drill itself is still named "Rondo 4v2", so the
    // sign-in that follows also shows that a rebuild carries over the caption and does not read
    // the drill's name again.
    header->documentName()->reset();
    EXPECT_EQ(header->documentName()->get_caption(), "unbenannt") << "a new drill";
    store.put(Header::KEY_LOGGED_IN, true);
    EXPECT_EQ(header->documentName()->get_caption(), "unbenannt") << "a new drill stays untitled";
}
