// Masks rude words in what players type (chat, names). The list is data: one word a line, matched as
// a whole word regardless of case (Latin, Cyrillic and Turkish letters alike); a word ending in "*"
// also matches every word that starts with it.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace hb {

class BadWordFilter {
  public:
    BadWordFilter() = default;
    explicit BadWordFilter(const std::vector<std::string>& words);
    // Reads a YAML list of words; a faulty file is logged and the filter lets everything through.
    static BadWordFilter fromFile(const std::string& path, Log& log);

    void add(std::string_view word);
    bool contains(std::string_view text) const;
    // Each letter of a listed word becomes `mask`.
    std::string mask(std::string_view text, char mask = '*') const;

    // Lower-case form used for matching (exposed for tests and other matchers).
    static std::u32string fold(std::string_view utf8);

  private:
    bool matches(const std::u32string& word) const;
    std::set<std::u32string> words_;
    std::set<std::u32string> prefixes_;
};

}  // namespace hb
