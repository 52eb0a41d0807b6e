/*
 * Builds the profile form, fills it from the store or the API, saves it, and handles pictures,
 * sign-out and account deletion. init lays out the controls and registers the clicks; initialize
 * then loads two lists and two pictures and dispatches LOADING_FINISHED when all it requested has
 * been answered. A new picture passes from file dialog to crop popup to upload, with members
 * carrying it between the steps. Replies hold the form weakly, since it may be gone by then, but
 * still update the store. A mask set before a dialog or request has to be lifted on each way out.
 */
#include "popups/account/formsv2/ProfileForm.h"

#include "api/API.h"
#include "common/ui/Col.h"
#include "common/ui/HorizontalRule.h"
#include "common/ui/Row.h"
#include "common/ui/Shell.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "constants/Typography.h"
#include "managers/PopupManager.h"
#include "notifications/Notifications.h"
#include "platform/Bitmap.h"
#include "platform/IoErrorEvent.h"
#include "platform/MouseEvent.h"
#include "popups/DeleteAccountAlert.h"
#include "popups/account/AccountPopup.h"
#include "popups/account/ChangeEmailPopup.h"
#include "popups/account/ChangePasswordPopup.h"
#include "popups/account/Cropping11Popup.h"
#include "popups/account/CroppingPopup.h"
#include "popups/account/ProfilePopup.h"
#include "popups/account/formsv2/FormParts.h"
#include "popups/account/formsv2/ProfileFormEvent.h"
#include "store/Store.h"
#include "utils/Base64.h"
#include "utils/ProfileIcon.h"
#include "utils/TextScan.h"
#include "utils/Trace.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace popups::account::formsv2 {
namespace {

using common::ui::FormGroup;
using common::ui::Ordered;
using common::ui::components::RoundedButton;
using common::ui::components::form::DropDownListFormControl;
using platform::Json;
using texts::t;

// Two half inputs and the gap of 10 between them fill the left column: 210 + 10 + 210 = 430.
constexpr double kHalf = 210, kLeft = 430, kInputHeight = 35, kLabelHeight = 25, kFieldGap = 30;
constexpr double kRight = 260, kUploadWidth = 110, kUploadHeight = 25, kLinkHeight = 20;
constexpr double kPhotoSide = 70, kLogoWidth = 82, kLogoHeight = 58;
constexpr double kWidth = 740;
// The links and the Save row share 375 + 345 = 720; with the gap of 20 before them this makes
// kWidth, 740.
constexpr double kLinksWidth = 375, kSaveWidth = 345, kLinkGap = 16;

store::Store& theStore() { return *store::Store::get_instance(); }

std::shared_ptr<common::ui::Label> label(const std::string& text, const platform::TextFormat& format, double width,
                                         double height) {
    return common::ui::Label::create(text, format, width, height);
}
std::shared_ptr<common::ui::Spacer> gap(double width, double height) { return common::ui::Spacer::create(width, height); }
std::shared_ptr<common::ui::Row> row(const Ordered::Items& items, double width, double height,
                                     common::ui::Box::Word mainAxis = {}) {
    return common::ui::Row::create(&items, width, height, 0, 1, 0, std::move(mainAxis));
}
std::shared_ptr<common::ui::Col> col(const Ordered::Items& items, double width, double height) {
    return common::ui::Col::create(&items, width, height);
}
std::shared_ptr<common::ui::LabelButton> link(const std::string& text) {
    return common::ui::LabelButton::create(text, constants::Typography::getFormV2TextLinkNoCenter(), {}, kLinkHeight);
}
std::shared_ptr<RoundedButton> makeUploadButton() {
    const auto format = constants::Typography::getFormV2ProfileButton();
    return RoundedButton::create(t("Upload New", "9847"), kUploadWidth, kUploadHeight, RoundedButton::PRIMARY, format,
                                 format);
}

// The white space the rules trim, at both ends.
std::string trimmed(const Json& value) { return texts::trimmed(texts::text(value)); }

// Anything that is not a number counts as 0, even a text such as "5". Integers are clamped, so
// 3000000000 becomes 2147483647, and fractions are cut toward zero.
int asInt(const Json& value) {
    using Limits = std::numeric_limits<int>;
    if (value.is_number_integer())
        return int(std::clamp<std::int64_t>(value.get<std::int64_t>(), Limits::min(), Limits::max()));
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Converting infinity, NaN or a value beyond the range to int is undefined in C++, hence
        // the check and the clamp before the cast.
        return std::isfinite(d) ? int(std::clamp(d, -2147483648.0, 2147483647.0)) : 0;
    }
    return 0;
}

// A string comes back without quotes, null as empty text, and anything else as its JSON text, so
// the number 7 becomes "7".
std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.is_null() ? std::string() : value.dump();
}

// The integer the text holds, none otherwise.
Json integerOrNull(const Json& value) {
    // Numbers take the way through text as well, so 7 and " 7 " both give 7.
    const std::string text = trimmed(value.is_string() ? value : Json(textOf(value)));
    long long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be used up: "7a" stops early and gives null, as do empty text, a leading
    // plus sign and a number too large for long long.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return nullptr;
    return n;
}

