#pragma once

#include "platform/audio/Sound.h"

#include <mutex>

namespace plonkaro {

// The game's sounds, synthesised once: "music", a cheerful loop that
// repeats without a seam, and "jingle", the short rising tune of a solved
// word. The music takes a few milliseconds and nearly two megabytes, and
// the menu plays nothing: each sound is synthesised when it is first asked
// for, as the first puzzle is set up, not while the program starts.
class SoundLibrary {
public:
    SoundRef music() const;
    SoundRef jingle() const;

private:
    mutable std::once_flag musicMade_;
    mutable std::once_flag jingleMade_;
    mutable SoundRef music_;
    mutable SoundRef jingle_;
};

} // namespace plonkaro
