#pragma once

#include <string_view>

namespace plonkaro {

// The game's values nest one level (a list of texts). Far deeper text is no
// value of ours: the store reads it as not there rather than parsing it, and
// the runner refuses to write it.
inline constexpr int kDeepestStoredNesting = 100;

// Follows a JSON text character by character and tells whether each one
// lies inside a string (its quotes included), so that brackets, '#' and the
// like are only taken for what they are outside strings.
class JsonStringTracker {
public:
    // Takes the next character; true when it belongs to a string.
    bool inString(char c) {
        if (!inString_) {
            inString_ = c == '"';
            return inString_;
        }
        if (escaped_) {
            escaped_ = false;
        } else if (c == '\\') {
            escaped_ = true;
        } else if (c == '"') {
            inString_ = false;
        }
        return true;
    }

private:
    bool inString_ = false;
    bool escaped_ = false;
};

// Whether the JSON text nests arrays and objects no deeper than the limit.
// A text is scanned before it is parsed: the JSON library and the program's
// printing recurse once per level, and a stored value a hundred thousand
// levels deep must not overflow the stack. Brackets inside strings do not
// count; the text need not be valid JSON.
bool nestsWithin(std::string_view text, int limit);

} // namespace plonkaro