// The reply trimmed, without one leading double quote (and the blanks after it).
std::string cachedPictureText(const Json& reply) {
    std::string text = texts::trimmed(textOf(reply));
    if (!text.empty() && text.front() == '"') text = std::string(utils::text::trim(text.substr(1)));
    return text;
}

void offlineAlert() { texts::alert(t("Internet"), t("Failed. Your internet connection seems to be down.")); }

// What differs between the two pictures in alerts, upload and trace. The pointers refer to string
// literals, so copies stay valid. titleKey is empty where the title is looked up by its text
// alone.
struct PictureTexts {
    const char* title;
    std::optional<std::string> titleKey;
    const char* uploadError;
    const char* fileName;
    const char* trace;
};

PictureTexts textsFor(ProfileForm::Picture which) {
    if (which == ProfileForm::Picture::Photo)
        return {"Upload Profile Photo", std::nullopt,
                "Failed. File type should be JPEG, GIF or PNG and max file size should not exceed 3MB.",
                "profilephoto.png", "onCroppingPhotoEvent(): "};
    return {"Upload Brand Logo", std::string("9865"),
            "Failed. File type should be JPEG, GIF or PNG and max file size should not exceed 1MB.", "brandlogo.png",
            "onCroppingLogoEvent(): "};
}

void pictureAlert(ProfileForm::Picture which, const std::string& message) {
    const auto texts = textsFor(which);
    texts::alert(t(texts.title, texts.titleKey), message);
}

// For files turned away before any request is made; a failed upload takes its message from
// textsFor instead.
void refusedFileAlert(ProfileForm::Picture which) {
    pictureAlert(which, t("Failed. File type should be JPEG, GIF or PNG and max file size should not exceed 3MB."));
}

// Looks only at the ending, in any case, so "Me.JPG" passes. Whether the content is a picture
// shows when takeFile decodes it.
bool acceptedName(std::string name) {
    // The unsigned parameter matters: tolower is undefined for the negative values that bytes
    // above 127 can have as char.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* ending : {".gif", ".jpg", ".jpeg", ".png"})
        if (name.ends_with(ending)) return true;
    return false;
}

// "Ann L": the first name and the first character of the last one.
std::string headerName(const std::string& first, const std::string& last) {
    // This check must come first, because the first byte of the last name is read below. The cut
    // goes by character, not by byte, so "Özil" gives "Ö" with both its bytes.
    if (last.empty()) return first;
    return first + " " + last.substr(0, utils::text::utf8Length(static_cast<unsigned char>(last[0])));
}

} // namespace

std::shared_ptr<ProfileForm> ProfileForm::create(const std::shared_ptr<ProfilePopup>& parent) {
    std::shared_ptr<ProfileForm> form(new ProfileForm());
    // init uses shared_from_this, which works only once a shared pointer owns the form, so this
    // work cannot move into the constructor.
    form->init(parent);
    return form;
}

std::shared_ptr<DropDownListFormControl> ProfileForm::countryControl() const {
    // Needs buildLayout to have run. The cast succeeds because the group's control is made by the
    // drop-down factory there.
    return std::dynamic_pointer_cast<DropDownListFormControl>(_country->control);
}

std::shared_ptr<DropDownListFormControl> ProfileForm::qualificationControl() const {
    return std::dynamic_pointer_cast<DropDownListFormControl>(_coachingQualification->control);
}

// The order counts: the parent must be set before the focus receivers look for its manager, and
// the buttons must exist before clickHandlers lists them.
void ProfileForm::init(const std::shared_ptr<ProfilePopup>& parent) {
    _parent = parent;
    _loadingProgress = 0;
    Form::init(buildLayout(), VERTICAL);
    for (const auto& [button, handler] : clickHandlers())
        button->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, handler));
    registerFocusReceivers();
}

// One table serves both init and dispose, so a button added here is registered and released
// without further changes. It reads the members at the time of the call and therefore needs
// buildLayout to have run.
std::vector<std::pair<std::shared_ptr<platform::DisplayObject>, void (ProfileForm::*)()>> ProfileForm::clickHandlers() const {
    return {{_uploadPhotoButton, &ProfileForm::onUploadPhotoButton},
            {_uploadLogoButton, &ProfileForm::onUploadLogoButton},
            {_logoutLabelButton, &ProfileForm::onLogoutLabelButtonClicked},
            {_changeEmailLabelButton, &ProfileForm::onChangeEmailLabelButtonClicked},
            {_changePasswordLabelButton, &ProfileForm::onChangePasswordLabelButtonClicked},
            {_deleteAccountLabelButton, &ProfileForm::onDeleteAccountLabelButtonClicked},
            {_saveButton, &ProfileForm::onSaveButtonClicked}};
}

