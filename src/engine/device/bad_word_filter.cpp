/*
 * Finds listed words by comparing folded text, where case and a few spelling variants are levelled
 * out. add() folds each entry into an exact set or a prefix set; mask() cuts the text into runs of
 * letters, folds each run the same way and asks matches() about it. contains() is built on mask(),
 * so the two cannot disagree about what counts as a listed word.
 */
#include "engine/device/bad_word_filter.h"

#include "engine/core/data.h"

namespace hb {

namespace {

// Decodes one UTF-8 character at `i`; a malformed byte reads as itself, one byte long.
char32_t decode(std::string_view s, size_t i, size_t& length) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    length = 1;
    // Continuation bytes following the lead byte: 0 for ASCII, 1 to 3 for a valid lead, -1 for a
    // byte that cannot start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra <= 0 || i + extra >= s.size()) return c;
    // Keeps the payload bits of the lead byte. For Ё (D0 81), D0 & 1F is 10 hex; shifted by 6 and
    // joined with 01 it gives 401 hex.
    char32_t cp = c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = static_cast<unsigned char>(s[i + k]);
        // length is still 1 here, so the caller steps over the lead byte alone and decodes the
        // next byte afresh.
        if ((n >> 6) != 2) return c;
        cp = (cp << 6) | (n & 0x3f);
    }
    length = static_cast<size_t>(extra) + 1;
    return cp;
}

char32_t lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1 capitals
    if (c >= 0x410 && c <= 0x42F) return c + 32;             // Cyrillic А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 80;             // Cyrillic Ѐ..Џ, Ё included
    if (c == 0x130) return 'i';                              // Turkish dotted capital I
    if (c == 0x131) return 'i';                              // Turkish dotless i: match either way
    if (c == 0x11E || c == 0x15E) return c + 1;              // Ğ Ş
    if (c == 0x451) return 0x435;                            // ё is written as е as often as not
    return c;
}

// Digits count as letters, so "bad1" is a single word: the entry "bad" does not match it, while
// "bad*" does.
bool isLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c >= 0xC0 && c <= 0x24F) || (c >= 0x400 && c <= 0x4FF);
}

}  // namespace

BadWordFilter::BadWordFilter(const std::vector<std::string>& words) {
    for (const auto& w : words) add(w);
}

BadWordFilter BadWordFilter::fromFile(const std::string& path, Log& log) {
    BadWordFilter filter;
    try {
        Data file = Data::parseFile(path);
        if (!file.isList()) file.fail("the word list is a list of words");
        // If an item raises DataError midway, the words added before it stay in the filter.
        for (const Data& w : file.items()) filter.add(w.text());
    } catch (const DataError& e) {
        log.error("words: {}", e.what());
    }
    return filter;
}

std::u32string BadWordFilter::fold(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        char32_t c = decode(s, i, n);
        out.push_back(lower(lower(c)));  // twice: Ё goes to ё, then to е
        i += n;
    }
    return out;
}

void BadWordFilter::add(std::string_view word) {
    if (word.empty()) return;
    if (word.back() == '*') {
        // A lone "*" is ignored, since an empty prefix would match every word.
        if (word.size() > 1) prefixes_.insert(fold(word.substr(0, word.size() - 1)));
    } else {
        words_.insert(fold(word));
    }
}

bool BadWordFilter::matches(const std::u32string& word) const {
    if (words_.contains(word)) return true;
    for (const auto& p : prefixes_)
        if (word.size() >= p.size() && word.compare(0, p.size(), p) == 0) return true;
    return false;
}

std::string BadWordFilter::mask(std::string_view text, char maskChar) const {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t n = 1;
        char32_t c = decode(text, i, n);
        if (!isLetter(c)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        // One word: a run of letters.
        size_t start = i;
        std::u32string word;
        size_t letters = 0;
        while (i < text.size()) {
            c = decode(text, i, n);
            if (!isLetter(c)) break;
            // Must fold exactly as fold() does, or the run could not equal the stored entries.
            word.push_back(lower(lower(c)));
            letters++;
            i += n;
        }
        // Masking writes one character per letter, not per byte, so a five-letter Cyrillic word of
        // ten bytes shrinks to five. Other runs are copied from the source bytes and keep their
        // case.
        if (matches(word))
            out.append(letters, maskChar);
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

bool BadWordFilter::contains(std::string_view text) const {
    // \x01 is not a letter, so a masked word always differs from the original text.
    return mask(text, '\x01') != text;
}

}  // namespace hb
