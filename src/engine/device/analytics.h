// The analytics client: each event becomes one JSON line appended to analytics.jsonl in the profile
// folder, with its ISO 8601 UTC time, so a report can be read or sent later by another tool.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/core/log.h"

namespace hb {

class Clock;

class AnalyticsClient {
  public:
    using Field = std::variant<bool, int, double, std::string>;

    // `folder` empty: events are counted but written nowhere.
    AnalyticsClient(const std::string& folder, const Clock& clock, Log& log);

    void initialize();
    bool initialized() const { return initialized_; }
    // Before `initialize` events are dropped: the client is not set up yet.
    void event(const std::string& name, const std::map<std::string, Field>& fields = {});
    void businessEvent(const std::string& currency, int amount, const std::string& itemType,
                       const std::string& itemId, const std::string& cartType);
    int sent() const { return sent_; }
    const std::string& path() const { return path_; }

    static constexpr const char* kFileName = "analytics.jsonl";

  private:
    std::string path_;
    const Clock& clock_;
    Log& log_;
    bool initialized_ = false;
    bool failed_ = false;
    int sent_ = 0;
};

}  // namespace hb
