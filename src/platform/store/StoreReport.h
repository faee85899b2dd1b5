#pragma once

#include <string>

namespace plonkaro {

// One line on stderr, "plonkaro store: …", whatever line breaks the text
// holds (SQLite's messages, a file name): one event, one line.
void reportStoreProblem(std::string line);

} // namespace plonkaro
