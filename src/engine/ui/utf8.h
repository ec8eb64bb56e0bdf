// UTF-8 helpers for text editing and layout: decoding, encoding and stepping over whole characters,
// so that a caret or a backspace never splits a multi-byte character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hb::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at byte `i` and advances `i` past it; a bad byte decodes as U+FFFD.
char32_t next(std::string_view s, size_t& i);
std::u32string decode(std::string_view s);
void append(std::string& out, char32_t c);
// Byte index of the start of the character before byte `i` (0 at the start).
size_t previous(std::string_view s, size_t i);
// Number of characters.
size_t length(std::string_view s);

}  // namespace hb::utf8
