// Outside text to the device store's file reader: it reads a store or refuses the whole file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/device/key_value_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)hb::KeyValueStore::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
