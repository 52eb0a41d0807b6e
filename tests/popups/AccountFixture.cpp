/*
 * Builds a headless application around the real settings store and popup manager for each test,
 * connected to the fake server of the base fixture, and takes it down again. The helpers press
 * buttons, sign in and turn alerts, requests and the store file into plain values that tests can
 * compare. Alert texts read along the way are collected, and the teardown searches them and the
 * store file for the server's secrets.
 */
#include "AccountFixture.h"

#include "api/API.h"
#include "common/ui/Label.h"
#include "managers/PopupManager.h"
#include "net/SimpleNativeURLLoader.h"
#include "platform/Assets.h"
#include "platform/Image.h"
#include "platform/MouseEvent.h"
#include "popups/account/LoginPopup.h"
#include "popups/alerts/Alert.h"
#include "store/Store.h"
#include "support/BuildFonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace accounttest {
namespace {

// The client's settings in the application's store, as the program connects them.
class StoreBackedSettings : public api::SettingsAccess {
public:
    // The store is looked up on each call, so whatever the client saves is at once visible to a
    // test that reads the store, and the other way round.
    platform::Json get(const std::string& key) override { return store::Store::get_instance()->get(key); }
    void put(const std::string& key, const platform::Json& value) override { store::Store::get_instance()->put(key, value); }
    void remove(const std::string& key) override { store::Store::get_instance()->remove(key); }
};

// Walks the tree depth first in child order and ends each caption with a bar, so a title
// "Register" followed by a message gives "Register|message|". An object that is both label and
// container adds its own caption first.
std::string captionsIn(const platform::DisplayObject& root) {
    std::string text;
    if (const auto* label = dynamic_cast<const common::ui::Label*>(&root)) text += label->get_caption() + "|";
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&root))
        for (const auto& child : container->children()) text += captionsIn(*child);
    return text;
}

} // namespace

managers::PopupManager& AccountFixture::popups() { return *managers::PopupManager::get_instance(); }

// The order matters: the temporary home must exist before the library is created in it, and the
// store and services must be ready before Main is built on them.
void AccountFixture::SetUp() {
    ApiFixture::SetUp();
    home_ = std::make_unique<testsupport::TempHome>();
    testsupport::useBuildFonts();
    root_.emplace(testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot,
                                                        VELLORA_BUILD_DIR));
    // Each test starts from an empty settings store in its own library.
    std::filesystem::create_directories(library());
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // loadFromFile reads it.
    std::ofstream(libraryFile("store.json")) << "{}";
    auto& store = *store::Store::get_instance();
    store.loadFromFile();
    // The server settings are copied before the services switch to the store; otherwise the client
    // would lose the values that lead it to the fake.
    for (const char* key : {api::API::API_URL_KEY, api::API::CA_BUNDLE_KEY, api::API::PDF_HOST_KEY})
        store.put(key, settings->get(key));
    services.settings = std::make_shared<StoreBackedSettings>();
    api::API::setServices(services);
    coachId = fake().addAccount(kCoach, kPassword)["id"].get<int>();
    app_ = platform::Application::create({.width = 1080, .height = 670, .backend = platform::BackendKind::Headless});
    main_ = Main::create();
    app_->stage().addChild(main_);
    pump();
}

// Popups are closed while the application still runs, and the fake is questioned before the base
// fixture ends. The temporary home goes last, since the store file in it is read here.
void AccountFixture::TearDown() {
    while (popups().currentPopup()) popups().closePopup();
    pump();
    // Faults are cleared before the wait below, which needs every outstanding request to finish.
    fake().control("DELETE", "/faults");
    // A reply still on its way would otherwise keep its request alive past the end of the process.
    pumpUntil([] { return net::SimpleNativeURLLoader::polling() == 0; });
    std::string shown = storeFile();
    for (const auto& text : alertsSeen_) shown += text + "\n";
    for (const auto& secret : fake().control("GET", "/secrets"))
        EXPECT_EQ(shown.find(secret.get<std::string>()), std::string::npos) << "a secret reached store.json or an alert";
    main_.reset();
    app_.reset();
    root_.reset();
    ApiFixture::TearDown();
    home_.reset();
}

// A missing file gives an empty string, not a failure.
std::string AccountFixture::storeFile() const {
    std::ifstream in(libraryFile("store.json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The result is empty when the callback never ran, which differs from a refused sign-in (false).
// Tests therefore compare it with true explicitly. The wait also ends once no sign-in is running,
// even without an outcome.
std::optional<bool> AccountFixture::signIn(const std::string& email, const std::string& password) {
    std::optional<bool> outcome;
    popups::account::LoginPopup::login(email, password, [&](bool ok) { outcome = ok; });
    // A loaded machine may take longer than one bound of the pump.
    for (int i = 0; i < 5 && !pumpUntil([&] { return outcome.has_value() || !popups::account::LoginPopup::loginRunning(); });
         ++i) {
    }
    pump();
    return outcome;
}

// Country requests are left out, so lists compared by a test do not depend on whether a
// registration form loaded its countries.
std::vector<std::string> AccountFixture::targets() {
    std::vector<std::string> out;
    for (const auto& r : fake().requests()) {
        const auto target = r["target"].get<std::string>();
        if (target.find("GetCountries") == std::string::npos) out.push_back(r["method"].get<std::string>() + " " + target);
    }
    return out;
}

// The name must match exactly, including case, and the first match wins. An absent header and an
// empty one both give an empty string.
std::string AccountFixture::header(const nlohmann::json& request, const std::string& name) {
    for (const auto& h : request["headers"])
        if (h[0] == name) return h[1];
    return "";
}

// Reading an alert also records it for the secret check in TearDown; an alert that is never read
// here is not covered. Gives an empty string when the top popup is not an alert.
std::string AccountFixture::topAlert() {
    const auto alert = top<popups::alerts::Alert>();
    if (!alert) return "";
    alertsSeen_.push_back(captionsIn(*alert));
    return alertsSeen_.back();
}

void AccountFixture::closeTopAlert() {
    if (const auto alert = top<popups::alerts::Alert>()) popups().closePopup(alert);
}

// The click is dispatched straight to the button without hit testing, so it arrives even when a
// mask or another popup lies above. A missing button ends only this helper, and the test goes on.
void AccountFixture::press(const std::shared_ptr<popups::Popup>& popup, const std::string& action) {
    const auto button = popup->getFooterButtonFromAction(action);
    ASSERT_NE(button, nullptr) << action;
    button->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
}

void AccountFixture::look(const std::string& name, int width, int height) {
    app_->input().resize(width, height);
    app_->runUntilIdle();
    // Forty steps of 33 ms advance the clock by 1320 ms, so that opening animations can finish
    // before the picture is taken.
    for (int i = 0; i < 40; ++i) app_->advance(33);
    app_->renderFrame().savePng("/tmp/" + name + ".png");
}

void AccountFixture::advance(int ms) { app_->advance(ms); }

void AccountFixture::clearRequests() { fake().control("DELETE", "/requests"); }

} // namespace accounttest
