#pragma once

#include "platform/audio/Sound.h"

namespace plonkaro {

// The game's sounds, synthesised once when the application starts:
// "music", a cheerful loop that repeats without a seam, and "jingle", the
// short rising tune of a solved word.
class SoundLibrary {
public:
    SoundLibrary();

    SoundRef music() const { return music_; }
    SoundRef jingle() const { return jingle_; }

private:
    SoundRef music_;
    SoundRef jingle_;
};

} // namespace plonkaro
