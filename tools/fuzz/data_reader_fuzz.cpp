// Outside text to the data file reader: it must parse or raise its own error, and every value it
// returns must be readable through the accessors.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/data.h"
#include "engine/core/data_error.h"

namespace {
void walk(const hb::Data& d, int depth) {
    if (depth > 64) return;
    if (d.isMap()) {
        for (const auto& [key, value] : d.entries()) walk(value, depth + 1);
    } else if (d.isList()) {
        for (const auto& item : d.items()) walk(item, depth + 1);
    } else {
        try {
            (void)d.text();
            (void)d.asInt();
        } catch (const hb::DataError&) {
        }
        try {
            (void)d.asFloat();
        } catch (const hb::DataError&) {
        }
        try {
            (void)d.asBool();
        } catch (const hb::DataError&) {
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        walk(hb::Data::parse(text, "fuzz.yaml"), 0);
    } catch (const hb::DataError&) {
    }
    return 0;
}
