#pragma once

#include <string_view>

namespace plonkaro {

// Whether the JSON text nests arrays and objects no deeper than the limit.
// A text is scanned before it is parsed: the JSON library and the program's
// printing recurse once per level, and a stored value a hundred thousand
// levels deep must not overflow the stack. Brackets inside strings do not
// count; the text need not be valid JSON.
bool nestsWithin(std::string_view text, int limit);

} // namespace plonkaro
