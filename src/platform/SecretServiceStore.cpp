/*
 * Keeps secrets through libsecret's blocking calls, each bounded by a watchdog thread that cancels
 * it at the limit. put, get and remove hold mutex_ for their whole length, so a slow call delays
 * the others. The first failed call sets fallback_, which is never cleared: later calls use
 * memory_ and leave the service alone. Values already in the service are not carried over, so get
 * does not find them after the switch.
 */
#include "platform/SecretServiceStore.h"

#include "platform/Trace.h"

#include <libsecret/secret.h>

#include <condition_variable>
#include <thread>

namespace platform {
namespace {

// The schema borrows name's characters, so name must outlive it; the callers pass the member
// schemaName_. The entry with the null name ends the attribute list.
SecretSchema makeSchema(const std::string& name) {
    SecretSchema schema{};
    schema.name = name.c_str();
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return schema;
}

// Cancels the call when it outlives the limit (an unlock prompt left open counts against it).
class Watchdog {
public:
    Watchdog(GCancellable* cancellable, std::chrono::milliseconds limit)
        : thread_([this, cancellable, limit] {
              std::unique_lock lock(mutex_);
              // The predicate covers spurious wake-ups and a call that finishes before this wait
              // begins. The result is false only when the limit passes with finished_ still unset.
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) g_cancellable_cancel(cancellable);
          }) {}
    // Wakes the thread at once, so a quick call does not sit out the limit. After the join nothing
    // touches the cancellable any more.
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    // Declared last because the thread starts during construction and uses the three members
    // above.
    std::thread thread_;
};

} // namespace

SecretServiceStore::SecretServiceStore(std::string applicationId, std::string applicationName,
                                       std::chrono::milliseconds callLimit)
    : schemaName_(std::move(applicationId) + ".Token"), applicationName_(std::move(applicationName)),
      callLimit_(callLimit) {}

bool SecretServiceStore::call(const std::function<bool(GCancellable*, GError**)>& fn) {
    GCancellable* cancellable = g_cancellable_new();
    GError* error = nullptr;
    bool ok;
    {
        // The inner scope ends the watchdog before the cancellable is released below; otherwise it
        // could cancel a freed object.
        Watchdog watchdog(cancellable, callLimit_);
        ok = fn(cancellable, &error);
    }
    g_object_unref(cancellable);
    // A set error counts as failure whatever fn returned; get and remove rely on this, since their
    // functions return true.
    if (error) {
        switchToMemory(error->message ? error->message : "unknown error");
        g_error_free(error);
        return false;
    }
    if (!ok) switchToMemory("the call failed");
    return ok;
}

void SecretServiceStore::switchToMemory(const std::string& reason) {
    fallback_ = true;
    trace("Secret Service unavailable (" + reason + "); sign-in will not persist after this run");
}

bool SecretServiceStore::put(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    if (!fallback_) {
        const SecretSchema schema = makeSchema(schemaName_);
        // The label is for people browsing the keyring; lookups go by the attributes.
        const std::string label = applicationName_ + " " + key;
        const bool stored = call([&](GCancellable* c, GError** e) {
            return secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                              c, e,
                                              "service", applicationName_.c_str(), "account", key.c_str(),
                                              nullptr) != FALSE;
        });
        if (stored) return true;
    }
    // Also reached when the call above failed, so the value that met the failure is still kept for
    // this run.
    return memory_.put(key, value);
}

std::optional<std::string> SecretServiceStore::get(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (fallback_) return memory_.get(key);
    const SecretSchema schema = makeSchema(schemaName_);
    // Stays empty both when the key is absent and when the call fails.
    std::optional<std::string> result;
    call([&](GCancellable* c, GError** e) {
        gchar* secret = secret_password_lookup_sync(&schema, c,
                                                    e, "service",
                                                    applicationName_.c_str(), "account", key.c_str(), nullptr);
        if (secret) {
            result = std::string(secret);
            secret_password_free(secret); // wipes the copy libsecret made
        }
        return true;
    });
    return result;
}

bool SecretServiceStore::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Done in either mode, so no copy stays behind in memory.
    memory_.remove(key);
    if (fallback_) return true;
    const SecretSchema schema = makeSchema(schemaName_);
    call([&](GCancellable* c, GError** e) {
        // FALSE without an error only means there was nothing to remove.
        secret_password_clear_sync(&schema, c, e,
                                   "service", applicationName_.c_str(), "account", key.c_str(), nullptr);
        return true;
    });
    return true;
}

} // namespace platform