// Creates the controls, keeps those needed later in members and returns the rows for Form::init.
// The upper part sets the left column of 430 and the right one of 260 side by side, 30 apart;
// links and Save follow below a rule.
ProfileForm::Items ProfileForm::buildLayout() {
    using constants::Typography;
    const auto formLabel = [](const std::string& text, double width, double height = kLabelHeight) {
        return label(text, Typography::getFormV2Label(), width, height);
    };
    const auto host = std::static_pointer_cast<platform::DisplayObjectContainer>(shared_from_this());
    // The group calls this to make its control. The arguments are ignored, as size, host and
    // format are fixed here. The list starts empty and gets its rows from initialize or from the
    // replies.
    const auto listClass = [host](const common::ui::components::form::ControlArgs&) {
        return std::static_pointer_cast<common::ui::components::form::FormControl>(DropDownListFormControl::create(
            kHalf, kInputHeight, host, Json::array(), Typography::getFormatPopupRoundedTextInputLeft()));
    };
    // Every input uses its field key, under which save later finds the value in get_data.
    _firstName = parts::input(FIRST_NAME, t("First Name", "9836"), kHalf);
    _lastName = parts::input(LAST_NAME, t("Last Name", "9837"), kHalf);
    _coachingRole = parts::input(COACHING_ROLE, t("Coaching Role - i.e. U14 Acedemy Coach", "9839"), kLeft);
    _organization = parts::input(ORGANIZATION, t("Organisation name - i.e. Your Town FC", "9841"), kLeft);
    _coachingQualification = FormGroup::create(LEVEL, std::nullopt, std::nullopt, kHalf, kInputHeight, listClass);
    _country = FormGroup::create(COUNTRY, std::nullopt, std::nullopt, kHalf, kInputHeight, listClass);
    const auto left = col({row({formLabel(t("First Name", "9836"), kHalf), gap(10, kLabelHeight),
                                formLabel(t("Last Name", "9837"), kHalf)},
                               450, 20),
                           row({_firstName, gap(10, 40), _lastName}, kLeft, kInputHeight), gap(kLeft, kFieldGap),
                           formLabel(t("Coaching Role", "9838"), kLeft), _coachingRole, gap(kLeft, kFieldGap),
                           formLabel(t("Organization Name", "9840"), kLeft), _organization, gap(kLeft, kFieldGap),
                           row({formLabel(t("Coaching Qualification", "9842"), kHalf), gap(10, kLabelHeight),
                                formLabel(t("Country", "9843"), kHalf)},
                               450, kLabelHeight),
                           row({_coachingQualification, gap(10, kInputHeight), _country}, kLeft, kInputHeight),
                           gap(kLeft, 5)},
                          kLeft, 340);
    // Both images start with a stock picture, which stays until showPicture or showUploaded puts
    // in a real one.
    _photo = common::ui::Image::create("profile:profile_icon.svg", true, kPhotoSide, kPhotoSide, 0, "left", "middle");
    _logo = common::ui::Image::create("profile:brand_logo.svg", true, kLogoWidth, kLogoHeight, 0, "left", "middle");
    _uploadPhotoButton = makeUploadButton();
    _uploadLogoButton = makeUploadButton();
    // Stays English in every language.
    const auto hint = [] {
        return label("JPG, GIF, PNG", Typography::getFormV2LabelCenteredDarkGray(), kUploadWidth, kLabelHeight);
    };
    _uploadLogoButtonHint = hint();
    // The parts fill the right column: 140 for the picture, 10 between and 110 for the button make
    // 260. The logo row uses the same split, so both upload buttons stand in one line.
    const auto photoRow = row({col({row({_photo, gap(30, kPhotoSide)}, 100, kPhotoSide), gap(100, 25)}, 140, 95),
                               gap(10, 70), col({gap(kUploadWidth, 15), _uploadPhotoButton, hint()}, kUploadWidth, 73)},
                              kRight, 95);
    const auto logoRow =
        row({col({row({_logo, gap(58, kLogoHeight)}, 140, kLogoHeight), gap(140, 25)}, 140, 83), gap(10, 70),
             col({gap(kUploadWidth, 15), row({_uploadLogoButton}, kUploadWidth, kUploadHeight), _uploadLogoButtonHint},
                 kUploadWidth, 65)},
            kRight, 83);
    const auto logoColumn =
        col({row({formLabel(t("My Logo"), 130, 50), gap(15, 50)}, kRight, 50), gap(kRight, 25), logoRow}, kRight, 265);
    const auto right = col({formLabel(t("Profile Photo", "9845"), kRight), gap(kRight, 25), photoRow,
                            gap(kRight, kFieldGap), common::ui::HorizontalRule::create(kRight, kRight, 3),
                            gap(kRight, 5), gap(kRight, 5), logoColumn},
                           kRight, 443);
    _logoutLabelButton = link(t("Log-out", "9858"));
    _changeEmailLabelButton = link(t("Change Email", "9859"));
    _changePasswordLabelButton = link(t("Change Password", "9860"));
    _deleteAccountLabelButton = link(t("Delete Account", "137"));
    _saveButton = RoundedButton::create(t("Save", "25"), 100);
    // Long translations take room from the Save row, which keeps its button at the right edge.
    double linksWidth = kLinkGap * 3;
    // The links have no fixed width, so their real widths are added to the three gaps between the
    // four of them.
    for (const auto& each : {_logoutLabelButton, _changeEmailLabelButton, _changePasswordLabelButton,
                             _deleteAccountLabelButton})
        linksWidth += each->width();
    // Example: links of 400 in all plus 3 * 16 give 448, which is more than 375, so the Save row
    // shrinks to 720 - 448 = 272. Shorter links leave both at their usual widths.
    linksWidth = std::max(kLinksWidth, linksWidth);
    const auto links = row({_logoutLabelButton, _changeEmailLabelButton, _changePasswordLabelButton,
                            _deleteAccountLabelButton},
                           linksWidth, {}, "spaceBetween");
    const auto saveRow = row({_saveButton}, kLinksWidth + kSaveWidth - linksWidth, {}, "end");
    return {row({left, gap(30, 340), right}, kWidth, 440), gap(kWidth, 30),
            common::ui::HorizontalRule::create(kWidth, kWidth, 3), gap(kWidth, 15),
            row({gap(20, 20), links, saveRow}, kWidth, 50, "start")};
}

