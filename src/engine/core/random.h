// Random sources. `Random` is a fast seeded generator for gameplay; `RandomBytes` is the source of
// unpredictable bytes (shuffles, salts), which tests and the playtest tool replace with a seeded one.
#pragma once

#include <cstdint>
#include <memory>

namespace hb {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next();
    // Uniform in [0, 1).
    float value();
    // Uniform in [lo, hi] for ints, [lo, hi) for floats.
    int range(int lo, int hi);
    float range(float lo, float hi);

  private:
    uint64_t s_[4]{};
};

class RandomBytes {
  public:
    virtual ~RandomBytes() = default;
    virtual void fill(uint8_t* out, size_t size) = 0;
    uint8_t byte() {
        uint8_t b;
        fill(&b, 1);
        return b;
    }
};

// The operating system's cryptographic source.
class SystemRandomBytes final : public RandomBytes {
  public:
    void fill(uint8_t* out, size_t size) override;
};

// Reproducible bytes for tests and scripted runs.
class SeededRandomBytes final : public RandomBytes {
  public:
    explicit SeededRandomBytes(uint64_t seed) : random_(seed) {}
    void fill(uint8_t* out, size_t size) override;

  private:
    Random random_;
};

}  // namespace hb
