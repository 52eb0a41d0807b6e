/*
 * Caches the coach's account record, photo and logo and pushes every refresh to registered
 * callbacks. Fetched images are not handed over directly: the reply is put in the store, the
 * store's mutation event reaches onStoreMutation, and that updates the cache and calls the
 * callbacks. Stored images are replayed by writing them back, so they take the same route. Adding
 * a callback starts the listening and, if needed, an account lookup; removing the last one of both
 * kinds stops the listening. One State object holds the caches and both callback lists.
 */
#include "api/CustomImages.h"

#include "api/API.h"
#include "platform/Listener.h"
#include "store/Store.h"
#include "store/StoreEvent.h"
#include "utils/Base64.h"
#include "utils/TextScan.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace utils {
namespace {

using platform::Json;

// Only the address matters: it serves as the owner part of the listener's identity.
const char kListenerTag = 0;

// Builds an equal listener on every call, because the tag and name pair decides identity. That
// lets reset and checkIfStillListening remove a listener they never kept.
platform::Listener mutationListener() {
    return platform::Listener(platform::ListenerId{&kListenerTag, "CustomImages::onStoreMutation"},
                              platform::Listener::adapt([](store::StoreEvent& e) { CustomImages::onStoreMutation(e); }));
}

store::Store& theStore() { return *store::Store::get_instance(); }

// A null or absent part is empty rather than the word "null".
std::string part(const Json& info, const char* key) {
    const auto it = info.find(key);
    if (it == info.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

Json member(const Json& info, const char* key) {
    const auto it = info.find(key);
    return it == info.end() ? Json() : *it;
}

int parseInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits: "12" gives 12, while "12a", " 12" and an
    // overflowing value all give 0.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

int asInt(const Json& value) {
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        return n >= INT32_MIN && n <= INT32_MAX ? int(n) : 0;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Fractions are cut off, so 3.9 gives 3. NaN, infinities and values beyond the int range
        // give 0, since casting them would be undefined.
        return std::isfinite(d) && std::abs(d) < 2147483647.0 ? int(d) : 0;
    }
    if (value.is_string()) return parseInt(value.get<std::string>());
    return 0;
}

bool successTrue(const Json& record) {
    // Only the JSON boolean true counts; the number 1 or the text "true" does not.
    return record.is_object() && record.contains("Success") && record["Success"] == true;
}

template <class Entries, class Fn> void addEntry(Entries& list, const CustomImages::Owner& owner, const std::string& slot,
                                                 Fn fn) {
    const void* key = owner.get();
    for (auto& entry : list)
        if (entry.owner == key && entry.slot == slot && !entry.gone()) return;
    std::erase_if(list, [](const auto& e) { return e.gone(); });
    list.push_back({key, owner, slot, std::move(fn)});
}

template <class Entries> void removeEntry(Entries& list, const void* owner, const std::string& slot) {
    // Compares only the address and slot, so it also works from an owner's destructor, when its
    // weak pointer has already expired.
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const auto& e) { return e.owner == owner && e.slot == slot; });
    if (it != list.end()) list.erase(it);
}

// Calls every live entry of a snapshot: a callback may register or remove others while it runs.
template <class Entries, class... Args> void callAll(const Entries& list, const Args&... args) {
    const auto snapshot = list;
    for (const auto& entry : snapshot) {
        // Holding the lock through the call keeps the owner alive while its callback runs. Entries
        // without an owner are called unconditionally, and an entry removed during the round is
        // still called in it.
        const auto keep = entry.life.lock();
        if (entry.owner && !keep) continue;
        entry.fn(args...);
    }
}

} // namespace

Json ProfileData::toJson() const {
    // A missing qualification is written as null, so the key is present either way.
    return Json{{"qualification", qualification ? Json(*qualification) : Json()},
                {"club", club},
                {"name", name},
                {"role", role}};
}

CustomImages::State& CustomImages::state() {
    static State s;
    return s;
}

const Json& CustomImages::EMPTY_ACCOUNT() {
    static const Json empty{{"Success", false},  {"UserInfo", nullptr},      {"CurrentDateTime", ""},
                            {"Request", nullptr}, {"Unauthoirsed", false}, {"Notifications", Json::array()}};
    return empty;
}

