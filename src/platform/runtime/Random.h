#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace plonkaro {

// The program's uniform random source. Seeded, so a run can be repeated;
// the same seed gives the same numbers on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed), seed_(seed) {}

    // A real u with 0 <= u < 1, from the top 53 bits of one engine draw.
    double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

    std::uint64_t seed() const { return seed_; }
    void reseed(std::uint64_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }

private:
    std::mt19937_64 engine_;
    std::uint64_t seed_;
};

// Rounds to the nearest integer with a fraction of exactly .5 going up,
// the rounding the game uses for every random integer and for the points.
inline long long roundHalfUp(double value) { return static_cast<long long>(std::floor(value + 0.5)); }

} // namespace plonkaro
