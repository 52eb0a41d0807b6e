/*
 * Takes the program from its command line to the running window. main answers --help and --version
 * itself and hands the rest to create, which checks for a display, takes the library lock, opens
 * the window and preloads the asset libraries behind a progress bar. When the preload is done,
 * start reads the settings store, has connectServices fill the hooks through which the web client,
 * popups, error reports and synchronisation reach each other, and then builds the document. That
 * order matters, because the services read the settings and the document uses the services. The
 * small adapters at the top let the web client, the error reports and the refresh timer use the
 * store, the translations and the API state through their own interfaces.
 */
#include "ApplicationMain.h"

#include "DocumentClass.h"
#include "Editor.h"
#include "Main.h"
#include "popups/fileDialog/OpenDialog.h"
#include "popups/fileDialog/SaveDialog.h"
#include "api/API.h"
#include "api/ErrorLogClient.h"
#include "constants/ManifestResources.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "managers/ScreenFactory.h"
#include "notifications/Notifications.h"
#include "platform/Assets.h"
#include "platform/FullScreenEvent.h"
#include "platform/MovieClip.h"
#include "platform/StartupMessage.h"
#include "platform/Trace.h"
#include "popups/account/LoginPopup.h"
#include "popups/account/ProfilePopup.h"
#include "RightPanel.h"
#include "popups/account/RegisterLoginTypePopup.h"
#include "popups/help/Help.h"
#include "popups/sessionPlanner/SessionPlanner.h"
#include "popups/settings/Settings.h"
#include "rightmenu/session/SessionSlideInHeader.h"
#include "popups/alerts/Alert.h"
#include "popups/export/exportjpeg/ExportJPEGPopup.h"
#include "popups/export/exportpdf/ExportPDFNotOnlineAlert.h"
#include "popups/export/exportpdf/ExportPDFPopup.h"
#include "popups/trainingMatchNotes/TrainingMatchNotes.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "journal/CloudStoreJournal.h"
#include "api/CustomImages.h"
#include "utils/Error.h"
#include "utils/LibraryLock.h"
#include "sync/FileSystem.h"
#include "utils/LogFile.h"
#include "sync/PreloadFileSystem.h"

#include <malloc.h>

#include <cstdio>
#include <set>

