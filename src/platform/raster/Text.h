#pragma once

#include <memory>
#include <string_view>

namespace plonkaro {

class PixelBuffer;
struct Color;
enum class TextAlign;

// Size of a text as it is drawn: the widest line and the line advance.
struct TextMetrics {
    float width = 0;
    float lineHeight = 0;
    int lines = 1;
};

// DejaVu Sans and DejaVu Sans Bold, built into the program, with the fonts
// opened so far kept per pixel size. One engine serves the whole program;
// the application creates it and hands it to whatever draws or measures text.
// An engine is used by one thread at a time: painting on several threads
// takes one engine a thread.
class TextEngine {
public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Multi-line ("\n") text at a font size in pixels.
    TextMetrics measure(std::string_view utf8, float fontSize, bool bold) const;

private:
    friend class Canvas;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace plonkaro
