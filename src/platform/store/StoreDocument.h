#pragma once

#include "MemoryBackend.h"

#include <cstdint>
#include <optional>
#include <string>

namespace plonkaro {

// The text form of a whole store for a document slot:
//   plonkaro-store <sequence> <body length> <checksum>\n<body>
// where the body is a JSON object of tables, each an object of key to value
// text, and the checksum (FNV-1a, 64 bits, in hex) is that of the body. The
// header lets a torn or altered document be told from a whole one before
// any of it is believed.
struct StoreDocument {
    std::uint64_t sequence = 0;
    MemoryBackend::Tables tables;
};

std::string encodeStoreDocument(const StoreDocument& document);
// nullopt, with the reason, when the text is not a whole document.
std::optional<StoreDocument> decodeStoreDocument(const std::string& text, std::string& problem);

} // namespace plonkaro
