#include "api/API.h"
#include "platform/net/TransportConfig.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

using api::API;
using api::APIEntity2;
using platform::Json;

namespace {

class APIEntity2Test : public ::testing::Test {
protected:
    void SetUp() override { API::set_API_URL("https://host.test/service/api/"); }
    void TearDown() override { API::set_API_URL(API::DEFAULT_API_URL); }
};

TEST_F(APIEntity2Test, BuildsUrls) {
    struct Case {
        const char* path;
        api::Id id;
        Json query;
        const char* url;
    };
    const Case cases[] = {
        {"drills/{$ID}/getXml", "42", nullptr, "https://host.test/service/api/drills/42/getXml"},
        {"drills", "42", nullptr, "https://host.test/service/api/drills/42"},
        {"drills/{$ID}/getXml", std::nullopt, nullptr, "https://host.test/service/api/drills/{$ID}/getXml"},
        {"../Token", std::nullopt, nullptr, "https://host.test/service/Token"},
        {"..", std::nullopt, nullptr, "https://host.test/service/api/.."},
        {"drills", "42/7", nullptr, "https://host.test/service/api/drills/42/7"},
        {"drills", "", nullptr, "https://host.test/service/api/drills/"},
        {"fs//MoveAndRename", std::nullopt, nullptr, "https://host.test/service/api/fs//MoveAndRename"},
        {"fs/GetAllAfterTime", std::nullopt, Json{{"timestamp", "1970-01-01T00:00:00.0000000Z"}},
         "https://host.test/service/api/fs/GetAllAfterTime?timestamp=1970-01-01T00%3A00%3A00.0000000Z"},
        {"q", std::nullopt, Json{{"b", "x y~\xC3\xA9!'()*"}, {"a", 3}}, "https://host.test/service/api/q?b=x%20y%7E%C3%A9!'()*&a=3"},
        {"q", std::nullopt, Json::object(), "https://host.test/service/api/q"},
        // Ids are encoded segment by segment: nothing in an id can change the path, query or request line.
        {"drills", "a b&c#d?e", nullptr, "https://host.test/service/api/drills/a%20b%26c%23d%3Fe"},
        {"session/{$ID}", "7 8", nullptr, "https://host.test/service/api/session/7%208"},
        {"drills", "x\r\nHost: evil", nullptr, "https://host.test/service/api/drills/x%0D%0AHost%3A%20evil"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(APIEntity2(c.path).buildUrl(c.id, c.query), c.url) << c.path;
    }
}

TEST_F(APIEntity2Test, RefusesDotSegmentsInIds) {
    for (const char* id : {"..", ".", "../x", "1/../2", "a/."}) {
        EXPECT_THROW(APIEntity2("drills").buildUrl(std::string(id), nullptr), std::invalid_argument) << id;
        const auto request = APIEntity2("drills").prepareAPIRequest("DELETE", std::string(id));
        request->goBlocked();  // fails without an exchange
        EXPECT_EQ(request->state(), api::APIRequestState::ERROR);
        EXPECT_EQ(request->result["Message"], std::string("Refused: an id may not hold the segment \"") +
                                                  (std::string(id).find("..") != std::string::npos ? ".." : ".") + "\"");
        EXPECT_EQ(request->httpStatus, 0);
    }
    EXPECT_FALSE(API::get_offline());
}

TEST_F(APIEntity2Test, GetDataBecomesAnEncodedQuery) {
    const auto request = api::APIRequest2::create("https://h/api/x", "GET", Json{{"a", 1}, {"b", "x y&z"}, {"c", false}});
    EXPECT_EQ(request->url, "https://h/api/x?a=1&b=x%20y%26z&c=false");
    EXPECT_TRUE(request->data.is_null());
    EXPECT_EQ(api::APIRequest2::create("https://h/api/x?q=1", "GET", Json{{"a", 1}})->url, "https://h/api/x?q=1&a=1");
    EXPECT_EQ(api::APIRequest2::create("https://h/api/x", "GET", Json::object())->url, "https://h/api/x");
    EXPECT_EQ(api::APIRequest2::create("https://h/api/x", "POST", Json{{"a", 1}})->data, (Json{{"a", 1}}));
}

TEST_F(APIEntity2Test, GroupsCarryTheirPathsAndFlags) {
    EXPECT_EQ(API::folders.moveRenameFolder.entity, "fs//MoveAndRename");
    EXPECT_EQ(API::token.one.buildUrl(std::nullopt, nullptr), "https://host.test/service/Token");
    EXPECT_EQ(API::languages.one.buildUrl(std::string("5"), nullptr), "https://host.test/service/api/languages/5");
    EXPECT_EQ(API::sessions.one.entity, "session");
    EXPECT_EQ(API::help.getFaqs.entity, "help/GetFaqs");
}

TEST_F(APIEntity2Test, OnlyHttpsAddressesAreTaken) {
    for (const char* url : {"http://host.test/api/", "https://host.test/api", "ftp://x/", "https:///api/"}) {
        EXPECT_THROW(API::set_API_URL(url), std::invalid_argument) << url;
    }
    EXPECT_EQ(API::get_API_URL(), "https://host.test/service/api/");
}

} // namespace

namespace {

TEST(ClientSettings, UnusableSettingsKeepTheBuiltInValues) {
    struct Settings : api::SettingsAccess {
        Json values;
        Json get(const std::string& key) override { return values.contains(key) ? values[key] : Json(); }
        void put(const std::string&, const Json&) override {}
        void remove(const std::string&) override {}
    };
    auto settings = std::make_shared<Settings>();
    settings->values = {{API::API_URL_KEY, "http://plain.test/api/"}, {API::PDF_HOST_KEY, "http://pdf.test"},
                        {API::CA_BUNDLE_KEY, "/tmp/ca.pem"}, {API::DEVICE_TYPE_KEY, 5}};
    api::ClientServices services;
    services.settings = settings;
    const auto installed = testsupport::ScopedHook::viaSetter(&API::setServices, services);
    EXPECT_EQ(API::get_API_URL(), API::DEFAULT_API_URL);
    EXPECT_EQ(API::get_pdfHost(), API::DEFAULT_PDF_HOST);
    EXPECT_EQ(platform::net::transportConfig().caBundlePath, "/tmp/ca.pem");
    EXPECT_EQ(API::getDeviceTypeId(), 5);
    settings->values = {{API::API_URL_KEY, "https://good.test/x/api/"}, {API::PDF_HOST_KEY, "https://pdf.test/"}};
    API::setServices(services);
    EXPECT_EQ(API::get_API_URL(), "https://good.test/x/api/");
    EXPECT_EQ(API::get_pdfHost(), "https://pdf.test");
    EXPECT_EQ(platform::net::transportConfig().caBundlePath, "/etc/ssl/certs/ca-certificates.crt");
    EXPECT_EQ(API::getDeviceTypeId(), API::DEVICETYPE_MACOSXPC);
}

} // namespace
