/*
 * Draws uniform random indexes by rejection and parses whole-number names strictly.
 */
#include "game/foundation/helpers.h"

#include <charconv>

namespace hb {

size_t ShuffleHelper::below(size_t n) {
    if (n <= 1) return 0;
    int bytes = 1;
    while (bytes < 7 && (uint64_t{1} << (8 * bytes)) < n) bytes++;
    const uint64_t range = uint64_t{1} << (8 * bytes);
    // For n = 300 two bytes are drawn: range is 65536 and limit 65400, so values from 65400 up are
    // redrawn.
    const uint64_t limit = range - range % n;  // the largest multiple of n within the draw
    while (true) {
        uint8_t buffer[8] = {};
        random_.fill(buffer, static_cast<size_t>(bytes));
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value = (value << 8) | buffer[i];
        if (value < limit) return static_cast<size_t>(value % n);
    }
}

int indexNamed(std::string_view name) {
    int index = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // "12" gives 12, while "12a", "-3" and an empty name give -1.
    return ec == std::errc() && end == name.data() + name.size() && index >= 0 ? index : -1;
}

}  // namespace hb
