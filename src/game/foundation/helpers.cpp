#include "game/foundation/helpers.h"

namespace hb {

size_t ShuffleHelper::below(size_t n) {
    if (n <= 1) return 0;
    int bytes = 1;
    while (bytes < 7 && (uint64_t{1} << (8 * bytes)) < n) bytes++;
    const uint64_t range = uint64_t{1} << (8 * bytes);
    const uint64_t limit = range - range % n;  // the largest multiple of n within the draw
    while (true) {
        uint8_t buffer[8] = {};
        random_.fill(buffer, static_cast<size_t>(bytes));
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value = (value << 8) | buffer[i];
        if (value < limit) return static_cast<size_t>(value % n);
    }
}

}  // namespace hb
