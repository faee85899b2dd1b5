#pragma once

#include <chrono>
#include <memory>
#include <optional>

namespace plonkaro::bench {

// Watches an X display, from outside any program, for the next top-level
// window that is mapped and for the first drawing into it (a presented
// frame: the X Damage extension reports it). Nothing in the watched
// program has to cooperate.
class WindowWatch {
public:
    using Clock = std::chrono::steady_clock;

    struct Sighting {
        std::optional<Clock::time_point> mapped;
        std::optional<Clock::time_point> drawn;
    };

    // Connects to $DISPLAY; throws std::runtime_error when there is none,
    // or no Damage extension.
    WindowWatch();
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Forgets every window seen so far and what is still queued about them;
    // call it before starting the program to watch.
    void reset();

    // Waits until a top-level window created after reset() is drawn into
    // while it is mapped, or until the deadline. A window that is mapped and
    // replaced before it is drawn into does not count.
    Sighting await(Clock::time_point deadline);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace plonkaro::bench
