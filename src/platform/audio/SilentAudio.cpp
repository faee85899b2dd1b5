/*
 * Counts channels up from 0; a null sound uses up no number.
 */
#include "SilentAudio.h"

namespace plonkaro {

Channel SilentAudio::play(const SoundRef& sound, double, int) {
    if (!sound) return kNoChannel;
    return next_++;
}

} // namespace plonkaro
