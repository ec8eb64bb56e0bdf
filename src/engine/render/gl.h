// The one place that includes the OpenGL ES 3.0 headers, so every drawing file sees the same set.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>

namespace hb {

// With a buffer bound, GL reads a pointer argument as a byte offset into that buffer.
inline const void* glOffset(size_t bytes) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the GL interface asks for the offset as a pointer
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

}  // namespace hb
