// Secure storage for a remembered password. The desktop keeps it in the user's keyring; where there
// is none (or it does not answer in time) the store keeps nothing and says so once, and a password is
// never written anywhere in the clear.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace hb {

class CredentialStore {
  public:
    virtual ~CredentialStore() = default;
    // False when the secret was not kept.
    virtual bool save(const std::string& name, const std::string& secret) = 0;
    virtual std::optional<std::string> load(const std::string& name) = 0;
    virtual void remove(const std::string& name) = 0;
};

// Keeps nothing: the player types the password at every start.
class ForgetfulCredentialStore final : public CredentialStore {
  public:
    explicit ForgetfulCredentialStore(Log& log) : log_(log) {}
    bool save(const std::string& name, const std::string& secret) override;
    std::optional<std::string> load(const std::string&) override { return std::nullopt; }
    void remove(const std::string&) override {}

  private:
    Log& log_;
    bool told_ = false;
};

// For tests: keeps secrets in memory.
class MemoryCredentialStore final : public CredentialStore {
  public:
    bool save(const std::string& name, const std::string& secret) override {
        secrets_[name] = secret;
        return true;
    }
    std::optional<std::string> load(const std::string& name) override {
        auto it = secrets_.find(name);
        return it == secrets_.end() ? std::nullopt : std::optional(it->second);
    }
    void remove(const std::string& name) override { secrets_.erase(name); }

  private:
    std::map<std::string, std::string> secrets_;
};

// The keyring, reached through a backend whose calls may block. Each call runs on a helper thread and
// is given up after `timeout`; after a failure or a time-out the store behaves as a forgetful one for
// the rest of the run, so a stuck bus costs one wait, not one per call.
class KeyringCredentialStore final : public CredentialStore {
  public:
    struct Backend {
        // Each returns false when the keyring refused or is absent.
        std::function<bool(const std::string& name, const std::string& secret)> store;
        std::function<bool(const std::string& name, std::optional<std::string>& out)> lookup;
        std::function<bool(const std::string& name)> clear;
    };
    // The desktop keyring; `scope` keeps profiles apart (one entry per profile and name).
    static Backend systemBackend(const std::string& scope);

    KeyringCredentialStore(Log& log, Backend backend, std::chrono::milliseconds timeout = kDefaultTimeout);
    bool save(const std::string& name, const std::string& secret) override;
    std::optional<std::string> load(const std::string& name) override;
    void remove(const std::string& name) override;
    bool available() const { return !fallback_; }

    static constexpr std::chrono::milliseconds kDefaultTimeout{1500};

  private:
    // Runs `call` with the time-out; false when it failed or did not answer.
    bool run(const char* what, std::function<bool()> call);

    Log& log_;
    std::shared_ptr<Backend> backend_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<ForgetfulCredentialStore> fallback_;
};

// The keyring when one answers, otherwise the forgetful store.
std::unique_ptr<CredentialStore> openCredentialStore(Log& log, const std::string& scope);

}  // namespace hb
