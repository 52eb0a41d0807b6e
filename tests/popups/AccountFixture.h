#pragma once

#include "Main.h"
#include "managers/PopupManager.h"
#include "api/ClientServices.h"
#include "platform/Application.h"
#include "popups/Popup.h"
#include "support/ApiFixture.h"
#include "support/TempHome.h"
#include "support/ScopedHook.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace accounttest {

// The account dialogs on the application object against the fake web service. The client keeps its settings in
// the application's settings store, as it does in the program, so store.json is the one in the library folder.
class AccountFixture : public testsupport::ApiFixture {
protected:
    static constexpr const char* kCoach = "striker@example.com";
    static constexpr const char* kPassword = "St-rk&r pass+9";

    void SetUp() override;
    void TearDown() override;

public:
    static managers::PopupManager& popups();
    std::string library() const { return home_->library(); }
    std::string libraryFile(const std::string& name) const { return library() + "/" + name; }
    std::string storeFile() const;
    // The sign-in operation to its end (or until it is left without an answer); the completion's argument.
    std::optional<bool> signIn(const std::string& email, const std::string& password);
    // "METHOD target" of each recorded request, the country list left out.
    std::vector<std::string> targets();
    static std::string header(const nlohmann::json& request, const std::string& name);
    // The message of the alert on top, or "" without one; every text read is checked for secrets at the end.
    std::string topAlert();
    void closeTopAlert();
    void press(const std::shared_ptr<popups::Popup>& popup, const std::string& action);
    void clearRequests();
    // Moves the application's fake clock on: its passes answer scripted file dialogs.
    void advance(int ms = 50);
    // Renders the window at the size to /tmp/<name>.png (for looking at).
    void look(const std::string& name, int width, int height);
    template <class T> std::shared_ptr<T> top() { return std::dynamic_pointer_cast<T>(popups().currentPopup()); }

    int coachId = 0;

private:
    std::unique_ptr<testsupport::TempHome> home_;
    std::optional<testsupport::ScopedHook> root_;
    std::shared_ptr<platform::Application> app_;
    std::shared_ptr<Main> main_;
    std::vector<std::string> alertsSeen_;
};

} // namespace accounttest