namespace {

using platform::Json;

// The settings store as the web client and the error reports read it.
class StoreSettings : public api::SettingsAccess, public utils::ErrorSettings {
public:
    // The store is looked up on each call and not kept here, so the adapter holds no state and one
    // object can serve both interfaces.
    Json get(const std::string& key) override { return store::Store::get_instance()->get(key); }
    void put(const std::string& key, const Json& value) override { store::Store::get_instance()->put(key, value); }
    void remove(const std::string& key) override { store::Store::get_instance()->remove(key); }
};

// Error texts in the current language.
class CatalogueTranslation : public utils::ErrorTranslation {
public:
    std::string t(const std::string& english, const std::string& key) override {
        return language::LanguageManager::t(english, key);
    }
};

// The web client's token state for the refresh timer.
class ApiTokenState : public TokenRefreshClient {
public:
    bool get_loggedIn() override { return api::API::get_loggedIn(); }
    bool get_offline() override { return api::API::get_offline(); }
    std::int64_t get_localTimestamp() override { return api::API::get_localTimestamp(); }
    std::int64_t get_accessTokenTime() override { return api::API::get_accessTokenTime(); }
    std::int64_t get_accessTokenExpiration() override { return api::API::get_accessTokenExpiration(); }
    void refresh() override { api::API::refresh(); }
};

// The client hands whole entries ending in a line break; the log appender adds its own.
void appendApiLog(const std::string& entry) {
    // Works on a copy because the entry is const. One line break at most is taken off, so an entry
    // ending in two still leaves an empty line in the log.
    std::string line = entry;
    if (line.ends_with('\n')) line.pop_back();
    utils::LogFile::append("api.log", line);
}

// Accepted for the record; our renderer has no use for them.
const std::set<std::string, std::less<>> kInertAttributes = {
    "x", "y", "element", "parameters", "stencil", "depth", "colorDepth", "type", "hardware", "minimized"};

// Only a real JSON boolean counts. The number 1 or the text "yes" gives nullopt, and the attribute
// keeps its former value.
std::optional<bool> asBool(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    return std::nullopt;
}

// Takes a JSON number as it is and otherwise tries to read a string as one. Strings matter for
// colours: 0xDDDDDD is not valid JSON, so it arrives here from the command line as text.
std::optional<double> asNumber(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        try {
            std::size_t used = 0;
            // Text starting with 0x is read in base 16, so "0xFF" gives 255; other text goes
            // through stod, so "1.5" gives 1.5. Both throw on text without a number or out of
            // range, which the catch turns into nullopt.
            const double number = text.starts_with("0x") ? double(std::stoul(text, &used, 16)) : std::stod(text, &used);
            // The whole text must have been used: "800px" stops after 3 of its 5 characters and is
            // refused, not read as 800.
            if (used == text.size()) return number;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

// A command-line value: JSON when it reads as such (numbers, true, false), else the text itself.
Json commandLineValue(const std::string& text) {
    // "800" becomes a number and "true" a boolean, while "0xFFFFFF" fails to parse and stays text
    // for asNumber to read as hexadecimal.
    try {
        Json parsed = platform::parseJson(text);
        // An array or object is not taken as such, since no attribute holds one; its text is
        // handed on unchanged.
        if (!parsed.is_structured()) return parsed;
    } catch (const platform::JsonError&) {
    }
    return text;
}

// Writes the field if the conversion gave a value and reports whether it did. On false the field
// is untouched, so a bad value leaves the default or the earlier setting. The cast drops what the
// field type cannot hold, such as the fraction of a number put in an integer field.
template <class T, class Convert>
bool set(T& field, const std::optional<Convert>& value) {
    if (!value) return false;
    field = static_cast<T>(*value);
    return true;
}

} // namespace

// Returns false for an unknown name or a value of the wrong kind, and then changes nothing. Names
// are compared exactly, with case. A new attribute needs a line here and a mention in the text of
// usage.
bool ApplicationMain::applyAttribute(platform::WindowAttributes& a, const std::string& name, const Json& value) {
    if (name == "width") return set(a.width, asNumber(value));
    if (name == "height") return set(a.height, asNumber(value));
    if (name == "frameRate") return set(a.frameRate, asNumber(value));
    if (name == "background") return set(a.background, asNumber(value));
    if (name == "antialiasing") return set(a.antialiasing, asNumber(value));
    if (name == "resizable") return set(a.resizable, asBool(value));
    if (name == "allowHighDPI") return set(a.allowHighDPI, asBool(value));
    if (name == "fullscreen") return set(a.fullscreen, asBool(value));
    if (name == "maximized") return set(a.maximized, asBool(value));
    if (name == "hidden") return set(a.hidden, asBool(value));
    if (name == "borderless") return set(a.borderless, asBool(value));
    if (name == "alwaysOnTop") return set(a.alwaysOnTop, asBool(value));
    if (name == "vsync") return set(a.vsync, asBool(value));
    // The string test comes first, so that get is reached for strings alone.
    if (name == "title") return value.is_string() && set(a.title, std::optional(value.get<std::string>()));
    // Inert names count as accepted whatever their value, so windowAttributes does not report them
    // as ignored.
    return kInertAttributes.contains(name);
}

// Builds the attributes in layers: the defaults, then the config, then the arguments in order. A
// later layer wins, so with a config width of 1000 and --width=800 the window gets 800, and of two
// --width options the last one counts.
platform::WindowAttributes ApplicationMain::windowAttributes(const Json& config, const std::vector<std::string>& args) {
    platform::WindowAttributes attributes;
    // main passes a null config, which skips this step and leaves the defaults.
    if (config.is_object()) {
        // The result is dropped: a config entry that does not fit is passed over without a trace,
        // unlike a command-line option.
        for (const auto& [name, value] : config.items()) applyAttribute(attributes, name, value);
    }
    for (const std::string& arg : args) {
        const auto eq = arg.find('=');
        // Arguments of another shape are skipped silently. The leading dashes put the first equals
        // sign at index 2 or later, so eq - 2 below cannot wrap around.
        if (!arg.starts_with("--") || eq == std::string::npos) continue;
        // For --width=800 the equals sign is at 7, so the name is the 5 characters from index 2,
        // "width", and the value starts at 8. Further equals signs belong to the value, as in
        // --title=a=b.
        const std::string name = arg.substr(2, eq - 2);
        if (!applyAttribute(attributes, name, commandLineValue(arg.substr(eq + 1)))) {
            platform::trace("[ApplicationMain] ignored option " + arg);
        }
    }
    return attributes;
}

// Shows a bar in the middle of the stage while the libraries load, then calls done. The position
// is worked out once from the stage size at this moment.
void ApplicationMain::preload(platform::Application& app, const std::vector<std::string>& libraries,
                              std::function<void()> done) {
    auto& stage = app.stage();
    auto bar = platform::Sprite::create();
    const double width = 200, height = 4;
    bar->setX((stage.stageWidth() - width) / 2);
    bar->setY((stage.stageHeight() - height) / 2);
    stage.addChild(bar);
    // Everything is captured by value, so the callbacks share ownership of the bar and stay valid
    // after preload has returned. Each call redraws from scratch: grey over the full width, then
    // blue over the loaded part, 50 wide for 3 of 12 libraries.
    const auto draw = [bar, width, height](double fraction) {
        auto& g = bar->graphics();
        g.clear();
        g.beginFill(0xDDDDDD);
        g.drawRect(0, 0, width, height);
        g.endFill();
        g.beginFill(0x009FE3);
        g.drawRect(0, 0, width * fraction, height);
        g.endFill();
    };
    draw(0);
    // With a total of 0 the bar counts as full, which also avoids a division by zero.
    platform::Assets::preload(
        libraries, [draw](int loaded, int total) { draw(total > 0 ? double(loaded) / total : 1); },
        [bar, done = std::move(done)](const std::vector<platform::LibraryFailure>& failures) {
            // A library that fails is traced and does not stop the start: done is called all the
            // same.
            for (const auto& failure : failures) {
                platform::trace("[ApplicationMain] library " + failure.name + " not loaded: " + failure.reason);
            }
            // The bar goes before done runs, because start looks at the first child of the stage
            // for its root and must not find the bar there.
            if (auto* parent = bar->parent()) parent->removeChild(bar.get());
            done();
        });
}

// Returns the document, or null when a step failed before it was made and the error was reported.
// A failure after that point still returns the document.
std::shared_ptr<DocumentClass> ApplicationMain::start(platform::Stage& stage) {
    std::shared_ptr<DocumentClass> document;
    const auto steps = [&] {
        // An existing first child is reused as root if it is a container; otherwise a new clip is
        // added to the stage.
        auto root = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(stage.getChildAt(0));
        if (!root) {
            root = platform::MovieClip::create();
            stage.addChild(root);
        }
        // The services take their addresses and certificates from the settings file, so it is read before them.
        try {
            // A failure to read the settings is traced and the start goes on with whatever the
            // store then holds.
            store::Store::get_instance()->loadFromFile();
        } catch (const std::exception& e) {
            platform::trace(std::string("[ApplicationMain] settings not loaded: ") + e.what());
        }
        // The start-up reads the stored token and starts the preload: the services come first.
        connectServices();
        // A dialog showing notices keeps the activation's preload from starting.
        utils::PreloadFileSystem::get_instance().setServices(
            {.topPopupHasNotice = [] { return managers::PopupManager::topHasNoticeRow(); }});
        utils::PreloadFileSystem::get_instance().init(stage);
        document = DocumentClass::create(root);
        // Sent after the document is made, so that listeners added during its creation learn the
        // stage size.
        stage.dispatchEvent(platform::Event(platform::Event::RESIZE));
        auto* app = platform::Application::current();
        // A window can be full screen from its first moment, through the fullscreen attribute, so
        // the listeners are told of that state here.
        if (app && app->window().isFullScreen()) {
            stage.dispatchEvent(platform::FullScreenEvent(platform::FullScreenEvent::FULL_SCREEN, true));
        }
    };
    // With uncaught error events off, an exception leaves start and reaches the caller. With them
    // on, the same steps run inside the try below.
    if (!stage.uncaughtErrorEvents()) {
        steps();
        return document;
    }
    try {
        steps();
    } catch (...) {
        // Without a current application there is nobody to report to, so the exception is passed
        // on.
        if (auto* app = platform::Application::current()) app->reportUncaughtError(std::current_exception());
        else throw;
    }
    return document;
}

// Asks malloc to map blocks of 1 MiB (1 << 20 bytes) and more separately, so that freeing one
// returns its memory to the system at once. Setting the threshold by hand also stops glibc from
// raising it by itself.
void ApplicationMain::mapLargeBlocks() { mallopt(M_MMAP_THRESHOLD, 1 << 20); }

// Tells whether the start may go on, not whether the lock is held: false comes back in one case,
// when another process has the library.
bool ApplicationMain::lockLibrary() {
    const std::string library = settings::ApplicationSettings::get_LIBRARY_PATH();
    std::string error;
    switch (utils::LibraryLock::acquire(library, error)) {
    case utils::LibraryLock::Outcome::Held:
        return true;
    case utils::LibraryLock::Outcome::HeldElsewhere:
        // Lines of their own: the system's box does not wrap.
        platform::showStartupMessage("Vellora", "Vellora is already open with the library\n" + library +
                                                    "\n\nTwo windows on one library would overwrite each other's "
                                                    "changes.\nUse the window that is open, or close it and start "
                                                    "Vellora again.");
        return false;
    case utils::LibraryLock::Outcome::Failed:
        break;
    }
    // A folder that takes no lock (read-only, or a file system without locks) still opens: the lock only guards
    // against a second window, and refusing would shut the coach out of his own drills.
    platform::trace("[ApplicationMain] library lock not taken: " + error);
    return true;
}

// Returns the exit code of the process. The display check uses the config without the arguments,
// so an option that does not fit is traced once, when the window is made, and not at each reading.
int ApplicationMain::create(const Json& config, const std::vector<std::string>& args) {
    // A start that cannot show its window leaves the library alone: nobody could see or close what it opened.
    if (const auto missing = platform::Application::missingDisplay(windowAttributes(config, {}))) {
        std::fprintf(stderr, "vellora: cannot open the window: %s\n", missing->c_str());
        return EXIT_NO_DISPLAY;
    }
    // Without a home folder there is no safe place for the library: refuse before anything opens.
    settings::ApplicationSettings::homeFolder();
    // One process per library, before any store, journal or log opens: a second one leaves every file alone.
    if (!lockLibrary()) return EXIT_LIBRARY_IN_USE;
    auto app = platform::Application::create(windowAttributes(config, args));
    constants::ManifestResources::init();
    std::shared_ptr<DocumentClass> document;
    // The callback holds document and app by reference, which works because both are locals that
    // live until run returns. As document is declared after app, it is also released before it.
    preload(*app, constants::ManifestResources::preloadLibraryNames, [&] { document = start(app->stage()); });
    // Quitting stops both synchronisation workers; the request queue goes too, so a blocked request returns.
    app->addEventListener(platform::Event::EXITING, [](platform::Event&) {
        utils::FileSystem::closeFileSystems(true);
        notifications::Notifications::shutdown();
    });
    return app->run();
}

// Fills process-wide hooks, so start calls it once, after the settings are loaded and before the
// document exists. The screen makers let code open a popup by its name in ScreenFactory without
// including its class.
void ApplicationMain::connectServices() {
    const auto settings = std::make_shared<StoreSettings>();
    api::ClientServices services;
    services.settings = settings;
    services.secrets = platform::SecretStore::create(
        platform::Application::meta("packageName").value_or("org.vellora.coach"), "Vellora");
    services.translate = [](const std::string& english, const std::optional<std::string>& key) {
        // With a key the catalogue is asked for that key; without one the English text alone is
        // looked up.
        return key ? language::LanguageManager::t(english, *key) : language::LanguageManager::t(english);
    };
    services.appendApiLog = appendApiLog;
    services.appVersion = platform::Application::meta("version");
    services.cancelPreload = [] { utils::PreloadFileSystem::get_instance().cancel(); };
    services.closeFileSystems = [] { utils::FileSystem::closeFileSystems(false, true); };
    services.closeTopPopup = [] { managers::PopupManager::get_instance()->closePopup(); };
    services.showLoginPopup = [] {
        managers::PopupManager::get_instance()->showPopup(popups::account::LoginPopup::create(""), true);
    };
    // The struct is moved from here and must not be used afterwards. The settings adapter stays
    // usable through its own pointer and is given to the error reports further down.
    api::API::setServices(std::move(services));
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::ACCESS_OPTIONS, [](const std::any&) {
        return std::static_pointer_cast<platform::DisplayObject>(popups::account::RegisterLoginTypePopup::create());
    });
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::SETTINGS_POPUP, [](const std::any&) {
        return std::static_pointer_cast<platform::DisplayObject>(popups::settings::Settings::create());
    });
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::HELP_POPUP, [](const std::any&) {
        return std::static_pointer_cast<platform::DisplayObject>(popups::help::Help::create());
    });
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::EXPORT_JPEG_POPUP, [](const std::any& args) {
        // The pointer form of any_cast gives null when the argument is empty or of another type,
        // and the popup then gets no path. The type must match exactly: a plain character literal
        // in the any is not a std::string.
        const auto* path = std::any_cast<std::string>(&args);
        return std::static_pointer_cast<platform::DisplayObject>(
            popups::export_::exportjpeg::ExportJPEGPopup::create(path ? std::optional(*path) : std::nullopt));
    });
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::EXPORT_PDF_POPUP, [](const std::any& args) {
        const auto* path = std::any_cast<std::string>(&args);
        return std::static_pointer_cast<platform::DisplayObject>(
            popups::export_::exportpdf::ExportPDFPopup::create(path ? std::optional(*path) : std::nullopt));
    });
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::EXPORT_PDF_NOT_ONLINE_ALERT, [](const std::any&) {
        return std::static_pointer_cast<platform::DisplayObject>(
            popups::export_::exportpdf::ExportPDFNotOnlineAlert::create());
    });
    // The planner shows itself once its stores are there: the maker hands back nothing.
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::SESSION_PLANNER, [](const std::any&) {
        popups::sessionPlanner::SessionPlanner::open();
        return std::shared_ptr<platform::DisplayObject>();
    });
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::SESSION_PLANNER_EXPORT, [](const std::any& args) {
        const auto* planner = std::any_cast<rightmenu::session::SessionPlannerArgs>(&args);
        // Without arguments of the expected type, or without a hideWaitView callback in them, no
        // screen is opened and the maker returns an empty pointer.
        if (!planner || !planner->hideWaitView) return std::shared_ptr<platform::DisplayObject>();
        return std::static_pointer_cast<platform::DisplayObject>(
            popups::sessionPlanner::SessionPlannerX::open(planner->session, planner->hideWaitView));
    });
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::NOTES_POPUP, [](const std::any&) {
        return std::static_pointer_cast<platform::DisplayObject>(popups::trainingMatchNotes::TrainingMatchNotes::create());
    });
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::PROFILE_POPUP, [](const std::any&) {
        return std::static_pointer_cast<platform::DisplayObject>(popups::account::ProfilePopup::create());
    });
    // The right panel's logo comes from the profile cache; the panel guards its own lifetime in the callback.
    RightPanel::LogoSource::add = [](const std::string& id, RightPanel::LogoSource::Callback callback) {
        utils::CustomImages::addOnLogoLoaded(nullptr, id, [callback](std::shared_ptr<const platform::BitmapData> logo) {
            // The cast takes away const but copies nothing: the panel gets the very bitmap the
            // cache handed out, so drawing on it would change it for other holders too.
            callback(std::const_pointer_cast<platform::BitmapData>(std::move(logo)));
        });
    };
    // Passes the same null first argument and id as the registration above, so the two calls stay
    // a pair; change them together.
    RightPanel::LogoSource::remove = [](const std::string& id) { utils::CustomImages::removeOnLogoLoaded(nullptr, id); };
    Main::setTokenRefreshClient(std::make_shared<ApiTokenState>());
    utils::CloudStoreJournal::install();
    utils::Error::setSettings(settings);
    utils::Error::setTranslation(std::make_shared<CatalogueTranslation>());
    utils::Error::setToasts(notifications::Notifications::errorToasts());
    utils::FileSystem::setNoticeHandler([](const std::string& english, double displayTime) {
        notifications::Notifications::show(english, displayTime);
    });
    utils::Error::setLogService(std::make_shared<api::ErrorLogClient>());
    // The editor reaches its dialogs through these two hooks and so does not depend on the dialog
    // classes. The parameters are taken by value and moved on, since each call makes one dialog.
    Editor::Services::openDialog = [](Editor::Store store, Editor::Services::OpenAction open,
                                      Editor::Services::Hide hide) {
        return popups::fileDialog::OpenDialog::create(std::move(store), std::move(open), std::move(hide));
    };
    Editor::Services::saveDialog = [](Editor::Store store, Editor::Services::SaveAction save,
                                      Editor::Services::Hide hide) {
        return popups::fileDialog::SaveDialog::create(std::move(store), std::move(save), std::move(hide));
    };
    language::LanguageManager::getInstance()->setAlertPresenter(
        [](const std::string& title, const std::string& message, std::function<void()> onButton) {
            popups::alerts::Alert::show(title, message, std::move(onButton));
        });
}

// The attributes listed are those applyAttribute acts on; the inert names are accepted too but
// left out here. Keep both lists in step.
std::string ApplicationMain::usage() {
    return "Usage: vellora [--NAME=VALUE ...]\n"
           "Opens the Vellora window on the drill library in ~/Documents/Vellora.\n"
           "\n"
           "  --help          print this text and exit\n"
           "  --version       print the version and exit\n"
           "  --NAME=VALUE    a window attribute for this start: width, height, frameRate, background,\n"
           "                  antialiasing, resizable, allowHighDPI, fullscreen, maximized, hidden,\n"
           "                  borderless, alwaysOnTop, vsync, title\n";
}

int ApplicationMain::main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The scan covers all arguments before anything opens, so --help and --version work without a
    // display and while another window holds the library. If both are given, the first one
    // decides.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        if (arg == "--version") {
            // Missing metadata falls back to the name Vellora and an empty version, so the line is
            // printed in any case.
            std::printf("%s %s\n", platform::Application::meta("name").value_or("Vellora").c_str(),
                        platform::Application::meta("version").value_or("").c_str());
            return 0;
        }
    }
    return create(nullptr, args);
}
