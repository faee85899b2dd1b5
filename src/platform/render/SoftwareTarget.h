#pragma once

#include "Renderer.h"
#include "platform/raster/PixelBuffer.h"

#include <filesystem>
#include <memory>

namespace plonkaro {

// Drawing without a window: a block of memory of a given size with SDL's
// software renderer on it and a Renderer drawing into that. It needs no
// display and no SDL video subsystem, which is how the headless runner
// takes its screenshots.
class SoftwareTarget {
public:
    SoftwareTarget(int width, int height, const TextEngine& text);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    int width() const;
    int height() const;

    // Draws the stage, letterboxed into this target's size, and finishes
    // the drawing so that the pixels can be read.
    void draw(const Stage& stage);

    // The pixels drawn last, in RGBA order.
    PixelBuffer pixels() const;
    bool savePng(const std::filesystem::path& file) const;

    Renderer& renderer() { return *renderer_; }
    const Renderer& renderer() const { return *renderer_; }

private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace plonkaro
