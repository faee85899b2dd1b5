/*
 * Fills lines greedily: text is cut into paragraphs at its line breaks, then into words, and a
 * line takes words for as long as its measured width stays within the limit.
 */
#include "WrapText.h"

#include <vector>

namespace plonkaro {

namespace {

// Neighbouring separators yield empty parts, so "a\n\nb" gives three and the blank line survives.
// The views point into the given text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

void wrapParagraph(const TextEngine& engine, std::string_view paragraph, float fontSize, bool bold, float maxWidth,
                   std::string& out) {
    std::string line;
    for (std::string_view word : split(paragraph, ' ')) {
        if (word.empty()) continue; // runs of spaces collapse
        if (line.empty()) {
            line = word;
            continue;
        }
        std::string candidate = line;
        candidate += ' ';
        candidate += word;
        // The joined line is measured as a whole, so the space between the words counts too.
        if (engine.measure(candidate, fontSize, bold).width <= maxWidth) {
            line = std::move(candidate);
        } else {
            out += line;
            out += '\n';
            line = word;
        }
    }
    // Ends without a line break, since wrapText puts one between paragraphs.
    out += line;
}

} // namespace

std::string wrapText(const TextEngine& engine, std::string_view text, float fontSize, bool bold, float maxWidth) {
    std::string out;
    bool first = true;
    for (std::string_view paragraph : split(text, '\n')) {
        if (!first) out += '\n';
        first = false;
        wrapParagraph(engine, paragraph, fontSize, bold, maxWidth, out);
    }
    return out;
}

} // namespace plonkaro
