#pragma once

#include "platform/BitmapData.h"
#include "platform/Json.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace store {
class StoreEvent;
}

namespace utils {

namespace _CustomImages {

// A picture that was looked for: Empty (none) or Data (the decoded bitmap, shared and read-only).
struct CachedImage {
    static CachedImage Empty() { return {}; }
    static CachedImage Data(std::shared_ptr<const platform::BitmapData> bitmap) { return {std::move(bitmap)}; }
    bool isData() const { return bitmap != nullptr; }

    std::shared_ptr<const platform::BitmapData> bitmap;
};

struct CachedImageExtension {
    // The bitmap of a Data; null for Empty or for "never loaded".
    static std::shared_ptr<const platform::BitmapData> toData(const std::optional<CachedImage>& image) {
        return image ? image->bitmap : nullptr;
    }
};

} // namespace _CustomImages

// What the printed pages show of the coach. A null qualification means the stored list lacks the coach's id.
struct ProfileData {
    std::optional<std::string> qualification;
    platform::Json club;
    std::string name;
    platform::Json role;

    // {qualification, club, name, role} as the coach block reads it.
    platform::Json toJson() const;
    bool operator==(const ProfileData&) const = default;
};

struct CoachDetailsData {
    std::optional<ProfileData> profile;
    std::shared_ptr<const platform::BitmapData> icon;
};

// The profile cache: the signed-in coach's account record, photo and logo for the screens that show them. The
// settings store is the source of truth; the cache follows its "mutation" events (from the first registration
// until both callback lists are empty) and asks the web service only when the store cannot serve. Callbacks are
// registered with their owner and a slot: the same pair twice is one entry, and an owner that is gone is never
// called. Bitmaps handed out are shared by every callback. Main thread only.
class CustomImages {
public:
    using CachedImage = _CustomImages::CachedImage;
    using ProfileCallback = std::function<void(const std::optional<CoachDetailsData>&)>;
    using LogoCallback = std::function<void(std::shared_ptr<const platform::BitmapData>)>;
    using Owner = std::shared_ptr<const void>;

    static constexpr const char* KEY_ACCOUNT = "profile.cache.userAccount";
    static constexpr const char* KEY_QUALIFICATIONS = "profile.cache.qualifications";
    static constexpr const char* KEY_PHOTO = "profile.cache.photo";
    static constexpr const char* KEY_LOGO = "profile.cache.logo";
    static constexpr const char* KEY_LOGGED_IN = "isLoggedIn";

    CustomImages() = delete;

    static const platform::Json& EMPTY_ACCOUNT();

    // A null owner registers by slot alone (the callback then guards its own lifetime).
    static void addOnProfileDataLoaded(const Owner& owner, const std::string& slot, ProfileCallback callback);
    static void removeOnProfileDataLoaded(const void* owner, const std::string& slot);
    static void addOnLogoLoaded(const Owner& owner, const std::string& slot, LogoCallback callback);
    static void removeOnLogoLoaded(const void* owner, const std::string& slot);

    // Null for a null record or one whose UserInfo is no object.
    static std::optional<ProfileData> getProfileData(const platform::Json& record);
    static CoachDetailsData getCoachDetails(const std::optional<ProfileData>& profile);
    static CachedImage loadBitmap(const std::optional<std::string>& text);
    static void onStoreMutation(store::StoreEvent& event);

    static std::size_t profileCallbackCount() { return state().profileCallbacks.size(); }
    static std::size_t logoCallbackCount() { return state().logoCallbacks.size(); }
    static bool listening() { return state().listening; }
    // Forgets every callback and cached value and stops listening (tests).
    static void reset();

private:
    template <class Fn> struct Entry {
        const void* owner = nullptr;
        std::weak_ptr<const void> life;
        std::string slot;
        Fn fn;
        bool gone() const { return owner && life.expired(); }
    };
    struct State {
        platform::Json cachedAccount;
        std::optional<CachedImage> cachedIcon;
        std::optional<CachedImage> cachedLogo;
        std::optional<std::map<int, std::optional<std::string>>> cachedQualifications;
        std::vector<Entry<ProfileCallback>> profileCallbacks;
        std::vector<Entry<LogoCallback>> logoCallbacks;
        bool listening = false;
    };
    using Continuation = std::function<void(const platform::Json&)>;

    static State& state();
    static void listen();
    static void checkIfStillListening();
    static void loadAccount(const Continuation& next);
    static void loadLogo(bool fetch);
    static void loadProfileIcon();
    static void simulateLoaded(const std::string& key);
    static void update();
    static void updateCachedAccount(const platform::Json& record);
    static void updateCachedLogo(const std::optional<std::string>& text);
    static void updateCachedIcon(const std::optional<std::string>& text);
    static void dispatchProfileDataCallbacks(const std::optional<ProfileData>& profile);
    static void dispatchLogoCallbacks();
    static void signedOut();
    static bool usableFromStore(const std::string& key);
    static std::optional<std::string> storedText(const std::string& key);
};

} // namespace utils
