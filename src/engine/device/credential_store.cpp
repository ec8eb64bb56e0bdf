/*
 * Keeps secrets in the desktop keyring through libsecret without letting a blocked call hold the
 * caller beyond the time-out. save(), load() and remove() each wrap a backend function and hand it
 * to run(), which waits for a helper thread. The first refusal or time-out creates fallback_, and
 * from then on run() returns false at once without touching the keyring.
 */
#include "engine/device/credential_store.h"

#include <libsecret/secret.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace hb {

namespace {

constexpr const char* kForgetMessage = "the password is not remembered on this device";

// The static object gives libsecret a pointer that stays valid for calls on any thread; the null
// name ends the attribute list.
const SecretSchema* schema() {
    static const SecretSchema s = {"org.hubbub.Credentials",
                                   SECRET_SCHEMA_NONE,
                                   {{"scope", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
    return &s;
}

bool takeError(GError* error) {
    if (!error) return true;
    g_error_free(error);
    return false;
}

}  // namespace

bool ForgetfulCredentialStore::save(const std::string&, const std::string&) {
    if (!told_) log_.warning("credentials: {}", kForgetMessage);
    told_ = true;
    return false;
}

KeyringCredentialStore::Backend KeyringCredentialStore::systemBackend(const std::string& scope) {
    Backend b;
    b.store = [scope](const std::string& name, const std::string& secret) {
        GError* error = nullptr;
        std::string label = "Hubbub " + name;
        gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                 secret.c_str(), nullptr, &error, "scope", scope.c_str(),
                                                 "name", name.c_str(), nullptr);
        // takeError() comes first so that a GError is freed whatever ok says.
        return takeError(error) && ok;
    };
    b.lookup = [scope](const std::string& name, std::optional<std::string>& out) {
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "scope", scope.c_str(), "name",
                                                   name.c_str(), nullptr);
        // No error and no result means that the entry does not exist. That returns true with out
        // left empty, so a missing password does not switch the store to its fallback.
        if (!takeError(error)) return false;
        if (found) {
            out = std::string(found);
            secret_password_free(found);
        }
        return true;
    };
    b.clear = [scope](const std::string& name) {
        GError* error = nullptr;
        // The result is ignored because it only tells whether something was removed; clearing an
        // absent entry counts as success.
        secret_password_clear_sync(schema(), nullptr, &error, "scope", scope.c_str(), "name", name.c_str(),
                                   nullptr);
        return takeError(error);
    };
    return b;
}

KeyringCredentialStore::KeyringCredentialStore(Log& log, Backend backend, std::chrono::milliseconds timeout)
    : log_(log), backend_(std::make_shared<Backend>(std::move(backend))), timeout_(timeout) {}

// The call must not throw, since an exception leaving the helper thread would end the process.
bool KeyringCredentialStore::run(const char* what, std::function<bool()> call) {
    if (fallback_) return false;
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool ok = false;
    };
    auto shared = std::make_shared<Shared>();
    // The helper owns copies of all it touches: if the keyring never answers, it may outlive us.
    std::thread([shared, call = std::move(call), backend = backend_] {
        // Runs without the mutex: wait_for() must take it again to return, so holding it here
        // would defeat the time-out.
        bool ok = call();
        std::lock_guard lock(shared->mutex);
        shared->finished = true;
        shared->ok = ok;
        shared->done.notify_all();
    }).detach();
    std::unique_lock lock(shared->mutex);
    // The predicate also covers a helper that finished before the wait began, whose notification
    // nobody heard.
    bool answered = shared->done.wait_for(lock, timeout_, [&] { return shared->finished; });
    if (answered && shared->ok) return true;
    log_.warning("credentials: the keyring {} ({})", answered ? "refused" : "did not answer in time", what);
    fallback_ = std::make_unique<ForgetfulCredentialStore>(log_);
    return false;
}

bool KeyringCredentialStore::save(const std::string& name, const std::string& secret) {
    auto backend = backend_;
    if (run("store", [backend, name, secret] { return backend->store(name, secret); })) return true;
    // fallback_ is never null here, as run() returns false only when it exists or has just been
    // created.
    return fallback_->save(name, secret);
}

std::optional<std::string> KeyringCredentialStore::load(const std::string& name) {
    auto backend = backend_;
    // Shared with the helper, which may write its answer after load() has returned. On a time-out
    // the value is not read, so the two threads do not race over it.
    auto result = std::make_shared<std::optional<std::string>>();
    if (run("lookup", [backend, name, result] { return backend->lookup(name, *result); })) return *result;
    return std::nullopt;
}

void KeyringCredentialStore::remove(const std::string& name) {
    auto backend = backend_;
    run("clear", [backend, name] { return backend->clear(name); });
}

std::unique_ptr<CredentialStore> openCredentialStore(Log& log, const std::string& scope) {
    // The keyring is not contacted here; an absent one shows at the first save, load or remove.
    return std::make_unique<KeyringCredentialStore>(log, KeyringCredentialStore::systemBackend(scope));
}

}  // namespace hb
