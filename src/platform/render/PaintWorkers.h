#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace plonkaro {

class TextEngine;

// Threads that paint together: a batch of tasks is shared out between the
// calling thread and a few helpers, each painting with a text engine of
// its own (an engine serves one thread at a time). Painting is the bulk of
// a first frame, and the pictures of one frame do not depend on each other.
class PaintWorkers {
public:
    // mainText: the engine of the calling thread. helpers: threads besides
    // it; by default a few, as many as the machine has cores to spare.
    explicit PaintWorkers(const TextEngine& mainText, int helpers = defaultHelpers());
    ~PaintWorkers();
    PaintWorkers(const PaintWorkers&) = delete;
    PaintWorkers& operator=(const PaintWorkers&) = delete;

    static int defaultHelpers();
    // The threads a batch runs on, the calling one included.
    int threads() const { return static_cast<int>(helperText_.size()) + 1; }

    // Runs task(i, text) for every i below count and returns when all have
    // run; the first exception a task throws is thrown here afterwards.
    void run(std::size_t count, const std::function<void(std::size_t, const TextEngine&)>& task);

private:
    const TextEngine& mainText_;
    std::vector<std::unique_ptr<TextEngine>> helperText_;
};

} // namespace plonkaro
