/*
 * Merges one value three ways: from the start, from this run and from the late document. Whole
 * texts are compared first, which settles a change made on one side; only a clash is parsed and
 * merged by type. Text that does not parse comes back as a discarded value, which is neither null,
 * list nor number.
 */
#include "LateDocumentMerge.h"

#include "platform/store/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plonkaro {
namespace {

using Json = nlohmann::json;

// The game's values nest one level; anything deeper is not read.
constexpr int kMaxNesting = 8;

Json parsed(const std::optional<std::string>& text) {
    if (!text || !nestsWithin(*text, kMaxNesting)) return Json(Json::value_t::discarded);
    return Json::parse(*text, nullptr, false);
}

bool contains(const Json& list, const Json& entry) {
    return list.is_array() && std::find(list.begin(), list.end(), entry) != list.end();
}

std::string numberJson(double value) {
    // Below 9.0e15 a double holds whole numbers exactly, so 23.0 is written as 23.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15) return Json(static_cast<std::int64_t>(value)).dump();
    return Json(value).dump();
}

} // namespace

std::optional<std::string> mergeLateValue(const std::optional<std::string>& base, const std::string& ours,
                                          const std::optional<std::string>& theirs) {
    if (theirs == base || theirs == ours) return ours;
    if (ours == base) return theirs;
    if (!theirs) return ours;
    const Json was = parsed(base), mine = parsed(ours), late = parsed(theirs);
    // A reset since the start is the player's own, shown at once.
    if (mine.is_null()) return ours;
    if (mine.is_array() && late.is_array()) {
        Json merged = late;
        for (const Json& entry : mine) {
            // From [a], ours [a, b] and late [a, c] give [a, c, b]; a starting entry that the late
            // list dropped stays out.
            if (!contains(was, entry) && !contains(merged, entry)) merged.push_back(entry);
        }
        return merged.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    if (mine.is_number() && late.is_number() && was.is_number()) {
        // Start 10, ours 13 and late 20 give 23.
        return numberJson(late.get<double>() + (mine.get<double>() - was.get<double>()));
    }
    return theirs;
}

} // namespace plonkaro
