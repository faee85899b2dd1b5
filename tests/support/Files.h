#pragma once

// A file's bytes read and written whole.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace plonkaro::test_support {

// Everything in the file; empty when there is no such file.
inline std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

} // namespace plonkaro::test_support
