#pragma once

#include "StoreBackend.h"

#include <map>
#include <string>

namespace plonkaro {

// Keeps every table in memory only: for a game that has no place to save,
// and as the copy a saving backend plays on from while its storage fails.
class MemoryBackend : public StoreBackend {
public:
    using Tables = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

    MemoryBackend() = default;
    explicit MemoryBackend(Tables tables) : tables_(std::move(tables)) {}

    std::optional<std::string> read(const std::string& table, std::string_view key) override;
    void write(const std::string& table, std::string_view key, const std::string& text) override;
    void remove(const std::string& table, std::string_view key) override;
    Rows all(const std::string& table) override;
    void beginBatch() override {}
    void endBatch() override {}
    bool saving() const override { return false; }

    const Tables& tables() const { return tables_; }

private:
    Tables tables_;
};

} // namespace plonkaro