void ProfileForm::registerFocusReceivers() {
    const auto parent = _parent.lock();
    auto* manager = parent ? parent->get_focusManager() : nullptr;
    // Without a parent popup or its focus manager nothing is registered, and the form works on
    // without it.
    if (!manager) return;
    manager->addFocusReceiver(std::static_pointer_cast<ProfileForm>(shared_from_this()), nullptr, 999);
    // Only groups made by parts::input may stand here: textInput gives null for a drop-down, and
    // the result is used unchecked.
    for (const auto& group : {_firstName, _lastName, _organization, _coachingRole}) {
        const auto field = parts::textInput(*group)->textField();
        manager->addFocusReceiver(parts::textInput(*group), field);
    }
}

// ---- Loading ----

bool ProfileForm::usable(const std::string& key) const {
    // A stored value is good enough offline. Online it counts only while get_reloggedIn is false;
    // otherwise it is fetched anew even though it exists.
    return theStore().has(key) && (api::API::get_offline() || !api::API::get_reloggedIn());
}

// Works in two passes: first it shows what the store has and counts what is missing, then it sends
// the requests. The count must be final before the first request, or an early reply could reach it
// too soon. With both lists and the logo missing it is 2 + 1 = 3. _loadingProgress starts at zero
// in init and is not reset here, so the sum holds for one call per form.
void ProfileForm::initialize() {
    _maxLoadingRequests = 0;
    // The lists go together: if one of them is not usable, both are requested.
    const bool lists = usable(KEY_COUNTRIES) && usable(KEY_QUALIFICATIONS);
    if (lists) {
        countryControl()->set_dataSource(theStore().get(KEY_COUNTRIES));
        qualificationControl()->set_dataSource(theStore().get(KEY_QUALIFICATIONS));
    } else {
        _maxLoadingRequests += 2;
    }
    // Indexed by the enum value, so this relies on Photo being 0 and Logo being 1.
    bool fetch[2] = {false, false};
    for (const auto which : {Picture::Photo, Picture::Logo}) {
        const char* key = which == Picture::Photo ? KEY_PHOTO : KEY_LOGO;
        if (usable(key)) {
            showPicture(which, utils::Base64::decodeToBitmapData(textOf(theStore().get(key))));
        } else {
            fetch[int(which)] = true;
            ++_maxLoadingRequests;
        }
    }
    // With everything in the store the event goes out before this call returns, so a listener has
    // to be attached before initialize.
    if (_maxLoadingRequests == 0) {
        dispatchEvent(ProfileFormEvent(ProfileFormEvent::LOADING_FINISHED));
        return;
    }
    if (!lists) {
        requestCountries();
        requestQualifications();
    }
    if (fetch[0]) requestPicture(Picture::Photo);
    if (fetch[1]) requestPicture(Picture::Logo);
}

void ProfileForm::showPicture(Picture which, const std::shared_ptr<platform::BitmapData>& bitmap) {
    // A picture that could not be decoded arrives as null, and the image then keeps what it shows.
    if (!bitmap) return;
    // The photo goes through ProfileIcon first, while the logo is shown as it is.
    if (which == Picture::Photo) _photo->set_image(utils::ProfileIcon::getProfileIcon(*bitmap));
    else _logo->set_image(platform::Bitmap::create(bitmap));
}

void ProfileForm::countLoaded() {
    // Failed requests are counted too, so one error does not keep the form loading for good.
    // Testing for equality makes the event fire once: with three requests, at the third answer.
    if (++_loadingProgress == _maxLoadingRequests) dispatchEvent(ProfileFormEvent(ProfileFormEvent::LOADING_FINISHED));
}

void ProfileForm::requestCountries() {
    // The request may outlive the form. The callbacks therefore lock this pointer and also test
    // _disposed, since a disposed form can still be referenced elsewhere.
    const std::weak_ptr<ProfileForm> weak = std::static_pointer_cast<ProfileForm>(shared_from_this());
    api::API::countries.list.get()
        ->success([weak](const Json& reply) {
            // Brings the reply into the data and text pairs the drop-down takes. Entries that are
            // not objects are dropped, and a missing member becomes null.
            auto rows = Json::array();
            if (reply.is_array())
                for (const auto& entry : reply)
                    if (entry.is_object())
                        rows.push_back({{"data", entry.value("code", Json())},
                                        {"text", entry.value("countrydisplay", Json())}});
            const auto form = weak.lock();
            if (form && !form->_disposed) form->countryControl()->set_dataSource(rows);
            // Stored even if the form is gone, so the next one can use the list without a request.
            theStore().put(KEY_COUNTRIES, rows);
            // Comes last, so a listener to LOADING_FINISHED finds the list both in the control and
            // in the store.
            if (form && !form->_disposed) form->countLoaded();
        })
        ->error([weak](const Json&) {
            const auto form = weak.lock();
            if (!form || form->_disposed) return;
            // Counted before the alert. Nothing is stored on failure, so the list is requested
            // again the next time.
            form->countLoaded();
            texts::alert(t("Profile", "588"), t("An error occurred retrieving country list."));
        });
}

