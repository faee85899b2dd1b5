#pragma once

#include "platform/audio/Sound.h"

#include <array>
#include <mutex>

namespace plonkaro {

// The game's sounds, synthesised once: "music", a cheerful loop that
// repeats without a seam, "jingle", the short rising tune of a solved
// word, and "knock1" to "knock3", a tile's soft wooden knock on landing, from
// the softest to the loudest. The music takes a few milliseconds and nearly two megabytes, and
// the menu plays nothing: each sound is synthesised when it is first asked
// for, as the first puzzle is set up, not while the program starts.
class SoundLibrary {
public:
    SoundRef music() const;
    SoundRef jingle() const;
    static constexpr int kKnockLevels = 3;
    // The knock of a level from 1 (soft) to kKnockLevels (loud).
    SoundRef knock(int level) const;

private:
    mutable std::once_flag musicMade_;
    mutable std::once_flag jingleMade_;
    mutable SoundRef music_;
    mutable SoundRef jingle_;
    mutable std::once_flag knocksMade_;
    mutable std::array<SoundRef, kKnockLevels> knocks_;
};

} // namespace plonkaro
