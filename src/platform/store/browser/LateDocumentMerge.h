#pragma once

#include <optional>
#include <string>

namespace plonkaro {

// One value when a document that answered late, and is newer than the one
// the store started from, meets what was written since the start. `base`
// is the value the store started from, `ours` the one written since, and
// `theirs` the late document's; nullopt is a key that is not there.
//
// Where only one side changed the value, its change is kept. Where both
// did, the late document wins, except that a reset (null) made since the
// start stands and nothing either side added is lost: of two lists, the late one gets the entries that were appended
// since the start; of two numbers (with a number to start from), the late
// one gets the change made since the start, so that points and counts of
// both add up.
std::optional<std::string> mergeLateValue(const std::optional<std::string>& base, const std::string& ours,
                                          const std::optional<std::string>& theirs);

} // namespace plonkaro
