#pragma once

namespace plonkaro {

// What happens to the game's one finger.
enum class PointerAction { None, Down, Move, Up };

} // namespace plonkaro