void ProfileForm::requestQualifications() {
    const std::weak_ptr<ProfileForm> weak = std::static_pointer_cast<ProfileForm>(shared_from_this());
    api::API::coachingQualifications.list.get()
        ->success([weak](const Json& reply) {
            std::vector<Json> entries;
            if (reply.is_array())
                for (const auto& entry : reply)
                    if (entry.is_object()) entries.push_back(entry);
            // Equal display orders keep the reply's order.
            std::stable_sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) {
                // An entry without a display order counts as 0 and so comes before those with
                // positive ones.
                return asInt(a.value("displayOrder", Json())) < asInt(b.value("displayOrder", Json()));
            });
            auto rows = Json::array();
            // Ids are turned into text here, 7 into "7"; save turns the chosen one back into a
            // number with integerOrNull.
            for (const auto& entry : entries)
                rows.push_back({{"data", textOf(entry.value("coachingQualification_Id", Json()))},
                                {"text", textOf(entry.value("coachingQualification_Display", Json()))}});
            const auto form = weak.lock();
            if (form && !form->_disposed) form->qualificationControl()->set_dataSource(rows);
            theStore().put(KEY_QUALIFICATIONS, rows);
            if (form && !form->_disposed) form->countLoaded();
        })
        ->error([weak](const Json&) {
            const auto form = weak.lock();
            if (!form || form->_disposed) return;
            form->countLoaded();
            texts::alert(t("Profile", "588"), t("An error occurred retrieving coaching qualification list."));
        });
}

void ProfileForm::requestPicture(Picture which) {
    const std::weak_ptr<ProfileForm> weak = std::static_pointer_cast<ProfileForm>(shared_from_this());
    const auto& endpoint = which == Picture::Photo ? api::API::account.getMyPhoto : api::API::account.getLogo;
    const char* key = which == Picture::Photo ? KEY_PHOTO : KEY_LOGO;
    endpoint.get()
        ->success([weak, which, key](const Json& reply) {
            // Only a text reply is decoded. Any other reply gives no bitmap, which showPicture
            // ignores.
            const auto bitmap = reply.is_string() ? utils::Base64::decodeToBitmapData(reply.get<std::string>()) : nullptr;
            const auto form = weak.lock();
            const bool shown = form && !form->_disposed;
            if (shown) form->showPicture(which, bitmap);
            // Only text that decodes to a picture is kept; otherwise the entry becomes empty text.
            // This happens with or without a form to show it in.
            theStore().put(key, bitmap ? cachedPictureText(reply) : std::string());
            if (shown) form->countLoaded();
        })
        ->error([weak, which](const Json&) {
            const auto form = weak.lock();
            if (!form || form->_disposed) return;
            form->countLoaded();
            texts::alert(t("Profile", "588"), which == Picture::Photo ? t("An error occurred retrieving profile photo.")
                                                                      : t("An error occurred retrieving logo."));
        });
}

// ---- Saving ----

void ProfileForm::onSaveButtonClicked() {
    // Tested here because save does not check the connection itself.
    if (api::API::get_offline()) return offlineAlert();
    save();
}

