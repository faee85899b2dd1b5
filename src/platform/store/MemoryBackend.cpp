/*
 * Looks up tables by name and rows by key in nested ordered maps; only a write creates a table, so
 * reading, removing or listing an unknown one changes nothing.
 */
#include "MemoryBackend.h"

namespace plonkaro {

std::optional<std::string> MemoryBackend::read(const std::string& table, std::string_view key) {
    const auto rows = tables_.find(table);
    if (rows == tables_.end()) return std::nullopt;
    const auto row = rows->second.find(key);
    if (row == rows->second.end()) return std::nullopt;
    return row->second;
}

void MemoryBackend::write(const std::string& table, std::string_view key, const std::string& text) {
    auto& rows = tables_[table];
    // The map's transparent comparator lets find take the string_view as it is; a key string is
    // built only for a new row.
    if (auto row = rows.find(key); row != rows.end()) {
        row->second = text;
    } else {
        rows.emplace(std::string(key), text);
    }
}

void MemoryBackend::remove(const std::string& table, std::string_view key) {
    const auto rows = tables_.find(table);
    if (rows == tables_.end()) return;
    if (const auto row = rows->second.find(key); row != rows->second.end()) rows->second.erase(row);
}

StoreBackend::Rows MemoryBackend::all(const std::string& table) {
    Rows result;
    if (const auto rows = tables_.find(table); rows != tables_.end()) {
        // Rows follow the map's byte order of keys, so "a#10" comes before "a#2".
        result.assign(rows->second.begin(), rows->second.end());
    }
    return result;
}

} // namespace plonkaro
