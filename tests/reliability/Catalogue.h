#pragma once

#include "views/Category.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace plonkaro::reliability {

// Every word of the category but `word`, as a solved list: the next puzzle
// of the category must pick `word`.
inline nlohmann::json allWordsBut(const Category& c, std::string_view word) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 1; i < c.words().size(); ++i) {
        if (c.words()[i] != word) list.push_back(std::string(c.words()[i]));
    }
    return list;
}

inline nlohmann::json allWords(const Category& c) { return allWordsBut(c, ""); }

// Whether a word is one of the category's 50.
inline bool inCatalogue(const Category& c, std::string_view word) {
    for (std::size_t i = 1; i < c.words().size(); ++i) {
        if (c.words()[i] == word) return true;
    }
    return false;
}

// The category whose puzzle view or store key this is, or null.
inline const Category* categoryOfView(const std::string& viewClass) {
    for (const Category& c : categories()) {
        if (viewClass == c.puzzleView) return &c;
    }
    return nullptr;
}

} // namespace plonkaro::reliability