void CustomImages::reset() {
    // The listener comes off before the state is replaced, because the new state starts with its
    // listening flag at the default.
    theStore().removeEventListener(store::StoreEvent::MUTATION, mutationListener());
    state() = State{};
}

void CustomImages::listen() {
    // The flag makes repeated registrations cheap and matches the single listener that
    // checkIfStillListening removes.
    if (state().listening) return;
    theStore().addEventListener(store::StoreEvent::MUTATION, mutationListener());
    state().listening = true;
}

void CustomImages::checkIfStillListening() {
    auto& s = state();
    // One listener serves both kinds of callback, so it stays while either list has an entry.
    if (!s.profileCallbacks.empty() || !s.logoCallbacks.empty()) return;
    theStore().removeEventListener(store::StoreEvent::MUTATION, mutationListener());
    s.listening = false;
}

void CustomImages::addOnProfileDataLoaded(const Owner& owner, const std::string& slot, ProfileCallback callback) {
    auto& s = state();
    addEntry(s.profileCallbacks, owner, slot, callback);
    listen();
    const std::weak_ptr<const void> life = owner;
    const bool owned = owner != nullptr;
    // The lookup may answer long after registration, so an owned callback is dropped once its
    // owner has expired. An ownerless one has no lifetime to test and still runs.
    const auto deliver = [callback, life, owned](const std::optional<CoachDetailsData>& data) {
        if (owned && life.expired()) return;
        callback(data);
    };
    // With a profile, the answer comes through the store once the photo is loaded. Without one no
    // photo is requested, so the callback is told directly that there is no data.
    const Continuation next = [deliver](const Json& account) {
        if (getProfileData(account)) loadProfileIcon();
        else deliver(std::nullopt);
    };
    // Three cases: no account yet means a lookup, a known icon is answered at once from the cache,
    // and an account without an icon continues at the photo step.
    if (s.cachedAccount.is_null()) loadAccount(next);
    else if (s.cachedIcon) deliver(getCoachDetails(getProfileData(s.cachedAccount)));
    else next(s.cachedAccount);
    // Rereads all three store keys and calls every registered callback, not just the new one. A
    // profile callback runs twice in this step alone, after the account and after the icon, so
    // callbacks must tolerate repeats.
    update();
}

void CustomImages::addOnLogoLoaded(const Owner& owner, const std::string& slot, LogoCallback callback) {
    auto& s = state();
    addEntry(s.logoCallbacks, owner, slot, callback);
    listen();
    const std::weak_ptr<const void> life = owner;
    const bool owned = owner != nullptr;
    const auto deliver = [callback, life, owned](std::shared_ptr<const platform::BitmapData> logo) {
        if (owned && life.expired()) return;
        callback(std::move(logo));
    };
    // The logo depends on the Success flag, whereas the profile path looks for UserInfo.
    // loadLogo(false) only replays a stored logo and asks the service for nothing.
    const Continuation next = [deliver](const Json& account) {
        if (successTrue(account)) loadLogo(false);
        else deliver(nullptr);
    };
    if (s.cachedAccount.is_null()) loadAccount(next);
    else if (s.cachedLogo) deliver(_CustomImages::CachedImageExtension::toData(s.cachedLogo));
    else next(s.cachedAccount);
    update();
}

void CustomImages::removeOnProfileDataLoaded(const void* owner, const std::string& slot) {
    removeEntry(state().profileCallbacks, owner, slot);
    checkIfStillListening();
}

void CustomImages::removeOnLogoLoaded(const void* owner, const std::string& slot) {
    removeEntry(state().logoCallbacks, owner, slot);
    checkIfStillListening();
}

bool CustomImages::usableFromStore(const std::string& key) {
    // After a renewed sign-in the stored copy may be out of date, so it is passed over while
    // online; offline it is used regardless, as nothing newer can be had.
    return theStore().has(key) && (api::API::get_offline() || !api::API::get_reloggedIn());
}

std::optional<std::string> CustomImages::storedText(const std::string& key) {
    const auto value = theStore().get(key);
    if (value.is_null()) return std::nullopt;
    return value.is_string() ? value.get<std::string>() : value.dump();
}