// Checks the input, posts it under a mask and then brings the store in line with what was saved.
// The checks come before the mask, so their early returns leave nothing to lift.
void ProfileForm::save() {
    // Anything but a stored boolean true ends the save without a message.
    if (theStore().get(KEY_LOGGED_IN) != true) return;
    const auto data = get_data();
    // Only the two names are trimmed; organisation and role are sent as they were typed.
    const std::string first = trimmed(data.value(FIRST_NAME, Json()));
    const std::string last = trimmed(data.value(LAST_NAME, Json()));
    if (first.empty()) return texts::alert(t("Profile"), t("Please provide your First Name."));
    // The limit counts UTF-16 units, not bytes: the call gives the byte length of the part that
    // fits, so a smaller result than the whole size means too long. With a limit of 26, a name of
    // 26 times "é" passes although it has 52 bytes.
    if (utils::text::prefixOfUtf16Units(first, MAX_FIRST_NAME_UNITS) < first.size())
        return texts::alert(t("Profile", "588"), t("Your firstname must not be longer than 26 characters."));
    // The qualification is sent as a number, or as null if none is chosen. The other fields are
    // also null if the form has no value for them.
    const Json body{{"FirstName", first},
                    {"LastName", last},
                    {"OrganizationName", data.value(ORGANIZATION, Json())},
                    {"QualificationId", integerOrNull(data.value(LEVEL, Json()))},
                    {"CoachingRole", data.value(COACHING_ROLE, Json())},
                    {"CountryCode", data.value(COUNTRY, Json())}};
    common::ui::Shell::asyncMask();
    const std::weak_ptr<ProfileForm> weak = std::static_pointer_cast<ProfileForm>(shared_from_this());
    api::API::account.update.post(std::nullopt, body)
        ->success([weak, first, last](const Json& reply) {
            common::ui::Shell::noAsyncMask();
            // A refusal in a 200 reply is a failure: nothing is stored.
            if (texts::successIsFalse(reply))
                return texts::alert(t("Profile", "588"), api::API::getErrorMessages2(reply));
            const auto form = weak.lock();
            // Only the notice depends on the form still being there; the store is updated in any
            // case, as the server has accepted the change.
            if (form && !form->_disposed) notifications::Notifications::show(t("Saved"));
            // Removed before the new copy is requested, so the old account data does not remain if
            // that request fails.
            theStore().remove(KEY_ACCOUNT);
            const std::string name = headerName(first, last);
            // An unchanged name causes no writes. "Ann" and "Lee" are stored as "Ann L", so
            // changing "Lee" to "Long" does not count as a change here.
            if (theStore().getString(KEY_NAME) != name) {
                theStore().put(KEY_NAME, name);
                theStore().put(KEY_LOGGED_IN, true);
            }
            api::API::account.userInfo.get()->success([](const Json& account) {
                // Without an explicit success nothing is written, and the account entry stays
                // removed.
                if (texts::successIsTrue(account)) theStore().put(KEY_ACCOUNT, account);
            });
        })
        ->error([](const Json& result) {
            common::ui::Shell::noAsyncMask();
            // The key is matched letter by letter, so its spelling has to stay. A result with this
            // flag set ends without an alert from here.
            if (result.is_object() && result.value("Unauthoirsed", false) == true) return;
            texts::alert(t("Profile", "588"), texts::requestErrorText(result));
        });
}

// ---- Photo and logo ----

void ProfileForm::onUploadPhotoButton() { startUpload(Picture::Photo); }

void ProfileForm::onUploadLogoButton() { startUpload(Picture::Logo); }

void ProfileForm::startUpload(Picture which) {
    // While a picture is in progress a click is dropped, as a second round would overwrite the
    // file reference and the remembered picture.
    if (pictureBusy()) return;
    // The mask stays up while the dialog is open. The handlers for selection, cancel and failure
    // each lift it, and so does dispose.
    Popup::showNativeFileDialogAsyncMask();
    _uploadPicture = which;
    _uploadFileReference = platform::FileDialog::create();
    // Registered before browse, so an event raised during that call is not lost.
    _uploadFileReference->addEventListener(platform::Event::SELECT, platform::listener(this, &ProfileForm::onUploadSelected));
    _uploadFileReference->addEventListener(platform::Event::CANCEL, platform::listener(this, &ProfileForm::onUploadCancelled));
    _uploadFileReference->addEventListener(platform::IoErrorEvent::IO_ERROR,
                                           platform::listener(this, &ProfileForm::onUploadFailed));
    // A dialog that fails to open may return false or throw; either way opened stays false and
    // dialogFailed cleans up.
    bool opened = false;
    try {
        opened = _uploadFileReference->browse();
    } catch (const std::exception& e) {
        utils::trace(utils::here("ProfileForm", "startUpload"), "browse failed", std::string(e.what()));
    }
    if (!opened) dialogFailed();
}

void ProfileForm::releaseFileReference() {
    // Makes repeated calls harmless: the handlers and dispose can all call this without asking
    // whether a dialog exists.
    if (!_uploadFileReference) return;
    _uploadFileReference->removeEventListener(platform::Event::SELECT,
                                              platform::listener(this, &ProfileForm::onUploadSelected));
    _uploadFileReference->removeEventListener(platform::Event::CANCEL,
                                              platform::listener(this, &ProfileForm::onUploadCancelled));
    _uploadFileReference->removeEventListener(platform::IoErrorEvent::IO_ERROR,
                                              platform::listener(this, &ProfileForm::onUploadFailed));
    _uploadFileReference.reset();
}

void ProfileForm::onUploadCancelled(platform::Event&) {
    common::ui::Shell::noAsyncMask();
    releaseFileReference();
}

void ProfileForm::onUploadFailed(platform::Event&) { dialogFailed(); }

void ProfileForm::dialogFailed() {
    // The dialog could not open: nothing may stay frozen under the mask.
    common::ui::Shell::noAsyncMask();
    releaseFileReference();
    const auto texts = textsFor(_uploadPicture);
    texts::alert(t(texts.title, texts.titleKey), "The file dialog could not be opened.");
}

void ProfileForm::onUploadSelected(platform::Event&) {
    common::ui::Shell::noAsyncMask();
    // This copy keeps the file object alive after the member is cleared, as takeFile still reads
    // from it.
    const auto file = _uploadFileReference;
    releaseFileReference();
    // The chosen file is dropped if a crop popup is already open or the form was disposed in the
    // meantime.
    if (!file || _croppingPopup || _disposed) return;
    takeFile(_uploadPicture, *file);
}

