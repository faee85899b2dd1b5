#pragma once

#include <string>

namespace plonkaro {

// Tells the player something in a small window of its own with one button
// (SDL's simple message box), for what a player who started the game from
// the desktop's menu would never see on standard error. It may be called
// before SDL is started, and returns when the box is closed; where no box
// can be shown (no display), it returns at once.
//
// With PLONKARO_MESSAGE_BOX=stderr in the environment, the box's text goes
// to standard error as one line, "plonkaro: message box: TEXT", in its
// place: tests set it, so that a box never waits for a click that no one
// makes, and so that they can see what it said.
void showMessageBox(const std::string& title, const std::string& text);

} // namespace plonkaro