void CustomImages::loadAccount(const Continuation& next) {
    if (usableFromStore(KEY_ACCOUNT)) {
        // Filled before next runs, since the continuation leads to code that reads the cached
        // account.
        state().cachedAccount = theStore().get(KEY_ACCOUNT);
        return next(state().cachedAccount);
    }
    // Without a token the service can only refuse: answer as its refusal would, without asking.
    if (!api::API::get_loggedIn()) return next(EMPTY_ACCOUNT());
    api::API::account.userInfo.get()
        ->success([next](const Json& reply) {
            state().cachedAccount = reply;
            next(reply);
        })
        ->error([next](const Json&) { next(EMPTY_ACCOUNT()); });
}

void CustomImages::loadLogo(bool fetch) {
    // The stored logo is shown first and a fetched one replaces it later through the mutation
    // event. There is no error handler: a failed fetch leaves the stored logo in place.
    if (theStore().has(KEY_LOGO)) simulateLoaded(KEY_LOGO);
    if (!fetch) return;
    api::API::account.getLogo.get()->success([](const Json& reply) {
        theStore().put(KEY_LOGO, reply.is_null() ? Json("") : Json(reply.is_string() ? reply.get<std::string>() : reply.dump()));
    });
}

void CustomImages::loadProfileIcon() {
    if (theStore().has(KEY_PHOTO) && (api::API::get_offline() || !api::API::get_reloggedIn()))
        return simulateLoaded(KEY_PHOTO);
    api::API::account.getMyPhoto.get()
        ->success([](const Json& reply) {
            theStore().put(KEY_PHOTO,
                           reply.is_null() ? Json("") : Json(reply.is_string() ? reply.get<std::string>() : reply.dump()));
        })
        ->error([](const Json&) { simulateLoaded(KEY_PHOTO); });
}

// Writes the value back unchanged just to trigger the mutation event; this relies on the store
// announcing a put even when nothing differs.
void CustomImages::simulateLoaded(const std::string& key) { theStore().put(key, theStore().get(key)); }

void CustomImages::update() {
    // The account must come first, because updateCachedIcon drops the photo when the cached
    // account has no profile.
    updateCachedAccount(theStore().get(KEY_ACCOUNT));
    updateCachedLogo(storedText(KEY_LOGO).value_or(""));
    updateCachedIcon(storedText(KEY_PHOTO).value_or(""));
}

void CustomImages::updateCachedAccount(const Json& record) {
    auto& s = state();
    s.cachedAccount = record;
    const auto profile = getProfileData(record);
    // Clears the photo before the dispatch, so callbacks never receive the previous coach's
    // picture with an empty profile.
    if (!profile) s.cachedIcon = CachedImage::Empty();
    dispatchProfileDataCallbacks(profile);
    // A null record means the account is not known, and the logo is kept; a record without Success
    // clears it.
    if (!record.is_null() && !successTrue(record)) s.cachedLogo = CachedImage::Empty();
    dispatchLogoCallbacks();
}

void CustomImages::updateCachedLogo(const std::optional<std::string>& text) {
    state().cachedLogo = loadBitmap(text);
    dispatchLogoCallbacks();
}

void CustomImages::updateCachedIcon(const std::optional<std::string>& text) {
    auto& s = state();
    const auto profile = getProfileData(s.cachedAccount);
    // The photo is decoded only when a profile exists to go with it; otherwise the icon becomes
    // empty whatever the store holds.
    s.cachedIcon = profile ? loadBitmap(text) : CachedImage::Empty();
    dispatchProfileDataCallbacks(profile);
}

void CustomImages::dispatchProfileDataCallbacks(const std::optional<ProfileData>& profile) {
    // The optional is filled even when the profile inside it is absent. Callbacks get an empty
    // optional on sign-out, so they have to handle both forms.
    const std::optional<CoachDetailsData> details = getCoachDetails(profile);
    callAll(state().profileCallbacks, details);
}

void CustomImages::dispatchLogoCallbacks() {
    callAll(state().logoCallbacks, _CustomImages::CachedImageExtension::toData(state().cachedLogo));
}

