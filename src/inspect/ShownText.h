#pragma once

#include <string>
#include <string_view>

namespace plonkaro {

// The text as the dump can print it: valid UTF-8 stays as it is, and each
// byte that is not part of a valid UTF-8 sequence is written "\xNN" (two
// upper-case hex digits), so that a key another program stored with such
// a byte is still shown, and told apart from its neighbours.
std::string shownText(std::string_view text);

} // namespace plonkaro