void ProfileForm::takeFile(Picture which, platform::FileDialog& file) {
    // Name, type and size are tested before load, so a file that is too large is never read into
    // memory.
    if (!acceptedName(file.name()) || file.isDirectory() || file.size() > MAX_PICTURE_FILE_BYTES)
        return refusedFileAlert(which);
    file.load();
    const auto& bytes = file.data();
    // The decoder refuses oversized or empty pictures from their header, before any pixel is made.
    const auto bitmap = platform::decodeImage(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), platform::ImageLimits{});
    if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) return refusedFileAlert(which);
    // The two crop popups are different classes, so they are kept as Popup and their results are
    // read through CroppingPopupInterface.
    std::shared_ptr<Popup> popup;
    if (which == Picture::Photo) popup = Cropping11Popup::create(bitmap);
    else popup = CroppingPopup::create(bitmap);
    // Both members are set before the popup is shown, because its events lead to handlers that
    // read them.
    _croppingPopup = popup;
    _croppingPicture = which;
    popup->addEventListener(platform::Event::CANCEL, platform::listener(this, &ProfileForm::onCroppingEvent));
    popup->addEventListener(platform::Event::COMPLETE, platform::listener(this, &ProfileForm::onCroppingEvent));
    popup->addEventListener(platform::Event::REMOVED_FROM_STAGE,
                            platform::listener(this, &ProfileForm::onCroppingPopupRemoved));
    managers::PopupManager::get_instance()->showPopup(popup);
}

void ProfileForm::releaseCroppingPopup() {
    // Called from several handlers, so it accepts that the popup has already been released.
    if (!_croppingPopup) return;
    _croppingPopup->removeEventListener(platform::Event::CANCEL, platform::listener(this, &ProfileForm::onCroppingEvent));
    _croppingPopup->removeEventListener(platform::Event::COMPLETE,
                                        platform::listener(this, &ProfileForm::onCroppingEvent));
    _croppingPopup->removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                                        platform::listener(this, &ProfileForm::onCroppingPopupRemoved));
    _croppingPopup.reset();
}

void ProfileForm::onCroppingPopupRemoved(platform::Event& event) {
    // Ignores a removal that concerns another object or a popup that has already been released.
    if (event.target() != _croppingPopup.get()) return;
    // Closed by its close box: no answer follows, so nothing may keep the upload buttons dead.
    const auto* crop = dynamic_cast<const CroppingPopupInterface*>(_croppingPopup.get());
    // An answered popup is kept: its COMPLETE or CANCEL event is handled in onCroppingEvent, and
    // upload still has to read the picture from it.
    if (crop && !crop->answered()) releaseCroppingPopup();
}

void ProfileForm::onCroppingEvent(platform::Event& event) {
    if (event.type() == platform::Event::CANCEL) return releaseCroppingPopup();
    // Uses the picture kind remembered in takeFile, since the event does not tell photo from logo.
    if (event.type() == platform::Event::COMPLETE) upload(_croppingPicture);
}

void ProfileForm::upload(Picture which) {
    const auto* crop = dynamic_cast<const CroppingPopupInterface*>(_croppingPopup.get());
    // Also covers a missing popup, as the cast of a null pointer gives null.
    if (!crop) return;
    // Bitmap and bytes are fetched before the popup is released below. The bitmap is for showing
    // the result and the bytes are for sending and storing it.
    const auto result = crop->get_croppedScaledBitmapData();
    const auto png = crop->get_croppedScaledBitmapDataByteArray();
    const auto texts = textsFor(which);
    // The picture itself stays out of the trace: only its size.
    utils::trace(utils::here("ProfileForm", "upload"), texts.trace + std::to_string(png.size()) + " bytes");
    releaseCroppingPopup();
    // Reset in showUploaded and onUploadRefused, so each outcome of the request must reach one of
    // the two while the form exists.
    _uploading = true;
    // The string serves as a plain byte container; the range constructor copies zero bytes as
    // well.
    const auto part = std::make_shared<api::APIFileUploadBase>("pic", texts.fileName, "image/png",
                                                               std::string(png.begin(), png.end()));
    const auto& endpoint = which == Picture::Photo ? api::API::account.uploadPhoto : api::API::account.uploadLogo;
    const std::weak_ptr<ProfileForm> weak = std::static_pointer_cast<ProfileForm>(shared_from_this());
    endpoint.post(std::nullopt, nullptr, std::string("multipartformdata"), api::FileParts{part})
        ->success([weak, which, result, png](const Json& reply) {
            const auto form = weak.lock();
            if (texts::successIsFalse(reply)) {
                // No test of _disposed is needed here: this method and showUploaded clear the flag
                // first and test it themselves.
                if (form) form->onUploadRefused(which);
                return;
            }
            if (form) form->showUploaded(which, result);
            // Runs without the form too, since the server already has the new picture.
            storeUploaded(which, png);
        })
        ->error([weak, which](const Json&) {
            if (const auto form = weak.lock()) form->onUploadRefused(which);
        });
}

void ProfileForm::showUploaded(Picture which, const std::shared_ptr<const platform::BitmapData>& result) {
    // Cleared before the early return, so the flag does not stay set when there is nothing to
    // show.
    _uploading = false;
    if (_disposed || !result) return;
    if (which == Picture::Photo) _photo->set_image(utils::ProfileIcon::getProfileIcon(*result));
    else _logo->set_image(platform::Bitmap::create(std::const_pointer_cast<platform::BitmapData>(result)));
}

