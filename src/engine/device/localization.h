// Texts in the player's language, looked up by their English key. Each language is one file,
// data/locale/<code>.yaml, a map of English keys to texts; a key with no text in the current
// language falls back to English and then to the key itself, so a missing translation still reads.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/signal.h"

namespace hb {

class Localization {
  public:
    // Reads every language file in `folder`; a faulty file is logged and left out.
    Localization(const std::string& folder, Log& log);
    Localization() = default;  // no texts: every key reads as itself

    // Adds or replaces the texts of a language (tests, tools).
    void addLanguage(const std::string& code, std::map<std::string, std::string> texts);
    // Switches to `code`; an unknown code switches to English. Raises `changed`.
    void setLanguage(const std::string& code);
    const std::string& language() const { return current_; }
    bool hasLanguage(const std::string& code) const { return languages_.contains(code); }

    const std::string& text(const std::string& key) const;
    // A count and its noun in the form the language uses with that number: the key's own text is
    // the plural ("players"); "<key>.one" and, where the language has it, "<key>.few" are the others.
    std::string count(int64_t n, const std::string& key) const;

    // A date for showing, in the current language's `date format` text ({day}, {month}, {year},
    // {hour}, {minute} in UTC). Dates that are stored or sent use the ISO form instead.
    std::string showDate(int64_t unixSeconds) const;

    Signal<> changed;

    static constexpr const char* kDefault = "en";

  private:
    std::map<std::string, std::map<std::string, std::string>> languages_;
    std::string current_ = kDefault;
};

}  // namespace hb