CoachDetailsData CustomImages::getCoachDetails(const std::optional<ProfileData>& profile) {
    // Reads the icon from the shared state, so cachedIcon has to be updated before any profile
    // dispatch.
    const auto& icon = state().cachedIcon;
    return {profile, icon && icon->isData() ? icon->bitmap : nullptr};
}

CustomImages::CachedImage CustomImages::loadBitmap(const std::optional<std::string>& text) {
    if (!text) return CachedImage::Empty();
    auto bitmap = Base64::decodeToBitmapData(*text);
    // Text that does not decode to a bitmap gives an empty image, the same as absent text.
    return bitmap ? CachedImage::Data(std::move(bitmap)) : CachedImage::Empty();
}

std::optional<ProfileData> CustomImages::getProfileData(const Json& record) {
    if (!record.is_object() || !record.contains("UserInfo") || !record["UserInfo"].is_object()) return std::nullopt;
    const auto& info = record["UserInfo"];
    ProfileData data;
    data.qualification = std::string();
    data.club = member(info, "organisationName");
    // Trimming removes the joining space when one part is missing: a null firstName with lastName
    // "Smith" gives "Smith".
    data.name = std::string(text::trim(part(info, "firstName") + " " + part(info, "lastName")));
    data.role = member(info, "coachingRole");
    // A missing or unreadable id becomes 0 and is looked up like any other number.
    const int id = asInt(member(info, "coachingQualificationId"));
    auto& table = state().cachedQualifications;
    // Only a hit is answered from the cached table. A miss rebuilds it from the store, so a
    // qualification list stored later is picked up without a restart.
    if (table && table->contains(id)) {
        data.qualification = table->at(id);
        return data;
    }
    const auto stored = theStore().get(KEY_QUALIFICATIONS);
    // With no list stored, the qualification keeps its initial text; with a list that lacks the
    // id, it becomes nullopt.
    if (stored.is_null()) return data;
    std::map<int, std::optional<std::string>> built;
    if (stored.is_array()) {
        for (const auto& row : stored) {
            if (!row.is_object()) continue;
            const auto value = member(row, "data");
            // Ids may be stored as text or as numbers: "3" and 3 both give key 3. Rows with
            // unreadable ids share key 0, and of rows with equal keys the last one wins.
            const int key = parseInt(value.is_string() ? value.get<std::string>() : value.dump());
            const auto shown = member(row, "text");
            built[key] = shown.is_string() ? std::optional(shown.get<std::string>())
                                           : (shown.is_null() ? std::nullopt : std::optional(shown.dump()));
        }
    }
    table = std::move(built);
    const auto found = table->find(id);
    data.qualification = found == table->end() ? std::nullopt : found->second;
    return data;
}

void CustomImages::signedOut() {
    auto& s = state();
    // Both images are emptied before any callback runs, so one that asks for data again during the
    // round does not get the old pictures.
    s.cachedLogo = CachedImage::Empty();
    s.cachedIcon = CachedImage::Empty();
    callAll(s.logoCallbacks, std::shared_ptr<const platform::BitmapData>());
    callAll(s.profileCallbacks, std::optional<CoachDetailsData>());
}

void CustomImages::onStoreMutation(store::StoreEvent& event) {
    const auto& mutation = event.mutation;
    if (!mutation.is_object() || !mutation.contains("key") || !mutation["key"].is_string()) return;
    const auto key = mutation["key"].get<std::string>();
    const Json value = member(mutation, "data");
    const auto asText = [&]() -> std::optional<std::string> {
        // A removed key arrives without data, which becomes nullopt and then an empty image.
        if (value.is_null()) return std::nullopt;
        return value.is_string() ? value.get<std::string>() : value.dump();
    };
    if (key == KEY_ACCOUNT) return updateCachedAccount(value);
    if (key == KEY_LOGO) return updateCachedLogo(asText());
    if (key == KEY_PHOTO) return updateCachedIcon(asText());
    if (key != KEY_LOGGED_IN) return;
    if (value == true) {
        // The logo is fetched at sign-in only if a successful account record is already cached.
        if (successTrue(state().cachedAccount)) loadLogo(true);
        return;
    }
    // Any value other than true counts as signed out, including a removed key.
    signedOut();
}

} // namespace utils
