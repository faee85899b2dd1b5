#include "TextFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plonkaro {

namespace {

constexpr std::string_view kEllipsis = "\u2026";
// No glyph of the fonts that takes room at all is narrower than this, in
// font sizes; characters beyond what fits at this width are never measured.
constexpr float kNarrowestGlyph = 0.1f;

bool startsCodePoint(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

class LineFitter {
public:
    LineFitter(const TextEngine& engine, float fontSize, bool bold, float maxWidth)
        : engine_(engine),
          fontSize_(fontSize),
          bold_(bold),
          maxWidth_(maxWidth),
          mostCodePoints_(static_cast<std::size_t>(std::ceil(maxWidth / (kNarrowestGlyph * fontSize))) + 1) {}

    // The line as it is when it fits (and `forceEllipsis` is false), else
    // its longest start that fits with "…" after it.
    std::string fit(std::string_view line, bool forceEllipsis) const {
        // Where each of the first code points starts; `scanned` ends the last.
        std::vector<std::size_t> starts;
        std::size_t scanned = 0;
        for (; scanned < line.size(); ++scanned) {
            if (!startsCodePoint(line[scanned])) continue;
            if (starts.size() == mostCodePoints_) break;
            starts.push_back(scanned);
        }
        if (scanned == line.size() && !forceEllipsis && fits(line)) return std::string(line);
        auto prefix = [&](std::size_t count) { return count < starts.size() ? starts[count] : scanned; };
        // The most code points that fit before "…", by bisection.
        std::size_t low = 0, high = starts.size();
        while (low < high) {
            const std::size_t mid = (low + high + 1) / 2;
            if (fits(withEllipsis(line, prefix(mid)))) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        return withEllipsis(line, prefix(low));
    }

private:
    static std::string withEllipsis(std::string_view line, std::size_t bytes) {
        return std::string(line.substr(0, bytes)) + std::string(kEllipsis);
    }
    bool fits(std::string_view text) const { return engine_.measure(text, fontSize_, bold_).width <= maxWidth_; }

    const TextEngine& engine_;
    float fontSize_;
    bool bold_;
    float maxWidth_;
    std::size_t mostCodePoints_;
};

} // namespace

std::string fitText(const TextEngine& engine, std::string_view text, float fontSize, bool bold, float maxWidth,
                    float maxHeight) {
    if (!(fontSize > 0) || !(maxWidth > 0)) return {};
    const float lineHeight = engine.measure("", fontSize, bold).lineHeight;
    const std::size_t mostLines =
        lineHeight > 0 ? std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0.0f, maxHeight) / lineHeight)) : 1;
    const LineFitter fitter(engine, fontSize, bold, maxWidth);
    std::string shown;
    std::size_t start = 0;
    for (std::size_t kept = 0; kept < mostLines; ++kept) {
        const std::size_t newline = text.find('\n', start);
        const std::string_view line = text.substr(start, newline == std::string_view::npos ? newline : newline - start);
        const bool last = newline == std::string_view::npos;
        const bool cutHere = !last && kept + 1 == mostLines;
        if (kept > 0) shown += '\n';
        shown += fitter.fit(line, cutHere);
        if (last) break;
        start = newline + 1;
    }
    return shown;
}

} // namespace plonkaro