void ProfileForm::storeUploaded(Picture which, const std::vector<std::uint8_t>& png) {
    const char* key = which == Picture::Photo ? KEY_PHOTO : KEY_LOGO;
    theStore().remove(key);
    // The photo's empty text makes the header and the profile cache fetch it again; the logo's own text reaches
    // the right panel and the page previews at once.
    theStore().put(key, which == Picture::Photo ? std::string() : utils::Base64::encodeByteArray(png));
}

void ProfileForm::onUploadRefused(Picture which) {
    _uploading = false;
    const auto texts = textsFor(which);
    utils::trace(utils::here("ProfileForm", "onUploadRefused"), std::string(texts.trace) + "failed");
    // Flag and trace are handled for a disposed form as well, but the user sees no alert from a
    // form that is gone.
    if (!_disposed) pictureAlert(which, t(texts.uploadError));
}

// ---- Sign-out, links and deletion ----

void ProfileForm::closeParent() {
    // Does nothing if the popup no longer exists or is already closed, so it can be called from
    // late replies.
    if (const auto parent = _parent.lock())
        if (parent->isOpen()) managers::PopupManager::get_instance()->closePopup(parent);
}

void ProfileForm::onLogoutLabelButtonClicked() {
    // The event goes out first, so its listeners run before the popup closes and the session ends.
    dispatchEvent(ProfileFormEvent(ProfileFormEvent::LOGOUT));
    closeParent();
    api::API::logout();
}

void ProfileForm::onChangeEmailLabelButtonClicked() {
    if (api::API::get_offline()) return offlineAlert();
    parts::replaceHost(*this, ChangeEmailPopup::create());
}

void ProfileForm::onChangePasswordLabelButtonClicked() {
    if (api::API::get_offline()) return offlineAlert();
    parts::replaceHost(*this, ChangePasswordPopup::create());
}

void ProfileForm::onDeleteAccountLabelButtonClicked() {
    if (api::API::get_offline()) return offlineAlert();
    // Kept in a member so that both the action handler and dispose can take the listener off
    // again.
    _deleteAccountAlert = DeleteAccountAlert::create();
    managers::PopupManager::get_instance()->showPopup(_deleteAccountAlert);
    _deleteAccountAlert->addEventListener(PopupEvent::ACTION,
                                          platform::listener(this, &ProfileForm::onDeleteAccountAlertDialogAction));
}

void ProfileForm::onDeleteAccountAlertDialogAction(PopupEvent& event) {
    // Empties the member before anything else happens, so a second action finds null and returns.
    // The local copy keeps the alert alive for the comparison below.
    const auto alert = std::move(_deleteAccountAlert);
    _deleteAccountAlert.reset();
    if (!alert) return;
    alert->removeEventListener(PopupEvent::ACTION,
                               platform::listener(this, &ProfileForm::onDeleteAccountAlertDialogAction));
    // Any other answer just lets go of the alert.
    if (event.action == alert->get_yesAction()) deleteAccount();
}

void ProfileForm::deleteAccount() {
    common::ui::Shell::asyncMask();
    const std::weak_ptr<ProfileForm> weak = std::static_pointer_cast<ProfileForm>(shared_from_this());
    // A function rather than a text, so the title is translated when the reply arrives.
    const auto title = [] { return t("Delete Account", "137"); };
    api::API::account.deleteAccount.delete_()
        ->success([weak, title](const Json& reply) {
            common::ui::Shell::noAsyncMask();
            // Stricter than save: only an explicit success counts, and a reply without the flag is
            // treated as a failure.
            if (!texts::successIsTrue(reply))
                return texts::alert(title(), t("Couldn't complete account delete request. Please contact support.", "139"));
            // Only closing the popup needs the form. Sign-out and message follow even if it is
            // gone, because the account no longer exists.
            if (const auto form = weak.lock()) form->closeParent();
            api::API::logout();
            texts::alert(title(), t("Your account has been successfully deleted.", "138"));
        })
        ->error([title](const Json& result) {
            common::ui::Shell::noAsyncMask();
            // A null result carries no details to show, so the general message is used instead.
            texts::alert(title(), result.is_null()
                                      ? t("Couldn't complete account delete request. Please contact support.", "139") + "\n"
                                      : api::API::getErrorMessages(result));
        });
}

// Takes off what init and the later steps registered. _disposed is set at once, so replies that
// arrive from now on leave the controls alone, and a second call returns immediately.
void ProfileForm::dispose() {
    if (_disposed) return;
    _disposed = true;
    for (const auto& [button, handler] : clickHandlers())
        button->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, handler));
    // A reference still held means the file dialog is pending. Its listeners are removed next, so
    // no handler would lift the mask afterwards.
    if (_uploadFileReference) common::ui::Shell::noAsyncMask();
    releaseFileReference();
    // An alert still open could otherwise call back into this form after it was disposed.
    if (_deleteAccountAlert)
        _deleteAccountAlert->removeEventListener(PopupEvent::ACTION,
                                                 platform::listener(this, &ProfileForm::onDeleteAccountAlertDialogAction));
    _deleteAccountAlert.reset();
    Form::dispose();
}

} // namespace popups::account::formsv2
