#pragma once

#include "popups/settings/SettingsBox.h"

#include <memory>
#include <string>

namespace common::ui {
class Label;
class Row;
} // namespace common::ui

namespace popups::settings::account {

// The "account" page: the links to the terms and to the privacy text, each opening the legal text viewer over
// the settings popup. Built once; the captions stay in the language they were built in.
class Account : public SettingsBox {
    PLATFORM_CLASS(Account)

    static constexpr double PADDING_LEFT = 32;
    static constexpr double LINK_HEIGHT = 20, LINK_GAP = 40;
    static constexpr double ROW_WIDTH = 300;
    static constexpr const char* TERMS_ASSET = "assets/termsandconditions.html";
    static constexpr const char* PRIVACY_ASSET = "assets/license/privacy.html";

    static std::shared_ptr<Account> create(std::shared_ptr<platform::DisplayObject> content, double width,
                                           double height);

    // Builds the page; called once, after the page stands in its tab.
    void setup();
    // The whole text of a legal asset, or a short notice (and one trace line) when it cannot be read.
    static std::string readLegalText(const std::string& path);

    double get_panelWidth() const { return panelWidth; }
    double get_panelHeight() const { return panelHeight; }
    const std::shared_ptr<common::ui::Row>& get_legalContainer() const { return legalContainer; }
    const std::shared_ptr<common::ui::Label>& get_termsLink() const { return termsLink_; }
    const std::shared_ptr<common::ui::Label>& get_privacyLink() const { return privacyLink_; }

    void onLabelTermsConditionsClicked(platform::Event& event);
    void onLabelPrivacyPolicyClicked(platform::Event& event);

protected:
    Account() = default;
    void init(std::shared_ptr<platform::DisplayObject> content, double width, double height);

private:
    std::shared_ptr<common::ui::Label> makeLink(const std::string& caption,
                                                void (Account::*handler)(platform::Event&));
    static void openViewer(const std::string& title, const std::string& path);

    double panelWidth = 0;
    double panelHeight = 0;
    std::shared_ptr<common::ui::Row> legalContainer;
    std::shared_ptr<common::ui::Label> termsLink_;
    std::shared_ptr<common::ui::Label> privacyLink_;
};

} // namespace popups::settings::account
