#pragma once

#include <SDL.h>

#include <cstdint>

namespace plonkaro {

// The real time between two frames, for Shell::frame, read from SDL's
// performance counter (in a browser, the page's monotonic clock).
class FrameClock {
public:
    FrameClock() : last_(SDL_GetPerformanceCounter()) {}

    // Milliseconds since the last call, or since the clock was made or restarted.
    double next() {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const double ms =
            static_cast<double>(now - last_) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        return ms;
    }
    // The time until now is not counted: the page was hidden meanwhile.
    void restart() { last_ = SDL_GetPerformanceCounter(); }

private:
    std::uint64_t last_;
};

} // namespace plonkaro
