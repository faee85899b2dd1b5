#include "Text.h"

#include "CanvasState.h"
#include "EmbeddedFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plonkaro {

namespace {

// SDL_ttf keeps one FreeType library for every font, and FreeType allows
// faces of one library to be opened and closed only one at a time. Engines
// on different threads (each with fonts of its own) take turns at it.
std::mutex& fontLibraryTurn() {
    static std::mutex turn;
    return turn;
}

// Keeps SDL_ttf initialised while it lives. SDL_ttf counts its users, so
// several engines may live at once and the last one out shuts it down.
//
// It also holds SDL's pixel format of the surfaces that text is rendered
// into. SDL shares one format object among all surfaces of a format and
// frees it with the last of them; held here, it is made once, before an
// engine's thread paints, rather than freed and made again by whichever
// painting thread draws a text next (under a spin lock of SDL's own that
// ThreadSanitizer cannot see, so that it would report a race).
class TtfLibrary {
public:
    TtfLibrary() {
        const std::lock_guard<std::mutex> turn(fontLibraryTurn());
        if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        textFormat_ = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    }
    ~TtfLibrary() {
        const std::lock_guard<std::mutex> turn(fontLibraryTurn());
        SDL_FreeFormat(textFormat_);
        TTF_Quit();
    }
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;

private:
    SDL_PixelFormat* textFormat_ = nullptr;
};

struct FontCloser {
    void operator()(TTF_Font* font) const {
        const std::lock_guard<std::mutex> turn(fontLibraryTurn());
        TTF_CloseFont(font);
    }
};
using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceFreer>;

constexpr int kLargestPixelSize = 2048;

int pixelSizeFor(float fontSize) {
    return static_cast<int>(std::lround(std::clamp(fontSize, 1.0f, static_cast<float>(kLargestPixelSize))));
}

// Whole pixels keep the hinted glyphs sharp; far-off positions are pinned
// well outside any canvas so that they stay representable.
int wholePixel(float v) { return static_cast<int>(std::lround(std::clamp(v, -1e6f, 1e6f))); }

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

} // namespace

struct TextEngine::Impl {
    TtfLibrary library; // first, so that it outlives the fonts
    // One face a style, set to whatever pixel size is asked for: every
    // open face costs some hundred kilobytes, and the game uses a dozen sizes.
    struct Face {
        FontHandle font;
        int pixelSize = 0;
    };
    Face faces[2]; // regular, bold

    // The style's face at a pixel size; valid until the next call.
    TTF_Font* font(bool bold, int pixelSize) {
        Face& face = faces[bold ? 1 : 0];
        if (!face.font) {
            const std::span<const unsigned char> data = embeddedFont(bold);
            SDL_RWops* source = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
            // Font sizes are given at 72 dpi, where a point is a pixel.
            if (source) {
                const std::lock_guard<std::mutex> turn(fontLibraryTurn());
                face.font.reset(TTF_OpenFontRW(source, 1, pixelSize));
            }
            if (!face.font) throw std::runtime_error(std::string("built-in font would not open: ") + TTF_GetError());
            face.pixelSize = pixelSize;
        } else if (face.pixelSize != pixelSize) {
            if (TTF_SetFontSize(face.font.get(), pixelSize) != 0) {
                throw std::runtime_error(std::string("built-in font would not take a size: ") + TTF_GetError());
            }
            face.pixelSize = pixelSize;
        }
        return face.font.get();
    }

    static int lineWidth(TTF_Font* font, const std::string& line) {
        if (line.empty()) return 0;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
        return w;
    }
};

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}
TextEngine::~TextEngine() = default;

TextMetrics TextEngine::measure(std::string_view utf8, float fontSize, bool bold) const {
    const std::vector<std::string> lines = splitLines(utf8);
    TextMetrics metrics;
    metrics.lines = static_cast<int>(lines.size());
    if (!(fontSize > 0)) return metrics;
    TTF_Font* font = impl_->font(bold, pixelSizeFor(fontSize));
    metrics.lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    for (const std::string& line : lines)
        metrics.width = std::max(metrics.width, static_cast<float>(Impl::lineWidth(font, line)));
    return metrics;
}

void Canvas::drawText(std::string_view utf8, Vec2 at, float fontSize, bool bold, Color color, TextAlign align) {
    Impl& s = *impl_;
    if (!s.text) {
        if (!s.toldNoText) {
            std::fprintf(stderr, "plonkaro: a canvas without a text engine skips its text (\"%.*s\")\n",
                         static_cast<int>(std::min<std::size_t>(utf8.size(), 40)), utf8.data());
            s.toldNoText = true;
        }
        return;
    }
    const float scale = s.transform.scaleY(); // letters are sized by the vertical stretch, never turned
    if (!(fontSize > 0) || !(scale > 0) || !(color.alpha > 0)) return;
    TextEngine::Impl& engine = *s.text->impl_;
    // Lines advance as measure() says, in drawing units, whatever the scale
    // (asked first: the face is then set to the size it is drawn at).
    const float advance = s.text->measure("", fontSize, bold).lineHeight;
    TTF_Font* font = engine.font(bold, pixelSizeFor(fontSize * scale));
    const Premultiplied ink = Premultiplied::of(color);
    PixelBuffer& px = *s.target;

    const std::vector<std::string> lines = splitLines(utf8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        const float width = static_cast<float>(TextEngine::Impl::lineWidth(font, line));
        const Vec2 anchor = s.transform.apply({at.x, at.y + advance * static_cast<float>(i)});
        if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) continue;
        const float shift = align == TextAlign::Center ? width / 2 : align == TextAlign::Right ? width : 0;
        const int left = wholePixel(anchor.x - shift);
        const int top = wholePixel(anchor.y);

        SurfaceHandle rendered(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!rendered) continue;
        if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
            rendered.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            if (!rendered) continue;
        }
        if (SDL_MUSTLOCK(rendered.get()) && SDL_LockSurface(rendered.get()) != 0) continue;
        const CoverageRasterizer::Bounds clip = s.clip();
        const int x0 = std::max(clip.left, left), x1 = std::min(clip.right, left + rendered->w);
        const int y0 = std::max(clip.top, top), y1 = std::min(clip.bottom, top + rendered->h);
        for (int y = y0; y < y1; ++y) {
            const auto* source =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rendered->pixels) +
                                                       static_cast<std::size_t>(y - top) * rendered->pitch);
            std::uint8_t* out = px.at(x0, y);
            for (int x = x0; x < x1; ++x, out += 4) {
                const std::uint32_t a = source[x - left] >> 24; // the glyph's coverage
                if (a == 0) continue;
                blendOver(out, a == 255 ? ink : ink.scaled(static_cast<float>(a) / 255.0f));
            }
        }
        if (SDL_MUSTLOCK(rendered.get())) SDL_UnlockSurface(rendered.get());
    }
}

} // namespace plonkaro
