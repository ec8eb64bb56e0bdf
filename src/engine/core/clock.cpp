/*
 * Measures elapsed time on the steady clock, which a changed system date cannot move, and dates on
 * system_clock.
 */
#include "engine/core/clock.h"

#include <chrono>

namespace hb {

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::unixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace hb
