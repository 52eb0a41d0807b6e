#pragma once

#include "AccountFixture.h"

#include "LoadView.h"
#include "api/API.h"
#include "popups/account/ProfilePopup.h"
#include "popups/account/formsv2/ProfileForm.h"
#include "store/Store.h"
#include "store/StoreEvent.h"
#include "api/CustomImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace profiletest {

using popups::account::ProfilePopup;
using popups::account::formsv2::ProfileForm;

// The profile screens on the application object against the fake web service, with a signed-in coach named
// Ann Lee of Town FC whose record is in the profile cache.
class ProfileFixture : public accounttest::AccountFixture {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    static store::Store& store() { return *store::Store::get_instance(); }
    static bool maskShown();
    // Shows a new profile popup and waits until it stops waiting (filled, failed or refused).
    std::shared_ptr<ProfilePopup> openProfile();
    // The fields as the form holds them.
    static platform::Json fields(const ProfilePopup& popup);
    // "METHOD path" of the recorded requests to the profile routes, in order.
    std::vector<std::string> profileRequests();
    // Every request whose target holds the text.
    std::vector<platform::Json> requestsTo(const std::string& path);
    // A reply for the next request whose target matches.
    void replyOnce(const std::string& path, int status, const platform::Json& body);
    // Waits for the request in flight to end.
    void settle();
    // "mutation" or "refresh" for each store event of the key since the last call.
    std::vector<std::string> takeStoreEvents(const std::string& key);

    std::vector<std::pair<std::string, std::string>> storeEvents;

private:
    platform::ListenerId mutationId_, refreshId_;
};

// Base64 of a PNG of the size and colour.
std::string pngText(int width, int height, std::uint32_t argb);
std::string fixture(const std::string& name);

} // namespace profiletest
