// Time sources. Everything that needs the time is handed a Clock, so tests and the playtest tool
// run whole games on a virtual clock, as fast as the processor allows.
#pragma once

#include <cstdint>

namespace hb {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary, fixed origin.
    virtual double now() const = 0;
    // Seconds since 1970 (UTC), for dates that are stored or shown.
    virtual int64_t unixSeconds() const = 0;
};

class SystemClock final : public Clock {
  public:
    double now() const override;
    int64_t unixSeconds() const override;
};

class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(int64_t unixStart = 1798761600) : unixStart_(unixStart) {}  // 2027-01-01
    double now() const override { return now_; }
    int64_t unixSeconds() const override { return unixStart_ + static_cast<int64_t>(now_); }
    void advance(double seconds) { now_ += seconds; }
    // Moves the calendar on without the time between: dates change, timers and timeouts do not.
    void shiftCalendar(int64_t seconds) { unixStart_ += seconds; }

  private:
    double now_ = 0;
    int64_t unixStart_;
};

}  // namespace hb
