#include "PaintWorkers.h"

#include "platform/raster/Text.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace plonkaro {

namespace {

// More threads than this gain little for a dozen pictures and take cores
// from the rest of the machine.
constexpr int kMostHelpers = 3;

// Threads joined when they go out of scope (std::jthread, which not every
// standard library has yet: the browser build's does not).
struct JoinedThreads {
    std::vector<std::thread> threads;
    ~JoinedThreads() {
        for (std::thread& t : threads) t.join();
    }
};

} // namespace

int PaintWorkers::defaultHelpers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, kMostHelpers);
}

PaintWorkers::PaintWorkers(const TextEngine& mainText, int helpers) : mainText_(mainText) {
    // Engines are made here, on the calling thread; their fonts open as they are needed.
    for (int i = 0; i < helpers; ++i) helperText_.push_back(std::make_unique<TextEngine>());
}

PaintWorkers::~PaintWorkers() = default;

void PaintWorkers::run(std::size_t count, const std::function<void(std::size_t, const TextEngine&)>& task) {
    if (count == 0) return;
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&](const TextEngine& text) {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                task(i, text);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    {
        JoinedThreads helpers;
        const std::size_t wanted = std::min(helperText_.size(), count - 1);
        for (std::size_t h = 0; h < wanted; ++h) {
            try {
                helpers.threads.emplace_back(work, std::cref(*helperText_[h]));
            } catch (const std::system_error&) {
                break; // no threads to be had (a build without them): the rest is painted here
            }
        }
        work(mainText_);
    } // the helpers are joined here
    if (failure) std::rethrow_exception(failure);
}

} // namespace plonkaro
