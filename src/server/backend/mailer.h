// Outgoing mail (account recovery). With an SMTP server configured, mail goes there (plain SMTP,
// no authentication: a relay on the server's own network); without one, each message is written
// as a file into the outbox folder, where an operator or a test reads it. Blocking: run it on a
// BackgroundWorker.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace hb {

struct MailSettings {
    std::string smtpHost;  // empty: write to the outbox
    uint16_t smtpPort = 25;
    std::string from = "no-reply@hubbub.local";
    std::string outbox;  // folder for messages when there is no SMTP server
};

class Mailer {
  public:
    explicit Mailer(MailSettings settings) : settings_(std::move(settings)) {}
    // True when the message was handed over or written.
    bool send(const std::string& to, const std::string& subject, const std::string& body) const;

  private:
    bool sendSmtp(const std::string& message, const std::string& to) const;
    bool writeOutbox(const std::string& message) const;
    MailSettings settings_;
    mutable std::atomic<unsigned> counter_{0};  // unique outbox names within one server
};

}  // namespace hb
